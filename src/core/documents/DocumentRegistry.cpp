/*
 * Hands out numbered document slots and records for each whether it is in use and has unsaved
 * changes. A slot comes from findFreeSlot and goes back through release. Calls with a number
 * outside the table, or with 0, change nothing and answer false.
 */
#include "core/documents/DocumentRegistry.h"

// Creates slot 0 in advance, so the first append gets number 1.
DocumentRegistry::DocumentRegistry() : m_slots(1) {}

int DocumentRegistry::findFreeSlot()
{
    for (int i = 1; i < m_slots.size(); ++i) {
        if (m_slots[i].free) {
            m_slots[i].free = false;
            return i;
        }
    }
    m_slots.append(DocumentSlot{});
    return m_slots.size() - 1;
}

bool DocumentRegistry::anyDocumentsLeft() const
{
    for (int i = 1; i < m_slots.size(); ++i)
        if (!m_slots[i].free)
            return true;
    return false;
}

void DocumentRegistry::release(int slot)
{
    if (valid(slot))
        m_slots[slot].free = true;
}

bool DocumentRegistry::isInUse(int slot) const
{
    return valid(slot) && !m_slots[slot].free;
}

bool DocumentRegistry::isDirty(int slot) const
{
    return valid(slot) && m_slots[slot].dirty;
}

void DocumentRegistry::setDirty(int slot, bool dirty)
{
    if (valid(slot))
        m_slots[slot].dirty = dirty;
}

QString DocumentRegistry::untitledCaption(int slot)
{
    return QStringLiteral("Untitled:") + QString::number(slot);
}

bool DocumentRegistry::isUntitled(const QString &caption)
{
    // Compares just the first eight characters, in any case, so "untitled:3" matches as well.
    return caption.left(8).toUpper() == QLatin1String("UNTITLED");
}

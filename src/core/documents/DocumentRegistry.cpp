#include "DocumentRegistry.h"

DocumentRegistry::DocumentRegistry() : m_slots(1) {}

int DocumentRegistry::FindFreeSlot()
{
    for (int i = 1; i < m_slots.size(); ++i) {
        if (m_slots[i].deleted) {
            m_slots[i].deleted = false;
            return i;
        }
    }
    m_slots.append(DocumentSlot{});
    return m_slots.size() - 1;
}

bool DocumentRegistry::AnyDocumentsLeft() const
{
    for (int i = 1; i < m_slots.size(); ++i)
        if (!m_slots[i].deleted)
            return true;
    return false;
}

void DocumentRegistry::release(int slot)
{
    if (valid(slot))
        m_slots[slot].deleted = true;
}

bool DocumentRegistry::isInUse(int slot) const
{
    return valid(slot) && !m_slots[slot].deleted;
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

QString DocumentRegistry::UntitledCaption(int slot)
{
    return QStringLiteral("Untitled:") + QString::number(slot);
}

bool DocumentRegistry::IsUntitled(const QString &caption)
{
    return caption.left(8).toUpper() == QLatin1String("UNTITLED");
}

#pragma once

#include <QString>
#include <QVector>

// The table of document slots.  Slot 0 exists but is never handed out; the
// table grows one slot at a time and never shrinks, and the lowest free slot
// is reused first, so an untitled caption's number is the slot number.
class DocumentRegistry
{
public:
    struct DocumentSlot {
        bool free = false;
        bool dirty = false;
    };

    DocumentRegistry();

    int findFreeSlot();
    bool anyDocumentsLeft() const;

    void release(int slot);
    bool isInUse(int slot) const;
    bool isDirty(int slot) const;
    void setDirty(int slot, bool dirty);
    int slotCount() const { return m_slots.size(); }

    static QString untitledCaption(int slot);
    static bool isUntitled(const QString &caption);
    // The window's Tag: the slot number as decimal text.
    static QString slotTag(int slot) { return QString::number(slot); }
    static int slotFromTag(const QString &tag) { return tag.toInt(); }

private:
    bool valid(int slot) const { return slot > 0 && slot < m_slots.size(); }
    QVector<DocumentSlot> m_slots;
};

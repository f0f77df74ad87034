#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

// Where a page's elements stand in its source, so that the rendered page and
// the text can point at each other: the n-th start tag written in the source
// is the n-th element the preview claims (the pane matches them by name, in
// order, passing over what the browser or a script made).  Read in one pass
// when the pane shows the page, looked up on every caret move.
struct PreviewPatch;

class PreviewMap
{
public:
    PreviewMap() = default;
    // htmlRules: HTML's implied end tags (not for XML).
    explicit PreviewMap(QStringView page, bool htmlRules = true);

    int count() const { return int(m_entries.size()); }
    // The elements' names in source order, in lower case.
    QStringList names() const;
    // The innermost element whose start tag begins before offset and that ends after it; -1 for none.
    int elementAt(int offset) const;
    QString nameOf(int index) const
    {
        return index >= 0 && index < m_entries.size() ? m_entries[index].name : QString();
    }
    // Its start tag's "<", and its name.
    int startOf(int index) const;
    int nameStartOf(int index) const;
    int nameEndOf(int index) const;

    // How a page shown from one text is brought to another without loading
    // it again: the innermost written element that holds every change gets
    // its content anew.  Nothing when only a fresh load shows the new text
    // faithfully: a change to the head, a script or what loads with the page
    // (link, meta, base), or one after which the elements around would not
    // be the same ones.  Only that element is read again; apply() then makes
    // the shown text's elements the new text's.
    static std::optional<PreviewPatch> patch(const PreviewMap &shownMap, QStringView shown, QStringView now);
    void apply(const PreviewPatch &patch);

    bool operator==(const PreviewMap &other) const
    {
        return m_entries == other.m_entries && m_unended == other.m_unended;
    }

private:
    struct Entry {
        int start;
        int nameStart;
        int nameEnd;
        int end; // past its end tag, or its start tag when it has no content
        int parent;
        QString name;
        int contentStart; // -1 when it has no content
        int contentEnd;
        bool ended; // by its end tag, a sibling or its parent, not by the end of the text
        void move(int by)
        {
            start += by;
            nameStart += by;
            nameEnd += by;
            end += by;
            if (contentStart >= 0) {
                contentStart += by;
                contentEnd += by;
            }
        }
        bool operator==(const Entry &o) const
        {
            return start == o.start && nameStart == o.nameStart && nameEnd == o.nameEnd && end == o.end
                   && parent == o.parent && name == o.name && contentStart == o.contentStart
                   && contentEnd == o.contentEnd && ended == o.ended;
        }
    };
    // How many written elements it holds.
    int inside(int index) const;
    QVector<Entry> m_entries;
    // The first tag whose ">" never comes: what is typed anywhere after it may end it.
    int m_unended = -1;
};

struct PreviewPatch {
    int index = -1;  // the written element whose content is replaced
    int removed = 0; // the written elements inside it before
    int start = 0;   // where its content stood in the shown text
    int end = 0;
    QString content;   // its content now, as written
    QStringList names; // the written elements inside it now
    int delta = 0;     // how much longer the new text is
    PreviewMap inside; // those elements, where they stand in the new text
};

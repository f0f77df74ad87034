#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// Where a page's elements stand in its source, so that the rendered page and
// the text can point at each other: the n-th start tag written in the source
// is the n-th element the preview claims (the pane matches them by name, in
// order, passing over what the browser or a script made).  Read in one pass
// when the pane shows the page, looked up on every caret move.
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
    // Its start tag's "<", and its name.
    int startOf(int index) const;
    int nameStartOf(int index) const;
    int nameEndOf(int index) const;

private:
    struct Entry {
        int start;
        int nameStart;
        int nameEnd;
        int end; // past its end tag, or its start tag when it has no content
        int parent;
        QString name;
    };
    QVector<Entry> m_entries;
};

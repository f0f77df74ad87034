#pragma once

#include "core/assist/PairedRename.h"
#include "gui/editor/EditorExtension.h"

#include <optional>

// Rename Paired Tags: while the caret edits a tag's name, its partner's
// name follows in the same undo step.
class PairedTagRename : public EditorExtension
{
    Q_OBJECT
public:
    explicit PairedTagRename(HtmlEditor *editor);

    bool keyPress(QKeyEvent *event) override;
    // For edits at several carets: the text they are looked for in, read
    // once, from `margin` before `from` to `margin` after `to`; *origin is
    // its offset in the page.  A name's partner is looked for no further
    // than the margin.
    QString windowFor(int from, int to, int margin, int *origin) const;
    static constexpr int kNear = 4096;
    static constexpr int kFar = 100000;
    // Whether the offset `at` of the page stands in or at the end of a tag name (a cheap look).
    static bool inTagName(QStringView window, int origin, int at);
    // For one of those edits, before it is made: the partner name's edit, in
    // the page's offsets; nothing outside a paired tag name.  A pair kept
    // from the caret's last edit is taken while it still holds, so an emptied
    // name stays paired; *pair is the pair the name belongs to, left as it
    // was when there is none within the limit.
    std::optional<PairedRename::Edit> partnerOf(QStringView window, int origin, int limit, int from, int to,
                                                const QString &typed, const std::optional<PairedRename::Session> &kept,
                                                PairedRename::Session *pair) const;

protected:
    bool fitsType(FileType::Type type) const override { return FileType::traits(type).pairedRename; }

private:
    QString readWindow(int from, int to) const;
    std::optional<PairedRename::Session> m_kept; // after a rename, in the page's offsets
    int m_origin = 0;
    bool m_editing = false;
};

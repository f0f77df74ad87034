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

protected:
    bool fitsType(FileType::Type type) const override { return FileType::traits(type).pairedRename; }

private:
    QString readWindow(int from, int to) const;
    std::optional<PairedRename::Session> m_kept; // after a rename, in the page's offsets
    int m_origin = 0;
    bool m_editing = false;
};

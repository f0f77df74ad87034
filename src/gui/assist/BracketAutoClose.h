#pragma once

#include "core/assist/BracketClose.h"
#include "gui/editor/EditorExtension.h"

// Close Brackets Automatically: in code, "{", "(", "[" and quotes put their
// partner after the caret, and typing the partner types over it.
class BracketAutoClose : public EditorExtension
{
    Q_OBJECT
public:
    explicit BracketAutoClose(HtmlEditor *editor);

    bool keyPress(QKeyEvent *event) override;
    void keyHandled(QKeyEvent *event) override;

protected:
    bool fitsType(FileType::Type type) const override;
    void enabledChanged(bool on) override;

private:
    BracketClose m_close;
    bool m_editing = false;
};

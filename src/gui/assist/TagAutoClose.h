#pragma once

#include "core/assist/AutoClose.h"
#include "gui/editor/EditorExtension.h"

// Close Tags Automatically: end tags after ">" of a start tag, "</" finished
// with the innermost open element; retyped closing text is absorbed.
class TagAutoClose : public EditorExtension
{
    Q_OBJECT
public:
    explicit TagAutoClose(HtmlEditor *editor);

    bool keyPress(QKeyEvent *event) override;
    void keyHandled(QKeyEvent *event) override;

protected:
    bool fitsType(FileType::Type type) const override { return FileType::traits(type).markup; }
    void enabledChanged(bool on) override;

private:
    AutoClose m_close;
    bool m_editing = false;
};

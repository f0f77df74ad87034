#pragma once

#include "core/assist/Completion.h"
#include "gui/editor/EditorExtension.h"

#include <QPointer>

#include <functional>

#include "gui/assist/CompletionPopup.h"

// Completion: a list at the caret of what fits there, opened by itself at
// "<", "</", a space in a start tag, a value's quote, href="# and "&", or
// on Complete (Ctrl+Space) anywhere.
class CompletionAssist : public EditorExtension
{
    Q_OBJECT
public:
    CompletionAssist(HtmlEditor *editor, const std::function<bool()> &uppercase);
    ~CompletionAssist() override;

    // Opens the list for the caret's place; false (and nothing shown) when nothing fits there.
    bool openAtCaret();
    bool isOpen() const;
    CompletionPopup *popup() const { return m_popup; }

    bool keyPress(QKeyEvent *event) override;
    void keyHandled(QKeyEvent *event) override;

protected:
    bool fitsType(FileType::Type type) const override { return FileType::traits(type).htmlAware; }
    void enabledChanged(bool on) override;

private:
    Completion::Context readContext(int *origin) const;
    bool refresh(bool opening);
    void accept(int row);
    bool acceptChangesText(int row) const;
    void close();

    std::function<bool()> m_uppercase;
    QPointer<CompletionPopup> m_popup;
    Completion::Context m_context;
    int m_origin = 0;
    QVector<Completion::Item> m_all;
    QVector<Completion::Item> m_shown;
};

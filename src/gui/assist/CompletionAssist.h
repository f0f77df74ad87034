#pragma once

#include "core/assist/Completion.h"
#include "gui/editor/EditorExtension.h"

#include <QPointer>

#include <functional>

#include "gui/assist/CompletionPopup.h"

// Completion: a list at the caret of what fits there, opened by itself at
// "<", "</", a space in a start tag, a value's quote, href="# and "&"; in
// CSS at a property's or value's first letter, ":", "::", ".", "#" and "@";
// or on Complete (Ctrl+Space) anywhere.
class CompletionAssist : public EditorExtension
{
    Q_OBJECT
public:
    // documentPath gives the document's file, for the style sheets it links and its site's names.
    CompletionAssist(HtmlEditor *editor, const std::function<bool()> &uppercase,
                     const std::function<QString()> &documentPath = {});
    ~CompletionAssist() override;

    // Opens the list for the caret's place; false (and nothing shown) when nothing fits there.
    bool openAtCaret();
    bool isOpen() const;
    CompletionPopup *popup() const { return m_popup; }

    bool keyPress(QKeyEvent *event) override;
    void keyHandled(QKeyEvent *event) override;

protected:
    bool fitsType(FileType::Type type) const override
    {
        return FileType::traits(type).markup || type == FileType::Type::Css;
    }
    void enabledChanged(bool on) override;

private:
    Completion::Context readContext(int *origin, bool cssOnly = false) const;
    bool refresh(bool opening);
    void accept(int row);
    bool acceptChangesText(int row) const;
    void close();

    Completion::Sources sourcesFor(const Completion::Context &ctx) const;
    QString siteRoot() const;

    std::function<bool()> m_uppercase;
    std::function<QString()> m_documentPath;
    QPointer<CompletionPopup> m_popup;
    Completion::Context m_context;
    int m_origin = 0;
    QVector<Completion::Item> m_all;
    QVector<Completion::Item> m_shown;
    bool m_awaitingNames = false;
};

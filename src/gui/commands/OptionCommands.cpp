/*
 * Carries out menu choices that change how the editor looks and behaves, plus the Go to Line
 * dialog. A switch handler reads the new state from the menu mark of the window it came from,
 * applies it where there is something to apply, and stores it in SettingsStore; with a null window
 * it does neither. Some switches reach only that window, others are pushed to every open one. The
 * font command and Go to Line ask through a dialog first and leave text and settings alone when it
 * is cancelled.
 */
#include "gui/commands/OptionCommands.h"

#include "core/Version.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/dialogs/GoToLineDialog.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/ScreenFont.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"

#include <QGuiApplication>

void OptionCommands::screenFontCommand()
{
    DocumentWindow *doc = m_documents.activeDocument();
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    FontDialogSpec spec;
    spec.initial = ed->font();
    // Family and size come from the editor, but bold and italic are those the dialog last
    // returned, false until it has returned once.
    spec.initial.setBold(m_fontDialogBold);
    spec.initial.setItalic(m_fontDialogItalic);
    const auto chosen = Prompts::current().font(m_parent, spec);
    if (!chosen)
        return;
    m_fontDialogBold = chosen->bold();
    m_fontDialogItalic = chosen->italic();
    // Override cursors stack, so every path from here on has to reach restoreOverrideCursor or the
    // wait cursor stays up.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ScreenFontSetting setting;
    setting.name = chosen->family();
    // pointSizeF is -1 for a font sized in pixels; the editor's own size is used then.
    setting.size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : ed->font().pointSizeF();
    setting.bold = chosen->bold();
    setting.italic = chosen->italic();
    setting.store(SettingsStore::instance());
    ed->setFont(withScreenFont(ed->font(), setting));
    ed->setSelectionStart(0);
    QGuiApplication::restoreOverrideCursor();
}

void OptionCommands::frameSwitchChanged(DocumentWindow *origin, FrameSwitch which)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuOptionsIndex", FrameSwitches::menuIndex(which));
    // The handler may be empty; the choice is stored either way.
    if (m_showFramePart)
        m_showFramePart(which, on);
    SettingsStore::instance().storeBool(SettingKeys::Options, FrameSwitches::settingKey(which), on);
}

void OptionCommands::uppercaseChanged(DocumentWindow *origin)
{
    // Only stored: no open window is changed here.
    if (origin)
        SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::Uppercase,
                                            origin->isChecked("mnuOptionsUppercase"));
}

void OptionCommands::wordWrapChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuOptionsWordwrap");
    origin->setWordWrap(on);
    SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::WordWrap, on);
}

void OptionCommands::syntaxColorsChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuViewSyntaxColors");
    origin->setSyntaxColors(on);
    SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::SyntaxColors, on);
}

void OptionCommands::lineNumbersChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuViewLineNumbers");
    origin->setLineNumbers(on);
    SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::LineNumbers, on);
}

void OptionCommands::goToLineCommand(DocumentWindow *origin)
{
    if (!origin)
        return;
    HtmlEditor *ed = origin->editor();
    GoToLineDialog dialog(ed->caretLine(), ed->lineCount(), m_parent);
    if (dialog.exec() == QDialog::Accepted)
        ed->goToLine(dialog.line());
    else
        ed->setFocus();
}

void OptionCommands::previewFollowsChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuViewPreviewFollows");
    for (DocumentWindow *w : m_documents.windows())
        w->setPreviewFollows(on);
    SettingsStore::instance().storeBool(SettingKeys::View, SettingKeys::PreviewFollowsCaret, on);
}

void OptionCommands::checkAccessibilityChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuViewCheckAccessibility");
    // PageCommands::startCheck reads this mark from the window it checks, so each window needs the
    // same one. No check is started here; the next one picks the mark up.
    for (DocumentWindow *w : m_documents.windows())
        w->setChecked("mnuViewCheckAccessibility", -1, on);
    SettingsStore::instance().storeBool(SettingKeys::View, SettingKeys::CheckAccessibility, on);
}

void OptionCommands::previewPaneChanged(DocumentWindow *origin)
{
    if (!origin)
        return;
    const bool on = origin->isChecked("mnuViewPreview");
    QString why;
    // A refusal returns before the store, so a pane that could not be shown leaves the saved
    // setting as it was.
    if (!origin->setPreviewShown(on, &why)) {
        Prompts::current().warn(m_parent, Product::Name, why);
        return;
    }
    SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::PreviewPane, on);
}

/*
 * Carries out the commands that change, print or ask about a document, plus tips, about and help,
 * which need none. Some methods are handed the document; others ask the frame for the active one
 * and do nothing without it. Tag rows that need a dialog pass on to showLinkDialog() and the edit
 * menu's find to showFindDialog(), and both then work on the frame's active document, not on the
 * one handed in. Most dialogs run modally from the stack, while the help viewer stays open and is
 * used again.
 */
#include "gui/shell/DocumentCommands.h"

#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/LinkDialogs.h"
#include "gui/documents/DocumentWindow.h"
#include "core/documents/ScreenFontSetting.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/find/FindDialog.h"
#include "gui/help/HelpDialogs.h"
#include "gui/output/Printing.h"
#include "gui/platform/Prompts.h"
#include "core/settings/SettingsStore.h"
#include "gui/shell/MainFrame.h"
#include "core/tags/HtmlCatalogue.h"
#include "core/tags/ListBuilder.h"
#include "core/Version.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

// The row is an index into HtmlCatalogue::actions(); one out of range is ignored. A dialog row
// uses its argument as the index for showLinkDialog(), and the other working rows turn the
// selected text into its replacement.
void DocumentCommands::runTagRow(DocumentWindow *doc, int row)
{
    const auto &actions = HtmlCatalogue::actions();
    if (!doc || row < 0 || row >= actions.size())
        return;
    const TagAction &action = actions.at(row);
    if (action.op == TagOp::Dialog) {
        showLinkDialog(action.arg);
        return;
    }
    if (action.op == TagOp::None)
        return;
    HtmlEditor *ed = doc->editor();
    const auto result = HtmlCatalogue::apply(action, ed->selectedText(), doc->tagsUppercase());
    ed->setSelectedText(result.replacement);
    // The replacement is already in the editor at this point, so the message tells rather than
    // asks and offers just OK.
    if (result.definitionMismatch) {
        MessageSpec spec;
        spec.title = ListBuilder::MismatchTitle;
        spec.text = ListBuilder::MismatchText;
        spec.icon = QMessageBox::Question;
        spec.buttons = QMessageBox::Ok;
        Prompts::current().message(&m_frame, spec);
    }
}

void DocumentCommands::printActiveDocument()
{
    DocumentWindow *doc = m_frame.activeDocument();
    if (!doc)
        return;
    // One message is prepared here and gets its text at whichever of the three failures occurs.
    MessageSpec spec;
    spec.title = Product::Name + QStringLiteral(" Printing.");
    spec.icon = QMessageBox::Warning;
    spec.buttons = QMessageBox::Ok;
    const QString text = doc->editor()->text();
    if (text.isEmpty()) {
        spec.text = QStringLiteral("Nothing to Print!");
        Prompts::current().message(&m_frame, spec);
        return;
    }
    std::unique_ptr<QPrinter> printer;
    // A factory that is set decides alone: if it returns null, the default printer is not tried
    // and the user is told there is none.
    if (m_printerFactory) {
        printer = m_printerFactory();
    } else if (!QPrinterInfo::defaultPrinter().isNull()) {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    }
    if (!printer) {
        spec.text = QStringLiteral("No printer is installed.\r\nInstall a printer and try again.");
        Prompts::current().message(&m_frame, spec);
        return;
    }
    printer->setDocName(doc->caption());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = Printing::renderToPrinter(text, doc->editor()->font(), *printer);
    // Restored before the result is looked at, so a failure message does not appear under the wait
    // cursor.
    QGuiApplication::restoreOverrideCursor();
    if (pages == 0) {
        spec.text = QStringLiteral("The document could not be printed.");
        Prompts::current().message(&m_frame, spec);
    }
}

// The indexes are those of runEditCommand(). Paste (4) needs text on the clipboard; cut, copy and
// delete (2, 3, 5) need a selection; undo (0) stays enabled whether or not there is anything to
// undo.
void DocumentCommands::updateEditMenu(DocumentWindow *doc)
{
    const BuiltMenus &m = doc->menus();
    const bool selection = !doc->editor()->selectedText().isEmpty();
    m.action(QStringLiteral("mnuEditIndex"), 4)->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    for (int i : {2, 3, 5})
        m.action(QStringLiteral("mnuEditIndex"), i)->setEnabled(selection);
    m.action(QStringLiteral("mnuEditIndex"), 0)->setEnabled(true);
}

// Undo, cut, copy, paste and select all are queued as keystrokes for the editor, while delete
// replaces the selection with nothing. Indexes with no case, such as 1 and 6, do nothing.
void DocumentCommands::runEditCommand(DocumentWindow *doc, int index)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    switch (index) {
    case 0:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_Z));
        break;
    case 2:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_X));
        break;
    case 3:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_C));
        break;
    case 4:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_V));
        break;
    case 5:
        ed->setSelectedText(QString());
        break;
    case 7:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_A));
        break;
    case 8:
        showFindDialog();
        break;
    default:
        break;
    }
}

void DocumentCommands::showFindDialog()
{
    DocumentWindow *doc = m_frame.activeDocument();
    if (!doc)
        return;
    FindDialog dialog(doc->editor(), &m_frame);
    dialog.exec();
}

void DocumentCommands::showLinkDialog(int index)
{
    DocumentWindow *doc = m_frame.activeDocument();
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const bool upper = doc->tagsUppercase();
    std::unique_ptr<QDialog> dialog;
    switch (index) {
    case 0:
        dialog = std::make_unique<ImageDialog>(ed, upper, &m_frame);
        break;
    case 1:
        dialog = std::make_unique<HyperlinkDialog>(ed, upper, &m_frame);
        break;
    case 2:
        dialog = std::make_unique<AnchorDialog>(AnchorDialog::Local, ed, upper, &m_frame);
        break;
    case 3:
        dialog = std::make_unique<AnchorDialog>(AnchorDialog::Target, ed, upper, &m_frame);
        break;
    // Leaves before exec(), as no dialog has been made for an unknown index.
    default:
        return;
    }
    dialog->exec();
}

void DocumentCommands::showColorDialog()
{
    DocumentWindow *doc = m_frame.activeDocument();
    if (!doc)
        return;
    ColorDialog dialog(doc->editor(), &m_frame);
    dialog.exec();
}

void DocumentCommands::screenFontCommand()
{
    DocumentWindow *doc = m_frame.activeDocument();
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    FontDialogSpec spec;
    spec.initial = ed->font();
    // The dialog opens with the bold and italic it last returned, not with those of the editor's
    // font; until a font is first chosen both are off. Cancelling leaves them as they were.
    spec.initial.setBold(m_fontDialogBold);
    spec.initial.setItalic(m_fontDialogItalic);
    const auto chosen = Prompts::current().font(&m_frame, spec);
    if (!chosen)
        return;
    m_fontDialogBold = chosen->bold();
    m_fontDialogItalic = chosen->italic();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ScreenFontSetting setting;
    setting.name = chosen->family();
    // A font sized in pixels reports a point size of -1; the editor's present size is then kept.
    setting.size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : ed->font().pointSizeF();
    setting.bold = chosen->bold();
    setting.italic = chosen->italic();
    setting.store(SettingsStore::instance());
    // Starts from the editor's font, so properties the dialog result does not set here carry over.
    QFont f = ed->font();
    f.setFamily(*setting.name);
    f.setPointSizeF(*setting.size);
    f.setBold(setting.bold);
    f.setItalic(setting.italic);
    ed->setFont(f);
    ed->setSelectionStart(0);
    QGuiApplication::restoreOverrideCursor();
}

void DocumentCommands::showTips()
{
    TipsDialog dialog(m_tips, &m_frame);
    dialog.exec();
}

void DocumentCommands::showAbout()
{
    AboutDialog dialog(&m_frame);
    dialog.exec();
}

void DocumentCommands::showHelp(int command)
{
    // The guarded pointer turns null when the viewer is destroyed, and a new one is then made. A
    // viewer that was merely hidden is found again and reused.
    auto *viewer = qobject_cast<HelpViewer *>(m_helpViewer.data());
    if (!viewer) {
        viewer = new HelpViewer(&m_frame);
        m_helpViewer = viewer;
    }
    // Command 4 opens the help on using help; other values open the contents.
    viewer->showHelp(HelpViewer::locateHelpFile(m_frame.helpFilePath()),
                     command == 4 ? HelpViewer::HelpOnHelp : HelpViewer::Contents);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

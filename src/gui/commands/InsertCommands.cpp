/*
 * Puts markup into documents by replacing the selection or, for the two page templates, the whole
 * text. The selected text and the window's tag case go into the catalogue or a dialog, and the
 * markup that comes back goes into the editor. A cancelled dialog gives no markup and leaves the
 * document unchanged.
 */
#include "gui/commands/InsertCommands.h"

#include "core/tags/HtmlCatalogue.h"
#include "core/tags/ListBuilder.h"
#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/LinkDialogs.h"
#include "gui/documents/DocumentManager.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"

#include <memory>

void InsertCommands::runTagRow(DocumentWindow *doc, int row)
{
    const auto &actions = HtmlCatalogue::actions();
    if (!doc || row < 0 || row >= actions.size())
        return;
    const TagAction &action = actions.at(row);
    if (action.op == TagOp::Dialog) {
        // For a dialog row, arg is the number that showLinkDialog switches on: 0 image, 1
        // hyperlink, 2 local anchor, 3 target anchor.
        showLinkDialog(action.arg);
        return;
    }
    if (action.op == TagOp::None)
        return;
    HtmlEditor *ed = doc->editor();
    const auto result = HtmlCatalogue::apply(action, ed->selectedText(), doc->tagsUppercase());
    ed->setSelectedText(result.replacement);
    // The message comes after the replacement, so the list is inserted even when its definitions
    // do not match up.
    if (result.definitionMismatch)
        Prompts::current().inform(m_parent, ListBuilder::MismatchTitle, ListBuilder::MismatchText,
                                  QMessageBox::Question);
}

void InsertCommands::showLinkDialog(int dialog)
{
    DocumentWindow *doc = m_documents.activeDocument();
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const QString selection = ed->selectedText();
    const bool upper = doc->tagsUppercase();
    std::unique_ptr<LinkDialogBase> d;
    switch (dialog) {
    case 0:
        d = std::make_unique<ImageDialog>(selection, upper, m_parent);
        break;
    case 1:
        d = std::make_unique<HyperlinkDialog>(selection, upper, m_parent);
        break;
    case 2:
        d = std::make_unique<AnchorDialog>(AnchorDialog::Local, selection, upper, m_parent);
        break;
    case 3:
        d = std::make_unique<AnchorDialog>(AnchorDialog::Target, selection, upper, m_parent);
        break;
    default:
        return;
    }
    // Tests whether there is a result, not whether it is empty: an empty string would still
    // replace the selection.
    if (const auto markup = d->ask())
        ed->setSelectedText(*markup);
}

void InsertCommands::showColorDialog()
{
    DocumentWindow *doc = m_documents.activeDocument();
    if (!doc)
        return;
    ColorDialog dialog(doc->editor()->selectedText(), m_parent);
    if (const auto markup = dialog.ask())
        doc->editor()->setSelectedText(*markup);
}

void InsertCommands::insertDate(DocumentWindow *doc)
{
    if (doc)
        doc->editor()->setSelectedText(Templates::timeDateStamp(m_clock));
}

void InsertCommands::fastDocument(DocumentWindow *doc)
{
    // The template takes in the present text and returns the full page, so setText replaces
    // everything and not just the selection.
    if (doc)
        doc->editor()->setText(Templates::fastDocument(doc->editor()->text(), doc->tagsUppercase(), m_clock));
}

void InsertCommands::fastFrames(DocumentWindow *doc)
{
    if (doc)
        doc->editor()->setText(Templates::fastFrames(doc->editor()->text(), doc->tagsUppercase(), m_clock));
}

/*
 * Searches the editor's text and replaces occurrences, one at a time or all at once. The Find
 * button's caption steers the flow: it picks where a search starts, which message a failed one
 * shows and whether Change is available. A single search goes from findClicked to findInDocument,
 * which selects the hit and switches the caption; Change then works on that selection. Replacing
 * everything is done on the text as a string, which is put back into the editor in one step.
 */
#include "gui/find/FindDialog.h"

#include "core/Version.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace DialogSupport;

// Both captions are compared as well as shown, so the button's text must come from these
// constants: findClicked takes a caption other than FindCaption as Find Next.
const QString FindDialog::FindCaption = QStringLiteral("&Find");
const QString FindDialog::FindNextCaption = QStringLiteral("&Find Next");

namespace {
const QString kTitle = Product::Name + QStringLiteral(" Find/Change.");
const QString kChangeAllTitle = Product::Name + QStringLiteral(" Find/Change");
} // namespace

FindDialog::FindDialog(HtmlEditor *editor, QWidget *frame) : QDialog(frame), m_editor(editor)
{
    setObjectName(QStringLiteral("frmFind"));
    setupFixed(this, kTitle, 4800, 1890);
    QLabel *findLabel = boldLabel(this, QStringLiteral("Find what:"), 105, 105, 960, 225);
    m_find = new QLineEdit(this);
    labelFor(findLabel, m_find);
    m_find->setObjectName(QStringLiteral("txtFind"));
    place(m_find, 1155, 105, 2220, 330);
    QLabel *changeLabel = boldLabel(this, QStringLiteral("Change to:"), 105, 630, 960, 225);
    m_change = new QLineEdit(this);
    labelFor(changeLabel, m_change);
    m_change->setObjectName(QStringLiteral("txtChange"));
    place(m_change, 1155, 630, 2220, 330);
    auto *frame1 = new QGroupBox(QStringLiteral("Options"), this);
    QFont bold = frame1->font();
    bold.setBold(true);
    frame1->setFont(bold);
    place(frame1, 105, 1050, 3270, 750);
    m_case = boldCheck(this, QStringLiteral("Match Case"), 315, 1365, 1485, 225);
    m_whole = boldCheck(this, QStringLiteral("Whole Word"), 1785, 1365, 1380, 195);
    m_cmdFind = button(this, FindCaption, 3570, 105, 1170, 330);
    m_cmdChange = button(this, QStringLiteral("C&hange"), 3570, 525, 1170, 330);
    m_cmdChangeAll = button(this, QStringLiteral("Change &All"), 3570, 945, 1170, 330);
    m_cmdClose = button(this, QStringLiteral("&Close"), 3570, 1470, 1170, 330);
    m_cmdClose->setDefault(true);
    m_cmdFind->setObjectName(QStringLiteral("cmdFind"));
    m_cmdChange->setObjectName(QStringLiteral("cmdChange"));
    m_cmdChangeAll->setObjectName(QStringLiteral("cmdChangeAll"));
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));

    connect(m_find, &QLineEdit::textChanged, this, &FindDialog::findTextChanged);
    connect(m_change, &QLineEdit::textChanged, this, [this] {
        updateChangeButton();
        updateChangeAllButton();
    });
    connect(m_cmdFind, &QPushButton::clicked, this, &FindDialog::findClicked);
    connect(m_cmdChange, &QPushButton::clicked, this, &FindDialog::changeClicked);
    connect(m_cmdChangeAll, &QPushButton::clicked, this, &FindDialog::changeAllClicked);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Load
    centerOverFrame(this, frame);
    m_find->setText(m_editor->selectedText());
    // Typing replaces what was found in the selection.
    m_find->selectAll();
    // With nothing selected, setText leaves the empty field as it was and emits no textChanged, so
    // the buttons get their first state here.
    m_cmdFind->setEnabled(!m_find->text().isEmpty());
    m_cmdChange->setEnabled(false);
    m_cmdChangeAll->setEnabled(false);
}

// Read from the boxes at each search, so ticking one between two finds counts from the next.
FindEngine::Options FindDialog::options() const
{
    return {m_case->isChecked(), m_whole->isChecked()};
}

void FindDialog::inform(const QString &title, const QString &text)
{
    MessageSpec spec;
    spec.title = title;
    spec.text = text;
    spec.icon = QMessageBox::Information;
    spec.buttons = QMessageBox::Ok;
    Prompts::current().message(this, spec);
}

// Change needs an occurrence found earlier, which the Find Next caption stands for, besides text
// in both fields. Change All needs only the fields, as it searches by itself.
void FindDialog::updateChangeButton()
{
    m_cmdChange->setEnabled(m_cmdFind->text() == FindNextCaption && !m_find->text().isEmpty()
                            && !m_change->text().isEmpty());
}

void FindDialog::updateChangeAllButton()
{
    m_cmdChangeAll->setEnabled(!m_find->text().isEmpty() && !m_change->text().isEmpty());
}

// A new search text starts over at the top. The caption is reset first because updateChangeButton
// reads it and so disables Change.
void FindDialog::findTextChanged()
{
    m_cmdFind->setText(FindCaption);
    m_cmdFind->setEnabled(!m_find->text().isEmpty());
    updateChangeButton();
    updateChangeAllButton();
}

void FindDialog::findClicked()
{
    qsizetype k = 0;
    // Find Next skips the length of the search text: with "cat" selected at 10 the search goes on
    // at 10 + 3 = 13.
    if (m_cmdFind->text() == FindCaption)
        m_editor->setSelectionStart(0);
    else
        k = m_find->text().size();
    findInDocument(m_editor->selectionStart() + k);
    updateChangeButton();
    updateChangeAllButton();
}

void FindDialog::findInDocument(qsizetype start)
{
    const QString needle = m_find->text();
    // A start beyond the end (after a shortening Change) finds nothing.
    const qsizetype p = FindEngine::find(m_editor->text(), needle, start, options());
    // The caption still tells whether this search had an earlier hit, so the message is chosen
    // before the caption is reset. After that the next Find starts at the top.
    if (p < 0) {
        if (m_cmdFind->text() != FindCaption)
            inform(kTitle, QStringLiteral("Find/Change Complete!"));
        else
            inform(kTitle,
                   QStringLiteral("Could not find \"") + needle + QStringLiteral("\" in the current document."));
        m_cmdFind->setText(FindCaption);
        m_cmdChange->setEnabled(false);
        return;
    }
    m_editor->select(int(p), int(p + needle.size()));
    m_cmdChange->setEnabled(!m_change->text().isEmpty());
    m_cmdFind->setText(FindNextCaption);
}

void FindDialog::changeClicked()
{
    const QString change = m_change->text();
    m_editor->setSelectedText(change);
    // Counted back from the end of the inserted text, where the selection start is expected after
    // setSelectedText: replacing "cat" at 10 with "horse" gives 15 - 5 = 10, and 10 to 15 is
    // selected again.
    const int start = m_editor->selectionStart() - int(change.size());
    m_editor->select(start, start + int(change.size()));
    updateChangeButton();
    updateChangeAllButton();
}

void FindDialog::changeAllClicked()
{
    m_editor->setSelectionStart(0);
    const QString needle = m_find->text();
    const QString change = m_change->text();
    const FindEngine::ChangeAll r = FindEngine::changeAll(m_editor->text(), needle, change, options());
    if (r.count > 0) {
        // One edit, so one undo takes the whole Change All back.
        m_editor->setText(r.text);
        // lastEnd is used as an offset in the changed text, so it is applied only after setText.
        m_editor->setSelectionStart(int(r.lastEnd));
        inform(kChangeAllTitle, QStringLiteral("\"") + needle + QStringLiteral("\" was changed to \"") + change
                                    + QStringLiteral("\" ") + QString::number(r.count) + QStringLiteral(" times!"));
    } else {
        inform(kChangeAllTitle,
               QStringLiteral("Could not find \"") + needle + QStringLiteral("\" in the curent document."));
    }
    updateChangeButton();
    updateChangeAllButton();
}

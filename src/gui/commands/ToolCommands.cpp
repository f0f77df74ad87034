/*
 * Runs the typing aids of the Tools menu: expanding an abbreviation at the caret, wrapping text
 * with one, opening completion, and switching the automatic aids. Expanding first works out a
 * replacement without touching the text, then makes the edit in one call, or for several carets in
 * one joint call. The switches go through a single table that ties command, menu action and
 * setting key together, and both a menu choice and a new window's stored settings are applied by
 * the same function.
 */
#include "gui/commands/ToolCommands.h"

#include "core/assist/Abbreviation.h"
#include "core/assist/Completion.h"
#include "core/assist/CssAbbreviation.h"
#include "core/assist/MarkupContext.h"
#include "core/dialogs/HistoryList.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/assist/BracketAutoClose.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/MultiCarets.h"
#include "gui/assist/PairedTagRename.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/assist/TagAutoClose.h"
#include "gui/dialogs/WrapDialog.h"
#include "gui/documents/DocumentManager.h"
#include "gui/editor/HtmlEditor.h"

namespace {

struct Switch {
    Command command;
    const char *action;
    const QString &key;
};

// A new switch needs a row here and a branch in apply; with the row alone its mark and setting
// work, but no extension is turned on or off.
const Switch kSwitches[] = {
    {Command::ToolsCloseTags, "mnuToolsCloseTags", SettingKeys::CloseTags},
    {Command::ToolsCloseBrackets, "mnuToolsCloseBrackets", SettingKeys::CloseBrackets},
    {Command::ToolsRenamePairs, "mnuToolsRenamePairs", SettingKeys::RenamePairs},
    {Command::ToolsCheckSpelling, "mnuToolsSpelling", SettingKeys::CheckSpelling},
};

// Sets the menu mark and the editor extension together, so the two agree in that window.
void apply(DocumentWindow *w, Command which, bool on)
{
    for (const Switch &s : kSwitches)
        if (s.command == which)
            w->setChecked(s.action, -1, on);
    HtmlEditor *ed = w->editor();
    if (which == Command::ToolsCloseTags)
        ed->extension<TagAutoClose>()->setEnabled(on);
    else if (which == Command::ToolsCloseBrackets)
        ed->extension<BracketAutoClose>()->setEnabled(on);
    else if (which == Command::ToolsRenamePairs)
        ed->extension<PairedTagRename>()->setEnabled(on);
    else if (which == Command::ToolsCheckSpelling)
        ed->extension<SpellingMarks>()->setEnabled(on);
}

QString leadingSpace(const QString &line)
{
    int i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    return line.left(i);
}

// How the document writes its markup: its tag case, its indentation, the
// element the markup goes into.
Abbreviation::Options optionsAt(DocumentWindow *doc, int at)
{
    HtmlEditor *ed = doc->editor();
    Abbreviation::Options o;
    o.xml = doc->fileType() == FileType::Type::Xml;
    o.uppercase = !o.xml && doc->tagsUppercase();
    // The indent unit is judged from the first 200000 characters at most.
    o.indentUnit = MarkupContext::indentUnitOf(ed->textRange(0, 200000));
    const int lineStart = ed->lineStartOf(at);
    // The 200 characters may run on into following lines, but leadingSpace stops at the first
    // character that is neither space nor tab, a line break included.
    o.baseIndent = leadingSpace(ed->textRange(lineStart, lineStart + 200));
    // The search for the open element looks back at most 100000 characters. With at = 150000 the
    // piece starts at 50000 and the position inside it is 100000.
    const int from = qMax(0, at - 100000);
    o.context = MarkupContext::innermostOpen(ed->textRange(from, at), at - from).toLower();
    return o;
}

} // namespace

void ToolCommands::status(const QString &text) const
{
    if (m_showStatus)
        m_showStatus(text);
}

namespace {

struct Expansion {
    int from = -1; // the abbreviation's start; it ends at the caret
    QString text;
    int caret = 0;   // where the caret goes in text
    QString message; // why nothing came out
};

// Only reads the document, so it can be called for each caret before any edit is made. A from of
// -1 means there is no expansion, and message then says why.
Expansion expansionAt(DocumentWindow *doc, int caret)
{
    HtmlEditor *ed = doc->editor();
    const int lineStart = ed->lineStartOf(caret);
    const QString before = ed->textRange(lineStart, caret);
    const QString nothing = QStringLiteral("Nothing to expand.");
    // In CSS, wherever it is written, the CSS abbreviations.
    CodeLexers::CssPlace place;
    // Asked before the markup test, so CSS inside a page gets CSS abbreviations, and a style
    // sheet, which the markup test might turn away, is served as well.
    if (Completion::cssPlaceAt(doc->fileType(), ed->lexerStateReadAt(lineStart), before, int(before.size()), &place)) {
        const int cssStart = CssAbbreviation::startBefore(before);
        // With no start found, or inside a CSS comment, a default Result stands in and expand is
        // not called.
        const CssAbbreviation::Result r = cssStart < 0 || place == CodeLexers::CssPlace::Comment
                                              ? CssAbbreviation::Result{}
                                              : CssAbbreviation::expand(before.mid(cssStart));
        if (!r.ok)
            return {-1, {}, 0, nothing};
        return {lineStart + cssStart, r.text, r.caret, {}};
    }
    if (!FileType::traits(doc->fileType()).markup)
        return {-1, {}, 0, nothing};
    const int start = Abbreviation::startBefore(before);
    if (start < 0)
        return {-1, {}, 0, nothing};
    // Offsets in before count from the line start: a line starting at 40 with the abbreviation at
    // 2 gives 42 in the document.
    const int from = lineStart + start;
    // The options are taken at the abbreviation's start, so its own characters are not part of the
    // text searched for the open element.
    const Abbreviation::Result r = Abbreviation::expand(before.mid(start), optionsAt(doc, from));
    if (!r.ok)
        return {-1, {}, 0, r.message};
    return {from, r.markup, r.caret, {}};
}

} // namespace

void ToolCommands::expandAbbreviation(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    MultiCarets *carets = ed->extension<MultiCarets>();
    if (carets && carets->count() > 1) {
        // At every caret, each abbreviation on its own; a caret with none stays as it is.
        QVector<Carets::Edit> edits;
        QVector<int> landing;
        QString why;
        // Starting at 0 makes the test below also catch the -1 of a caret without an expansion.
        // The comparison relies on the carets coming in ascending order.
        int previous = 0;
        bool any = false;
        for (const Carets::Caret &c : carets->carets().all()) {
            const Expansion e = expansionAt(doc, c.position);
            // One that would reach back over the caret before it is none.
            if (e.from < previous) {
                // An empty edit keeps edits and landing at one entry per caret.
                edits.append({c.position, c.position, QString()});
                landing.append(0);
                if (why.isEmpty())
                    why = e.message;
            } else {
                edits.append({e.from, c.position, e.text});
                landing.append(e.caret);
                any = true;
            }
            previous = c.to();
        }
        if (!any) {
            status(why.isEmpty() ? QStringLiteral("Nothing to expand.") : why);
            return;
        }
        // All edits are handed over at once with positions from the unchanged text; made one by
        // one, each would shift those after it.
        carets->replaceAtEach(edits, landing);
        return;
    }
    const int caret = ed->caretPosition();
    const Expansion e = expansionAt(doc, caret);
    if (e.from < 0) {
        status(e.message);
        return;
    }
    // The caret is given relative to the new text: from 42 and caret 4 put it at 46.
    ed->replaceRange(e.from, caret, e.text, e.from + e.caret);
}

void ToolCommands::wrapWithAbbreviation(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    int start = ed->selectionStart();
    int end = start + ed->selectionLength();
    // Without a selection the innermost element around the caret is wrapped, looked for within
    // 100000 characters on either side. One that reaches beyond that window is not seen whole.
    if (start == end) {
        const int caret = ed->caretPosition();
        const int from = qMax(0, caret - 100000);
        const QString window = ed->textRange(from, caret + 100000);
        const MarkupContext::Span span = MarkupContext::enclosingElement(window, caret - from);
        if (span.start < 0) {
            status(QStringLiteral("Nothing to wrap: select text or put the caret in an element."));
            return;
        }
        // The span counts from the window's start, so from turns it back into document positions.
        start = from + span.start;
        end = from + span.end;
    }
    SettingsStore &store = SettingsStore::instance();
    WrapDialog dialog(HistoryList::loadHistoryList(store, SettingKeys::WrapAbbreviations), m_parent);
    if (dialog.exec() != QDialog::Accepted || dialog.abbreviation().isEmpty()) {
        ed->setFocus();
        return;
    }
    const QString abbreviation = dialog.abbreviation();
    // Stored before the wrap is tried, so an abbreviation that then fails is in the history too.
    HistoryList::saveHistoryList(store, SettingKeys::WrapAbbreviations, abbreviation);
    const Abbreviation::Result r = Abbreviation::wrap(abbreviation, ed->textRange(start, end), optionsAt(doc, start));
    ed->setFocus();
    if (!r.ok) {
        status(r.message);
        return;
    }
    // start and end still hold because the text has not been changed since they were taken.
    ed->replaceRange(start, end, r.markup, start + r.caret);
}

void ToolCommands::complete(DocumentWindow *doc)
{
    if (!doc)
        return;
    doc->editor()->setFocus();
    if (!doc->editor()->extension<CompletionAssist>()->openAtCaret())
        status(QStringLiteral("Nothing to complete here."));
}

void ToolCommands::switchChanged(DocumentWindow *origin, Command which)
{
    if (!origin)
        return;
    for (const Switch &s : kSwitches) {
        if (s.command != which)
            continue;
        // The origin's mark is the new state; the loop then brings every window, the origin
        // included, to it.
        const bool on = origin->isChecked(s.action);
        for (DocumentWindow *w : m_documents.windows())
            apply(w, which, on);
        SettingsStore::instance().storeBool(SettingKeys::Tools, s.key, on);
    }
}

void ToolCommands::applyStoredSwitches(DocumentWindow *w)
{
    const SettingsStore &store = SettingsStore::instance();
    // A switch that was never stored counts as on.
    for (const Switch &s : kSwitches)
        apply(w, s.command, store.fetchBool(SettingKeys::Tools, s.key, true));
}

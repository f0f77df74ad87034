/*
 * Works on tags that already stand in the document: editing one in its dialog, changing case,
 * selecting the enclosing element and jumping to a partner tag. Each command reads text and caret
 * from the editor, lets the core helpers find or rewrite the piece, and puts the result back by
 * position. editTag and goToMatchingTag read only a stretch around the caret, so positions found
 * there are offsets into that stretch and need its start added before they go to the editor.
 */
#include "gui/commands/MarkupCommands.h"

#include "core/filetype/FileType.h"
#include "core/markup/Structure.h"
#include "core/markup/TagCase.h"
#include "core/markup/TagEditing.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/syntax/TagMatcher.h"
#include "core/text/Counted.h"
#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/LinkDialogs.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// How far either way of the caret a tag and its partner are read.
constexpr int kReach = 100000;
} // namespace

void MarkupCommands::editTag(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const int caret = ed->caretPosition();
    // With the caret at 250000 the stretch starts at 150000 and the caret is 100000 within it.
    // Near the top of the document it starts at 0 and the two positions are equal.
    const int from = qMax(0, caret - kReach);
    const QString window = ed->textRange(from, caret + kReach);
    const TagEditing::Found found = TagEditing::at(window, caret - from);
    const bool upper = doc->tagsUppercase();
    using K = TagEditing::Kind;
    const TagEditing::Tag &tag = found.tag;
    QVector<TagEditing::Change> changes;
    switch (found.kind) {
    case K::None:
        if (m_showStatus)
            m_showStatus(QStringLiteral("No dialog edits this tag."));
        return;
    case K::Color: {
        ColorDialog dialog(QString(), m_parent);
        dialog.setCode(window.mid(found.colorStart, found.colorLength));
        if (dialog.ask()) {
            // Only the colour code is replaced, not the tag around it, so this case returns
            // without going through rewrite.
            const int at = from + found.colorStart;
            ed->replaceRange(at, at + found.colorLength, dialog.code(), at);
        }
        ed->setFocus();
        return;
    }
    case K::Hyperlink: {
        HyperlinkDialog dialog(QString(), upper, m_parent);
        dialog.fill(tag.value(QStringLiteral("href")), tag.value(QStringLiteral("target")));
        if (!dialog.ask())
            break;
        changes = {{QStringLiteral("href"), dialog.linkCombo()->currentText()},
                   {QStringLiteral("target"), dialog.targetCombo()->currentText()}};
        break;
    }
    case K::LocalLink:
    case K::Target: {
        const bool local = found.kind == K::LocalLink;
        // An anchor named by id keeps its id.
        const QString attribute = local                              ? QStringLiteral("href")
                                  : tag.find(QStringLiteral("name")) ? QStringLiteral("name")
                                                                     : QStringLiteral("id");
        AnchorDialog dialog(local ? AnchorDialog::Local : AnchorDialog::Target, QString(), upper, m_parent);
        const QString value = tag.value(attribute);
        // A local link's value starts with #, which the dialog does not show: #top is edited as
        // top and gets its # back below. An emptied name stays empty instead of becoming a lone #.
        dialog.fill(local ? value.mid(1) : value);
        if (!dialog.ask())
            break;
        const QString name = dialog.nameCombo()->currentText();
        changes = {{attribute, local && !name.isEmpty() ? QLatin1Char('#') + name : name}};
        break;
    }
    case K::Image: {
        ImageDialog dialog(QString(), upper, m_parent);
        dialog.fill(tag.value(QStringLiteral("src")), tag.value(QStringLiteral("alt")),
                    tag.value(QStringLiteral("align")));
        if (!dialog.ask())
            break;
        changes = {{QStringLiteral("src"), dialog.imageCombo()->currentText()},
                   {QStringLiteral("alt"), dialog.altTextEdit()->text()},
                   {QStringLiteral("align"), dialog.alignCombo()->currentText()}};
        break;
    }
    }
    ed->setFocus();
    // Still empty when a dialog was cancelled, since those cases break before filling it.
    if (changes.isEmpty())
        return;
    const QString rewritten = TagEditing::rewrite(window, tag, changes, upper);
    // Leaving an equal tag alone avoids an edit that changes nothing.
    if (rewritten == window.mid(tag.start, tag.end - tag.start))
        return;
    const int start = from + tag.start;
    const int end = from + tag.end;
    // The caret stays where it was, or at the tag's end when the tag got shorter.
    const int delta = int(rewritten.size()) - (end - start);
    // For a tag at 10 to 30 rewritten to 12 characters, a caret at 15 stays, one at 25 moves to
    // 22, and one at 30 moves by -8 to 22 as well.
    ed->replaceRange(start, end, rewritten, caret < end ? qMin(caret, start + int(rewritten.size())) : caret + delta);
}

void MarkupCommands::tagCase(DocumentWindow *doc, bool upper)
{
    if (!doc)
        return;
    // XML names are case-sensitive, and other types have no tags.
    if (!FileType::traits(doc->fileType()).htmlAware) {
        if (m_showStatus)
            m_showStatus(QStringLiteral("Tag Case changes HTML tags only, not those of %1 files.")
                             .arg(FileType::name(doc->fileType())));
        return;
    }
    HtmlEditor *ed = doc->editor();
    const QString text = ed->text();
    int from = 0;
    int to = int(text.size());
    if (ed->selectionLength() > 0) {
        // Whole lines: a tag cut by the selection's edge is still converted.
        const TagCase::Lines lines =
            TagCase::selectedLines(text, ed->selectionStart(), ed->selectionStart() + ed->selectionLength());
        from = lines.from;
        to = lines.to;
    }
    const TagCase::Result r = TagCase::convert(text, from, to, upper);
    if (r.tags > 0) {
        const int caret = ed->caretPosition();
        // The anchor is the end of the selection away from the caret. With 5 to 9 selected and the
        // caret at 5 it is 9, and select(9, 5) restores the selection in the same direction. The
        // old positions are used again after the replacement, which relies on a change of case
        // keeping the length.
        const int anchor = ed->selectionStart() == caret ? caret + ed->selectionLength() : ed->selectionStart();
        ed->replaceRange(from, to, r.text);
        ed->select(anchor, caret);
    }
    // The menu check and the stored setting follow the chosen case even when no tag was changed,
    // so markup inserted later uses it too.
    doc->setChecked("mnuOptionsUppercase", -1, upper);
    SettingsStore::instance().storeBool(SettingKeys::Options, SettingKeys::Uppercase, upper);
    if (m_showStatus)
        m_showStatus(counted(r.tags, "tag", "tags") + QStringLiteral(" changed."));
}

void MarkupCommands::selectOuterElement(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const int from = ed->selectionStart();
    const int to = from + ed->selectionLength();
    const auto piece = Structure::outer(ed->text(), doc->fileType(), from, to);
    if (!piece) {
        if (m_showStatus)
            m_showStatus(QStringLiteral("Nothing larger around the selection."));
        return;
    }
    // The new selection is the starting point of the next call, so repeating the command works
    // outward step by step.
    ed->select(piece->start, piece->end);
}

void MarkupCommands::goToMatchingTag(DocumentWindow *doc)
{
    if (!doc || !FileType::traits(doc->fileType()).markup)
        return;
    HtmlEditor *ed = doc->editor();
    const int caret = ed->caretPosition();
    const int base = qMax(0, caret - kReach);
    const QString text = ed->textRange(base, caret + kReach);
    int at = caret - base;
    auto pair = TagMatcher::find(text, at);
    if (!pair) {
        // Anywhere in a tag counts, not only its name: go by the tag's "<".
        const int lt = int(text.lastIndexOf(QLatin1Char('<'), qMax(0, at - 1)));
        const int gt = lt < 0 ? -1 : int(text.indexOf(QLatin1Char('>'), lt));
        // The caret is inside the tag when no > follows the < or when the first one is not before
        // the caret. In <a href=x> with the caret at 6, lt is 0 and gt is 9, so the search runs
        // again from 1, the start of the name. At 10 the tag has ended and nothing is searched. A
        // closing tag skips two characters, for the slash.
        if (lt >= 0 && (gt < 0 || gt >= at))
            pair = TagMatcher::find(text, lt + (lt + 1 < text.size() && text[lt + 1] == QLatin1Char('/') ? 2 : 1));
    }
    if (!pair) {
        if (m_showStatus)
            m_showStatus(QStringLiteral("No matching tag at the caret."));
        return;
    }
    // At the end of the partner's name, where the next press finds this tag again.
    ed->setCaretPosition(base + pair->partner.start + pair->partner.length);
}

/*
 * Mirrors an edit made in a tag name onto the name of its partner tag. On a key press it finds the
 * pair, makes the key's own edit, then works out and makes the matching edit at the partner. The
 * pair is kept in page offsets between keys, while the matching itself runs in offsets relative to
 * a window of text around the caret, so each pass converts one way and back. For edits at several
 * carets, windowFor reads the text once and partnerOf only computes the partner's edit, leaving
 * the caller to make it.
 */
#include "gui/assist/PairedTagRename.h"

#include "core/check/TypeChecks.h"

#include "core/syntax/TagMatcher.h"
#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>

namespace {
// How far either way the partner is looked for, as the tag marks do.
constexpr int kLimit = 100000;
} // namespace

PairedTagRename::PairedTagRename(HtmlEditor *editor) : EditorExtension(editor)
{
    // A caret move outside key handling, such as a click, ends the rename, so an emptied name is
    // no longer paired after it.
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (!this->editor()->handlingKey() && !m_editing)
            m_kept.reset();
    });
}

QString PairedTagRename::readWindow(int from, int to) const
{
    // A template's PHP blocks are code: a tag written inside one pairs with nothing.
    const QString text = editor()->textRange(from, to);
    // The blanked text has to keep its length, since offsets found in it are used as offsets in
    // the page.
    return editor()->fileType() == FileType::Type::Php ? TypeChecks::phpBlanked(text) : text;
}

QString PairedTagRename::windowFor(int from, int to, int margin, int *origin) const
{
    *origin = qMax(0, from - margin);
    return readWindow(*origin, to + margin);
}

bool PairedTagRename::inTagName(QStringView window, int origin, int at)
{
    // Only 400 characters are looked at. With origin 1000 and at 1500, near is 300 and the caret
    // sits at 200 in the piece.
    const int near = qMax(0, at - origin - 200);
    return at >= origin && TagMatcher::inTagName(window.mid(near, 400), at - origin - near);
}

std::optional<PairedRename::Edit> PairedTagRename::partnerOf(QStringView window, int origin, int limit, int from,
                                                             int to, const QString &typed,
                                                             const std::optional<PairedRename::Session> &kept,
                                                             PairedRename::Session *pair) const
{
    if (!isEnabled() || from < origin || to > origin + window.size())
        return std::nullopt;
    std::optional<PairedRename::Session> s;
    // The kept pair counts only if the whole edit lies within its name, both ends included.
    if (kept && kept->nameStart <= from && to <= kept->nameStart + kept->nameLength) {
        PairedRename::Session k = *kept;
        k.nameStart -= origin;
        k.partnerStart -= origin;
        if (k.nameStart >= 0 && k.partnerStart >= 0 && PairedRename::holds(k, window))
            s = k;
    }
    if (!s)
        s = PairedRename::begin(window, to - origin, limit);
    if (!s)
        return std::nullopt;
    *pair = *s;
    // Filled in before the edit is computed, so the caller learns the pair even when no partner
    // edit results.
    pair->nameStart += origin;
    pair->partnerStart += origin;
    auto edit = PairedRename::mirrored(window, *s, from - origin, to - origin, typed);
    if (edit)
        edit->start += origin;
    return edit;
}

bool PairedTagRename::keyPress(QKeyEvent *event)
{
    const bool edits = (!event->text().isEmpty() && event->text()[0].isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                       || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!edits || editor()->overwriteMode()) {
        m_kept.reset();
        return false;
    }
    const int start = editor()->selectionStart();
    const int end = start + editor()->selectionLength();
    m_origin = qMax(0, start - kLimit);
    QString window;
    // A name being renamed stays paired even while it is empty.
    std::optional<PairedRename::Session> session;
    if (m_kept) {
        window = readWindow(m_origin, end + kLimit);
        PairedRename::Session s = *m_kept;
        s.nameStart -= m_origin;
        s.partnerStart -= m_origin;
        if (s.nameStart >= 0 && s.partnerStart >= 0 && PairedRename::holds(s, window) && start - m_origin >= s.nameStart
            && end - m_origin <= s.nameStart + s.nameLength)
            session = s;
        // Dropped in either case; only a rename completed below stores a pair again.
        m_kept.reset();
    }
    if (!session) {
        // A cheap look first: most keys are not typed in a tag name.
        const int near = qMax(0, start - 200);
        if (!TagMatcher::inTagName(editor()->textRange(near, start + 200), start - near))
            return false;
        if (window.isEmpty())
            window = readWindow(m_origin, end + kLimit);
        session = PairedRename::begin(window, start - m_origin, kLimit);
        // A selection running past the name's end is left to ordinary key handling.
        if (!session || end - m_origin > session->nameStart + session->nameLength)
            return false;
    }
    // The key's own edit and the partner's are made here, so one undo takes back both.
    int from = start;
    int to = end;
    QString typed;
    if (event->key() == Qt::Key_Backspace)
        from = start == end ? start - 1 : start;
    else if (event->key() == Qt::Key_Delete)
        to = start == end ? end + 1 : end;
    else
        typed = event->text().left(1);
    // Backspace at the page's start gives from = -1, and Delete at its end gives a range past the
    // text.
    if (from < 0 || to > editor()->length())
        return false;
    // Typing one character over three selected gives 1 - 3 = -2.
    const int delta = int(typed.size()) - (to - from);
    editor()->replaceRange(from, to, typed);
    const int caret = editor()->caretPosition();
    const QString after = readWindow(m_origin, m_origin + int(window.size()) + delta);
    const auto edit = PairedRename::follow(*session, after, from - m_origin, delta);
    // The key's edit is already in the text, so the key counts as handled even with no partner to
    // change.
    if (!edit)
        return true;
    PairedRename::Session next = PairedRename::advanced(*session, *edit, delta);
    next.nameStart += m_origin;
    next.partnerStart += m_origin;
    const int at = m_origin + edit->start;
    // A partner before the caret moves it: replacing 3 characters there by 4 puts the caret 1
    // further on.
    const int shift = at < caret ? int(edit->text.size()) - edit->length : 0;
    m_editing = true;
    editor()->replaceRange(at, at + edit->length, edit->text, caret + shift, true);
    m_editing = false;
    // Stored after both replacements, so the caret moves they cause can't clear it.
    m_kept = next;
    return true;
}

#include "gui/assist/SpellingMarks.h"

#include "gui/assist/SpellingCheck.h"

#include "core/spelling/SpellingLanguage.h"
#include "core/spelling/SpellingText.h"
#include "gui/assist/WaveUnderline.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Dictionaries.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPromise>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

// Typing pauses this long before the edited lines are checked again, and
// this long before the whole page is (an edit may have opened a comment
// or changed a language for everything after it).
constexpr int kPauseMs = 350;
constexpr int kFullPauseMs = 3000;
// Edits spread wider than this are checked with the lines on screen.
constexpr int kLargestPart = 20000;
// Lines that come on screen are spelled once scrolling rests this long.
constexpr int kViewMs = 60;
// F8 spells this much at a time, the window answering keys between.
constexpr int kSlice = 40000;

} // namespace

SpellingMarks::SpellingMarks(HtmlEditor *editor) : EditorExtension(editor)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kPauseMs);
    connect(&m_delay, &QTimer::timeout, this, &SpellingMarks::start);
    m_fullDelay.setSingleShot(true);
    m_fullDelay.setInterval(kFullPauseMs);
    connect(&m_fullDelay, &QTimer::timeout, this, [this] {
        m_wholePage = true;
        start();
    });
    m_viewDelay.setSingleShot(true);
    m_viewDelay.setInterval(kViewMs);
    connect(&m_viewDelay, &QTimer::timeout, this, [this] {
        m_wholePage = true;
        start();
    });
    connect(editor, &HtmlEditor::viewMoved, this, &SpellingMarks::viewMoved);
    connect(editor, &HtmlEditor::contentsChanged, this, &SpellingMarks::contentsChanged);
    connect(editor, &HtmlEditor::caretMoved, this, &SpellingMarks::caretMoved);
    connect(&m_watcher, &QFutureWatcher<Outcome>::resultReadyAt, this,
            [this](int index) { apply(m_watcher.resultAt(index)); });
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this, [this] {
        if (m_again) {
            m_again = false;
            start();
        }
    });
    connect(&Dictionaries::instance(), &Dictionaries::wordsAccepted, this, [this] {
        if (isEnabled()) {
            m_wholePage = true;
            m_delay.start(0);
        }
    });
    if (!Dictionaries::instance().unavailableReason().isEmpty())
        EditorExtension::setEnabled(false);
}

SpellingMarks::~SpellingMarks()
{
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void SpellingMarks::setLanguage(const QString &dictionary)
{
    if (dictionary == m_language)
        return;
    m_language = dictionary;
    m_wholePage = true;
    if (isEnabled())
        m_delay.start(0);
}

void SpellingMarks::fileTypeChanged()
{
    // Other text is read now: every mark is found again.
    m_marks.clear();
    m_checkpoints.clear();
    ++m_revision;
    m_wholePage = true;
    m_delay.start(0);
    editor()->repaintText();
}

void SpellingMarks::enabledChanged(bool on)
{
    if (on && !Dictionaries::instance().unavailableReason().isEmpty()) {
        setEnabled(false);
        return;
    }
    if (on) {
        m_wholePage = true;
        m_delay.start(0);
        return;
    }
    m_delay.stop();
    m_fullDelay.stop();
    m_watcher.cancel();
    m_marks.clear();
    editor()->repaintText();
}

void SpellingMarks::contentsChanged(int at, int removed, int added)
{
    ++m_revision;
    m_typingAt = editor()->handlingKey() ? at + added : -1;
    if (!isEnabled())
        return;
    // Marks after the edit move with their words; those it touched go until the next check.
    // Text put against a word without letters at the seam leaves the word as it was.
    const QString put = removed == 0 && added > 0 ? editor()->textRange(at, at + added) : QString();
    const bool apartAfter = !put.isEmpty() && !put.front().isLetterOrNumber() && !put.front().isMark();
    const bool apartBefore = !put.isEmpty() && !put.back().isLetterOrNumber();
    const int delta = added - removed;
    // In place: a page may have tens of thousands of marks and this runs at every key.
    auto first = std::lower_bound(m_marks.begin(), m_marks.end(), at,
                                  [](const Mark &m, int a) { return m.start + m.length < a; });
    if (first != m_marks.end() && first->start + first->length == at && apartAfter)
        ++first;
    auto last = first;
    while (last != m_marks.end() && last->start <= at + removed && !(last->start == at && apartBefore))
        ++last;
    const auto tail = m_marks.erase(first, last);
    for (auto it = tail; it != m_marks.end(); ++it)
        it->start += delta;
    // What is left to check, and the places the scan may still start from.
    if (m_dirtyFrom >= 0) {
        if (m_dirtyFrom > at + removed)
            m_dirtyFrom += delta;
        else if (m_dirtyFrom > at)
            m_dirtyFrom = at;
        if (m_dirtyTo >= at + removed)
            m_dirtyTo += delta;
        else if (m_dirtyTo > at)
            m_dirtyTo = at;
    }
    m_dirtyFrom = m_dirtyFrom < 0 ? at : qMin(m_dirtyFrom, at);
    m_dirtyTo = qMax(m_dirtyTo, at + added);
    while (!m_checkpoints.isEmpty() && m_checkpoints.last().at > at)
        m_checkpoints.removeLast();
    if (m_shownTo >= at)
        m_shownTo = qMax(at, m_shownTo + delta);
    m_delay.start();
    m_fullDelay.start();
}

void SpellingMarks::viewMoved()
{
    if (!isEnabled())
        return;
    const auto shown = editor()->visibleRange();
    if (m_shownFrom < 0 || shown.first < m_shownFrom || shown.second > m_shownTo)
        m_viewDelay.start();
}

void SpellingMarks::caretMoved()
{
    if (editor()->handlingKey() || m_typingAt < 0)
        return;
    // Only a mark that waited for the caret to leave needs drawing now; a
    // caret moved within the word still leaves it waiting.
    const int typed = m_typingAt;
    auto it = std::lower_bound(m_marks.cbegin(), m_marks.cend(), typed,
                               [](const Mark &m, int at) { return m.start + m.length < at; });
    const bool waited = it != m_marks.cend() && it->start <= typed;
    if (waited) {
        const int caret = editor()->caretPosition();
        if (caret >= it->start && caret <= it->start + it->length)
            return;
    }
    m_typingAt = -1;
    if (waited)
        editor()->repaintText();
}

SpellingCheck::Job SpellingMarks::partJob(int first, int last, bool window) const
{
    SpellingCheck::Job job;
    job.revision = m_revision;
    job.language = m_language;
    job.type = editor()->fileType();
    job.part = true;
    job.window = window;
    const FileType::Spelled spelled = FileType::traits(job.type).spelled;
    const bool page = spelled == FileType::Spelled::Page || spelled == FileType::Spelled::TextContent;
    const int length = editor()->length();
    job.first = editor()->lineStartOf(qBound(0, first, length));
    const int lastLine = editor()->lineStartOf(qBound(0, last, length));
    const QString tail = editor()->textRange(lastLine, qMin(length, lastLine + 4096));
    const int lineEnd = int(tail.indexOf(QLatin1Char('\n')));
    job.last = lineEnd < 0 ? lastLine + int(tail.size()) : lastLine + lineEnd;
    // A page's scan picks up at the last place known before the lines; code in the state its colours were read in.
    for (const auto &c : m_checkpoints)
        if (c.at <= job.first)
            job.start = c;
    job.base = page ? job.start.at : job.first;
    job.start.at = 0;
    if (spelled == FileType::Spelled::CommentsAndStrings)
        job.codeState = editor()->lexerStateReadAt(job.first);
    // A tag that starts in the part may end a little after it.
    job.text = editor()->textRange(job.base, qMin(length, job.last + (page ? 16384 : 0)));
    return job;
}

void SpellingMarks::start()
{
    if (!isEnabled())
        return;
    if (m_watcher.isRunning()) {
        m_again = true;
        return;
    }
    SpellingCheck::Job job;
    if (!m_wholePage && m_dirtyFrom >= 0 && m_dirtyTo - m_dirtyFrom < kLargestPart) {
        // The lines typing touched.
        job = partJob(m_dirtyFrom, m_dirtyTo, false);
    } else {
        // The lines on screen and a screen above and below them.
        const auto shown = editor()->visibleRange();
        const int margin = qMax(2000, shown.second - shown.first);
        job = partJob(shown.first - margin, shown.second + margin, true);
        m_shownFrom = job.first;
        m_shownTo = job.last;
    }
    m_wholePage = false;
    m_dirtyFrom = m_dirtyTo = -1;
    m_wordsRead += job.last - job.first;
    auto promise = std::make_shared<QPromise<Outcome>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, job] {
        promise->addResult(SpellingCheck::run(job, [&promise] { return promise->isCanceled(); }), 0);
        promise->finish();
    });
}

void SpellingMarks::checkNow()
{
    if (!isEnabled())
        return;
    m_delay.stop();
    m_fullDelay.stop();
    m_watcher.cancel();
    m_watcher.waitForFinished();
    m_dirtyFrom = m_dirtyTo = -1;
    SpellingCheck::Job job;
    job.text = editor()->text();
    job.revision = m_revision;
    job.language = m_language;
    job.type = editor()->fileType();
    apply(SpellingCheck::run(job, {}));
}

void SpellingMarks::apply(const Outcome &outcome)
{
    // A check of text that has changed since would put marks in the wrong places.
    if (outcome.revision != m_revision || !isEnabled())
        return;
    if (outcome.complete) {
        m_marks = outcome.marks;
        m_checkpoints = outcome.checkpoints;
        reportUnchecked(outcome.unchecked);
    } else {
        if (!outcome.checkpoints.isEmpty()) {
            // The places found on the way replace those from there on.
            const int from = outcome.checkpoints.first().at;
            while (!m_checkpoints.isEmpty() && m_checkpoints.last().at >= from)
                m_checkpoints.removeLast();
            m_checkpoints += outcome.checkpoints;
        }
        reportUnchecked(outcome.unchecked);
        // The marks of the part checked give way to what the check found there.
        auto from = std::lower_bound(m_marks.begin(), m_marks.end(), outcome.first,
                                     [](const Mark &m, int a) { return m.start + m.length < a; });
        auto to = from;
        while (to != m_marks.end() && to->start <= outcome.last)
            ++to;
        // The same marks as before: nothing to draw again.
        const bool same =
            std::equal(from, to, outcome.marks.cbegin(), outcome.marks.cend(),
                       [](const Mark &x, const Mark &y) { return x.start == y.start && x.length == y.length; });
        if (same) {
            if (outcome.edited || outcome.window)
                Q_EMIT checked();
            return;
        }
        // Moved, not copied: the marks after the part may be many.
        QVector<Mark> merged;
        merged.reserve(m_marks.size() - (to - from) + outcome.marks.size());
        std::move(m_marks.begin(), from, std::back_inserter(merged));
        merged.append(outcome.marks);
        std::move(to, m_marks.end(), std::back_inserter(merged));
        m_marks.swap(merged);
    }
    if (outcome.complete)
        editor()->repaintText();
    else
        editor()->repaintRange(outcome.first, outcome.last);
    if (outcome.complete || outcome.edited || outcome.window)
        Q_EMIT checked();
}

void SpellingMarks::reportUnchecked(const QStringList &langs)
{
    // Once a run for each language, not at every check.
    static QSet<QString> told;
    for (const QString &lang : langs) {
        if (told.contains(lang.toLower()))
            continue;
        told.insert(lang.toLower());
        Q_EMIT statusMessage(
            QStringLiteral("Spelling: no dictionary for the text in \"%1\"; the %2 package would check it.")
                .arg(lang, SpellingLanguage::packageFor(lang)));
        return;
    }
}

bool SpellingMarks::waiting(const Mark &m) const
{
    if (m_typingAt < m.start || m_typingAt > m.start + m.length)
        return false;
    const int caret = editor()->caretPosition();
    return caret >= m.start && caret <= m.start + m.length;
}

QVector<SpellingMarks::Mark> SpellingMarks::marks() const
{
    QVector<Mark> out;
    for (const Mark &m : m_marks)
        if (!waiting(m))
            out.append(m);
    return out;
}

const SpellingMarks::Mark *SpellingMarks::markAt(int offset) const
{
    for (const Mark &m : m_marks) {
        if (m.start > offset)
            break;
        if (offset <= m.start + m.length && !waiting(m))
            return &m;
    }
    return nullptr;
}

void SpellingMarks::paint(QPainter &painter, int first, int last)
{
    auto it = std::lower_bound(m_marks.cbegin(), m_marks.cend(), first,
                               [](const Mark &m, int at) { return m.start + m.length < at; });
    for (; it != m_marks.cend() && it->start <= last; ++it)
        if (!waiting(*it))
            drawWaveUnderline(painter, editor(), it->start, it->length, QColor(0xE0, 0x10, 0x10));
}

bool SpellingMarks::addPopupEntries(QMenu *menu, int offset)
{
    const Mark *found = markAt(offset);
    if (!found)
        return false;
    const Mark mark = *found;
    const auto speller = Dictionaries::instance().speller(mark.dictionary);
    const QStringList suggestions = speller ? Spelling::suggestionsFor(mark.word, *speller) : QStringList();
    for (const QString &s : suggestions) {
        QAction *a = menu->addAction(s);
        connect(a, &QAction::triggered, this, [this, mark, s] {
            if (editor()->textRange(mark.start, mark.start + mark.length).isEmpty())
                return;
            editor()->replaceRange(mark.start, mark.start + mark.length, s);
        });
    }
    if (suggestions.isEmpty())
        menu->addAction(QStringLiteral("(No Suggestions)"))->setEnabled(false);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Add to Dictionary")), &QAction::triggered, this, [this, mark] {
        QString why;
        if (!Dictionaries::instance().addToPersonal(mark.word, &why))
            Q_EMIT statusMessage(QStringLiteral("The word list could not be written: %1").arg(why));
    });
    connect(menu->addAction(QStringLiteral("Ignore All")), &QAction::triggered, this,
            [mark] { Dictionaries::instance().ignore(mark.word); });
    return true;
}

bool SpellingMarks::selectNext()
{
    if (!isEnabled() || m_seeking)
        return false;
    m_seeking = true;
    m_watcher.cancel();
    m_watcher.waitForFinished();
    // After the selection, so the word F8 selected last is passed.
    const int from = qMax(editor()->caretPosition(), editor()->selectionStart() + editor()->selectionLength());
    const int revision = m_revision;
    bool found = false;
    bool wrapped = false;
    int at = from;
    while (revision == m_revision) {
        const int length = editor()->length();
        const int end = wrapped ? qMin(from, at + kSlice) : qMin(length, at + kSlice);
        // Each slice is spelled now; between slices the window answers keys.
        const SpellingCheck::Job job = partJob(at, end, false);
        m_wordsRead += job.last - job.first;
        Outcome outcome = SpellingCheck::run(job, {});
        outcome.edited = false;
        apply(outcome);
        const auto first =
            std::lower_bound(m_marks.cbegin(), m_marks.cend(), at, [](const Mark &m, int a) { return m.start < a; });
        for (auto it = first; it != m_marks.cend() && it->start <= job.last; ++it) {
            const Mark &m = *it;
            if (m.start >= at && m.start >= (wrapped ? 0 : from) && m.start <= job.last && !waiting(m)) {
                editor()->select(m.start, m.start + m.length);
                found = true;
                break;
            }
        }
        if (found)
            break;
        at = job.last + 1;
        if (!wrapped && at >= length) {
            wrapped = true;
            at = 0;
        }
        if (wrapped && at >= from)
            break;
        QCoreApplication::processEvents();
    }
    m_seeking = false;
    return found;
}

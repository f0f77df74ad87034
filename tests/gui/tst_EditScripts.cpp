// Thousands of random edits applied to a real editor adapter, each followed
// by a comparison with a plain QString model: the text, the offsets, lines
// and columns must agree after every step, on pages with lines long enough
// to live in pieces and on ordinary ones.  Seeded: a failure names its seed
// and step, and QUENDLE_EDIT_SEED=<n> replays that seed alone.

#include "core/documents/LineCuts.h"
#include "gui/editor/HtmlEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// How the editor takes text in: CR LF and lone CR become LF; U+2029 stays a character.
QString normal(QString s)
{
    // CR LF has to go first. The other way round its CR would become a LF of its own, and "a\r\nb"
    // would gain an empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Five lines, two of them very long. The cells are 23 characters each, so 392 of them make 9016;
// the words are 8 each, so 875 make 7000. An emoji takes two UTF-16 units, so the second long line
// also offers many places where a careless cut would split a character.
QString longPage()
{
    QString cells;
    while (cells.size() < 9000)
        cells += QStringLiteral("<td class=\"c\">cell</td>");
    QString words;
    while (words.size() < 7000)
        words += QStringLiteral("word \U0001F600 ");
    return QStringLiteral("<table><tr>\n") + cells + QStringLiteral("\n</tr></table>\n<p>") + words
           + QStringLiteral("</p>\nend");
}

// 66 lines, counting the empty one after the last line break, and each of them short. The tab and
// the accented letter are single UTF-16 units, so offsets count them as one.
QString ordinaryPage()
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n");
    for (int i = 0; i < 60; ++i)
        page += QStringLiteral("\t<p class=\"x\">Line %1 with caf\u00e9 &amp; more</p>\n").arg(i);
    return page + QStringLiteral("</body>\n</html>\n");
}

// Applies one random edit per step to the editor and the same edit to a list of plain strings,
// whose current entry is the model. Call step(), then agrees(). Both draw from the same generator,
// so adding or removing a draw in either gives each seed a different script, and an old failing
// seed no longer replays the same edits.
class Script
{
public:
    Script(HtmlEditor &ed, quint32 seed, const QString &page) : m_ed(ed), m_random(seed), m_seed(seed)
    {
        // The page goes into the model as it is, without normal(), so it must not contain a CR.
        m_ed.loadText(page);
        m_states = {page};
    }

    QString where() const { return QStringLiteral("seed %1, step %2 (%3)").arg(m_seed).arg(m_step).arg(m_last); }
    const QString &model() const { return m_states.at(m_current); }

    void step(int n)
    {
        m_step = n;
        // Nine equal chances: two for inserting, two for typing, and one each for delete, replace,
        // paste, undo and redo.
        switch (m_random.bounded(9)) {
        case 0:
        case 1: {
            const int at = offset();
            const QString s = snippet();
            m_last = QStringLiteral("insert at %1 of %2").arg(at).arg(shown(s));
            // An empty range makes this an insertion. The editor gets the raw snippet and the
            // model the normalised one, so the editor's own conversion of line ends is tested as
            // well.
            m_ed.replaceRange(at, at, s);
            edited(model().left(at) + normal(s) + model().mid(at));
            break;
        }
        case 2: {
            const int from = offset();
            // Three times in four the length is below 40, otherwise below 5000, enough to remove
            // whole pieces of a long line. Near the end it is cut to the text, and it may be 0,
            // which deletes nothing but still records a state.
            const int to =
                qMin(int(model().size()), from + int(m_random.bounded(m_random.bounded(4) == 0 ? 5000 : 40)));
            m_last = QStringLiteral("delete %1..%2").arg(from).arg(to);
            m_ed.replaceRange(from, to, QString());
            edited(model().left(from) + model().mid(to));
            break;
        }
        case 3: {
            const int from = offset();
            const int to = qMin(int(model().size()), from + int(m_random.bounded(30)));
            const QString s = snippet();
            m_last = QStringLiteral("replace selection %1..%2 (%3) with %4")
                         .arg(from)
                         .arg(to)
                         .arg(shown(model().mid(from, to - from)), shown(s));
            m_ed.select(from, to);
            m_ed.setSelectedText(s);
            edited(model().left(from) + normal(s) + model().mid(to));
            break;
        }
        case 4: {
            const int from = offset();
            const QString s = snippet();
            m_last = QStringLiteral("paste at %1").arg(from);
            m_ed.setCaretPosition(from);
            // paste() reads the application clipboard, so the snippet has to be there first. This
            // route enters through the widget and not through the adapter.
            QGuiApplication::clipboard()->setText(s);
            widget()->paste();
            edited(model().left(from) + normal(s) + model().mid(from));
            break;
        }
        case 5:
        case 6:
            type();
            break;
        case 7:
            m_last = QStringLiteral("undo");
            // The widget decides how far one undo goes. The model does not predict it; stepBack()
            // looks up afterwards which recorded state has come back.
            widget()->undo();
            stepBack();
            break;
        case 8:
            m_last = QStringLiteral("redo");
            widget()->redo();
            stepForward();
            break;
        }
    }

    // The adapter against the model: the whole text, then pieces of it.
    bool agrees(QString *why)
    {
        const QString &text = model();
        // The text comes first, because once it differs the offsets checked further down mean
        // nothing.
        if (m_ed.text() != text) {
            // The message shows 24 characters starting 8 before the difference: for one at 20 that
            // is 12 to 35, for one at 3 it starts at 0.
            const int at = firstDifference(m_ed.text(), text);
            const auto around = [at](const QString &s) {
                QString shown = s.mid(qMax(0, at - 8), 24);
                for (QChar &c : shown)
                    if (c.unicode() < 32 || c.unicode() > 126)
                        c = QLatin1Char('~');
                return shown;
            };
            *why = QStringLiteral("text differs at %1: \"%2\" where the model has \"%3\"")
                       .arg(at)
                       .arg(around(m_ed.text()), around(text));
            return false;
        }
        const int n = int(text.size());
        // Only LF counts as a line end here. QTextDocument uses U+2029 as its paragraph separator,
        // so one that is part of the text must not add a line.
        if (m_ed.length() != n || m_ed.lineCount() != text.count(QLatin1Char('\n')) + 1) {
            *why = QStringLiteral("length %1 / %2, lines %3").arg(m_ed.length()).arg(n).arg(m_ed.lineCount());
            return false;
        }
        // Four random places per step instead of every offset. The bound n + 1 lets the very end
        // of the text be chosen too.
        for (int probe = 0; probe < 4; ++probe) {
            int at = int(m_random.bounded(n + 1));
            if (at > 0 && at < n && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
                --at; // a caret never stands inside a character
            m_ed.setCaretPosition(at);
            const int lineStart = lineStartIn(text, at);
            const int line = int(text.left(at).count(QLatin1Char('\n'))) + 1;
            const int to = qMin(n, at + int(m_random.bounded(200)));
            if (m_ed.caretPosition() != at || m_ed.caretLine() != line || m_ed.caretColumn() != at - lineStart + 1
                || m_ed.lineStartOf(at) != lineStart || m_ed.offsetOfLine(line) != lineStart
                || m_ed.textRange(at, to) != text.mid(at, to - at)) {
                *why = QStringLiteral("at %1: caret %2, line %3 (%4), column %5 (%6), line start %7 / %8 (%9)")
                           .arg(at)
                           .arg(m_ed.caretPosition())
                           .arg(m_ed.caretLine())
                           .arg(line)
                           .arg(m_ed.caretColumn())
                           .arg(at - lineStart + 1)
                           .arg(m_ed.lineStartOf(at))
                           .arg(m_ed.offsetOfLine(line))
                           .arg(lineStart);
                return false;
            }
        }
        return true;
    }

private:
    // Undo, redo, paste and key presses go straight to this widget, so the adapter's widget has to
    // be a QPlainTextEdit.
    QPlainTextEdit *widget() const { return qobject_cast<QPlainTextEdit *>(m_ed.widget()); }

    static int firstDifference(const QString &a, const QString &b)
    {
        // When one text is the beginning of the other, the result is the shorter length: "ab" and
        // "abc" differ at 2.
        int i = 0;
        while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
            ++i;
        return i;
    }

    // lastIndexOf(c, -1) would search from the end.
    static int lineStartIn(const QString &text, int at)
    {
        // The search starts before the offset, so a position on a line break belongs to the line
        // it ends: in "ab\ncd" offset 2 gives 0. Finding nothing gives -1, and adding 1 makes that
        // the start of the text.
        return at == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
    }

    // Anywhere, but often where a long line is cut into pieces.
    int offset()
    {
        const QString &text = model();
        const int n = int(text.size());
        int at = int(m_random.bounded(n + 1));
        // One time in three the offset moves to a cut of the line it fell in, or one character to
        // either side. Cuts count from the start of the line, so for a line starting at 12 with a
        // cut at 4000 the result is 4011, 4012 or 4013.
        if (m_random.bounded(3) == 0) {
            const int start = lineStartIn(text, at);
            int end = int(text.indexOf(QLatin1Char('\n'), at));
            if (end < 0)
                end = n;
            const QVector<int> cuts = LineCuts::cuts(QStringView(text).mid(start, end - start));
            if (!cuts.isEmpty())
                at = start + cuts.at(int(m_random.bounded(int(cuts.size())))) + int(m_random.bounded(3)) - 1;
        }
        // The shift by one can leave the text, so it is clamped first. Then an offset between the
        // halves of a surrogate pair steps back to the front of the character.
        at = qBound(0, at, n);
        if (at > 0 && at < n && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
            --at;
        return at;
    }

    // Text for a message: what is not plain ASCII as its code.
    static QString shown(const QString &s)
    {
        QString out;
        for (QChar c : s.left(40))
            out += c.unicode() >= 32 && c.unicode() < 127
                       ? QString(c)
                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return out;
    }

    QString snippet()
    {
        // Besides plain text and tags the pieces hold each kind of line end, U+2029, a surrogate
        // pair and the noncharacter U+FDD0. A CR piece followed by a LF piece joins into one line
        // end, which is why callers normalise the whole snippet and not its pieces.
        static const QStringList pieces{QStringLiteral("x"),     QStringLiteral("<b>"),        QStringLiteral("</b>"),
                                        QStringLiteral("\n"),    QStringLiteral("\r\n"),       QStringLiteral("\r"),
                                        QString(QChar(0x2029)),  QStringLiteral("\U0001F600"), QStringLiteral(" "),
                                        QStringLiteral("&amp;"), QString(QChar(0xFDD0)),       QStringLiteral("word ")};
        QString s;
        const int count = 1 + int(m_random.bounded(8));
        for (int i = 0; i < count; ++i)
            s += pieces.at(int(m_random.bounded(int(pieces.size()))));
        // Adds 3500 to 6499 letters without a line break, which can turn an ordinary line into a
        // long one in the middle of the script.
        if (m_random.bounded(10) == 0) // now and then a line long enough to be cut
            s += QString(3500 + int(m_random.bounded(3000)), QLatin1Char('y'));
        return s;
    }

    // Sends one to six real key presses from a random place and records a state after each. The
    // widget may join several of them into one undo step, so any of these states can be the one
    // undo returns to.
    void type()
    {
        int at = offset();
        m_ed.setCaretPosition(at);
        m_last = QStringLiteral("typing at %1").arg(at);
        QString text = model();
        const int keys = 1 + int(m_random.bounded(6));
        for (int i = 0; i < keys; ++i) {
            switch (m_random.bounded(4)) {
            case 0:
                QTest::keyClick(widget(), Qt::Key_Return);
                m_last += QStringLiteral(" Enter");
                text.insert(at++, QLatin1Char('\n'));
                edited(text);
                break;
            case 1:
                // At the start of the text Backspace has nothing to remove, so no key is sent and
                // no state recorded.
                if (at > 0) {
                    QTest::keyClick(widget(), Qt::Key_Backspace);
                    m_last += QStringLiteral(" Backspace");
                    // Backspace removes a whole character, so a surrogate pair goes as two units:
                    // with the caret at 7 behind a pair at 5 and 6, both go and the caret ends at
                    // 5.
                    const bool pair = at > 1 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate();
                    const int gone = pair ? 2 : 1;
                    text.remove(at - gone, gone);
                    at -= gone;
                    edited(text);
                }
                break;
            default: {
                const QChar c = QLatin1Char("ab<>/ ="[m_random.bounded(7)]);
                QTest::keyClick(widget(), c.toLatin1());
                m_last += QLatin1Char(' ') + c;
                text.insert(at++, c);
                edited(text);
                break;
            }
            }
        }
    }

    void edited(const QString &text)
    {
        // A new edit ends redo, so the states after the current one are dropped. With five states
        // and m_current at 2, three are kept, the new one is appended and m_current becomes 3.
        m_states.resize(m_current + 1);
        m_states.append(text);
        m_current = int(m_states.size()) - 1;
    }

    // Undo brings back a state the page was in before (typing may have been
    // joined into one step), or nothing when there is nothing to undo.
    void stepBack()
    {
        const QString now = m_ed.text();
        if (m_current == 0 && now == model())
            return;
        // Searches from the nearest state backwards, so that of two equal states the later one is
        // taken. The current state is left out, since an undo should have moved away from it.
        for (int i = m_current - 1; i >= 0; --i) {
            if (m_states.at(i) == now) {
                m_current = i;
                return;
            }
        }
        // where() carries this note to the test, which fails on the words "found no"; keep the two
        // wordings in step.
        m_last += QStringLiteral(" found no earlier state");
    }

    void stepForward()
    {
        const QString now = m_ed.text();
        // Starts at the current state itself, unlike stepBack(), because a redo with nothing to
        // redo rightly leaves the text alone.
        for (int i = m_current; i < m_states.size(); ++i) {
            if (m_states.at(i) == now) {
                m_current = i;
                return;
            }
        }
        m_last += QStringLiteral(" found no later state");
    }

    // Only a reference, so the editor has to outlive the script.
    HtmlEditor &m_ed;
    QRandomGenerator m_random;
    quint32 m_seed;
    QVector<QString> m_states; // every state the page was in; undo and redo move among them
    // Index of the model in m_states. After each step that entry must equal the editor's text.
    int m_current = 0;
    int m_step = 0;
    QString m_last;
};

} // namespace

class TestEditScripts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void randomEditsKeepTheModel_data()
    {
        QTest::addColumn<bool>("longLines");
        QTest::addColumn<quint32>("seed");
        bool ok = false;
        // ok stays false when the variable is unset or not a number, and then seeds 1 to 8 all
        // run. With 5 the loop adds just the two rows of seed 5; with 12 it adds none and the rows
        // come from the branch below it.
        const quint32 only = qEnvironmentVariableIntValue("QUENDLE_EDIT_SEED", &ok);
        for (quint32 seed = 1; seed <= 8; ++seed) {
            if (ok && seed != only)
                continue;
            QTest::addRow("long lines, seed %u", seed) << true << seed;
            QTest::addRow("ordinary, seed %u", seed) << false << seed;
        }
        if (ok && only > 8) {
            QTest::addRow("long lines, seed %u", only) << true << only;
            QTest::addRow("ordinary, seed %u", only) << false << only;
        }
    }
    void randomEditsKeepTheModel()
    {
        QFETCH(bool, longLines);
        QFETCH(quint32, seed);
        HtmlEditor ed;
        ed.widget()->resize(500, 300);
        ed.widget()->show();
        Script script(ed, seed, longLines ? longPage() : ordinaryPage());
        // All steps work on the same editor, so the undo history grows through the run and undo
        // can reach back over edits of every kind.
        for (int step = 1; step <= 250; ++step) {
            script.step(step);
            QString why;
            // Called ahead of QVERIFY2 and not inside it, because the message reads why, which has
            // to be filled first.
            const bool same = script.agrees(&why);
            QVERIFY2(same, qPrintable(script.where() + QStringLiteral(": ") + why));
            // Catches what the comparison cannot: an undo that does nothing although there was
            // something to undo leaves the text equal to the model, but stepBack() finds no
            // earlier state.
            QVERIFY2(!script.where().contains(QStringLiteral("found no")), qPrintable(script.where()));
        }
    }
};

QTEST_MAIN(TestEditScripts)
#include "tst_EditScripts.moc"

/*
 * Tests a set of carets and selections that edits and moves over a text it does not own. Its
 * editing calls return a list of edits and move the carets at once, so a test applies the list to
 * its own copy of the text and then compares both. Most cases write text and carets together as
 * one marked string, which is parsed before the step and rebuilt after it. One test instead runs
 * random edits against a simple model.
 */
#include "core/text/Carets.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using Caret = Carets::Caret;

// Applies the edits in list order without shifting any position. Positions refer to the text
// before the edits, so the list has to run from the end of the text to its start; otherwise an
// early change of length would misplace the later ones.
QString applied(QString text, const QVector<Carets::Edit> &edits)
{
    for (const Carets::Edit &e : edits)
        text.replace(e.from, e.to - e.from, e.text);
    return text;
}

// "|" marks empty carets, "[" and "]" a selection from its anchor to its caret
// (written in text order: the anchor is the "[").  The last mark is the primary.
struct Marked {
    QString text;
    Carets carets;
};

// Positions count only the characters kept so far, so marks take up no room: "a|b[cd]" gives the
// text "abcd", a caret at 1 and a selection from 2 to 4. A text under test cannot itself contain
// these three mark characters.
Marked parse(const QString &marked)
{
    Marked m;
    QVector<Caret> carets;
    int anchor = -1;
    for (const QChar c : marked) {
        const int at = int(m.text.size());
        if (c == '|')
            carets.append({at, at});
        else if (c == '[')
            anchor = at;
        else if (c == ']')
            carets.append({anchor, at});
        else
            m.text += c;
    }
    // Without any mark, value(0) yields a default caret instead of reading past the end of the
    // list.
    m.carets = Carets(carets.value(0));
    for (int i = 1; i < carets.size(); ++i)
        m.carets.add(carets[i]);
    return m;
}

// Marks go in from the last caret to the first, and at a selection's end before its start, so
// offsets still to be used stay valid. A selection whose caret is before its anchor shows as
// ">cd<". Nothing marks the primary, so tests that care about it check it separately.
QString show(const QString &text, const Carets &carets)
{
    QString out = text;
    const QVector<Caret> all = carets.all();
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        const Caret &c = all[i];
        if (c.anchor == c.position) {
            out.insert(c.position, '|');
        } else {
            out.insert(c.to(), c.position > c.anchor ? "]" : "<");
            out.insert(c.from(), c.position > c.anchor ? "[" : ">");
        }
    }
    return out;
}

} // namespace

class TestCarets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Random edits at random carets give what a plain model of the same edits gives.
    void editsMatchAPlainModel()
    {
        // The fixed seed gives the same rounds on every run, so a failure can be repeated.
        QRandomGenerator random(20261215);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int length = random.bounded(0, 40);
            for (int i = 0; i < length; ++i)
                text += QString("ab \n\t").at(random.bounded(5));
            // Non-overlapping ranges in text order, some empty.
            QVector<Caret> ranges;
            int at = 0;
            while (at <= text.size() && ranges.size() < 6) {
                const int from = at + random.bounded(0, 5);
                if (from > text.size())
                    break;
                const int to = qMin(int(text.size()), from + random.bounded(0, 3));
                ranges.append({from, to});
                // Leaves at least one character between neighbours: after a range from 2 to 4 the
                // next starts at 5 or later. Ranges that touched could merge and upset the count
                // checked below.
                at = to + 1;
            }
            if (ranges.isEmpty())
                ranges.append({0, 0});
            Carets carets(ranges[0]);
            for (int i = 1; i < ranges.size(); ++i)
                carets.add(ranges[i]);
            QCOMPARE(carets.count(), int(ranges.size()));

            // 0 inserts, 1 erases backward and 2 erases forward. The pieces may be empty, so
            // inserting nothing over a selection is covered too.
            const int kind = random.bounded(3);
            QStringList pieces;
            for (int i = 0; i < ranges.size(); ++i)
                pieces << QString("xy").left(random.bounded(3));
            const bool own = random.bounded(2) == 1;
            QVector<Carets::Edit> edits;
            if (kind == 0)
                edits = carets.insert(own ? pieces : QStringList{pieces[0]});
            else
                edits = carets.erase(text, kind == 1);

            // The model: walk the ranges in order, building the result and the carets.
            QString model;
            QVector<int> positions;
            int done = 0;
            for (int i = 0; i < ranges.size(); ++i) {
                int from = ranges[i].from();
                int to = ranges[i].to();
                // An empty range takes the character beside it, or nothing at the edge of the
                // text; a selection loses just its own characters.
                if (kind != 0 && from == to) {
                    if (kind == 1)
                        from = qMax(0, from - 1);
                    else
                        to = qMin(int(text.size()), to + 1);
                }
                from = qMax(from, done);
                to = qMax(to, from);
                model += text.mid(done, from - done);
                if (kind == 0)
                    model += own ? pieces[i] : pieces[0];
                // The caret ends up after the inserted piece, or where the removed text was.
                positions.append(int(model.size()));
                done = to;
            }
            model += text.mid(done);
            QCOMPARE(applied(text, edits), model);
            QVector<int> got;
            for (const Caret &c : carets.all())
                got.append(c.position);
            // Erasing can bring carets together: Delete at 2 and 3 removes 2 to 4 and leaves both
            // at 2, where the carets must have become one. Positions never decrease, so dropping
            // equal neighbours is enough.
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            QCOMPARE(got, positions);
        }
    }

    void moves_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("after");
        using M = Carets::Move;
        QTest::newRow("left and right") << "a|b\nc|d" << int(M::Right) << false << "ab|\ncd|";
        // The caret goes to the selection's start and no further, so the move takes no extra step
        // left.
        QTest::newRow("left collapses a selection") << "x[ab]c" << int(M::Left) << false << "x|abc";
        QTest::newRow("shift+right grows each") << "|ab |cd" << int(M::Right) << true << "[a]b [c]d";
        QTest::newRow("carets that meet become one") << "|a|bc" << int(M::Left) << false << "|abc";
        // Column 2 does not exist on the line "x", so the caret stops at that line's end.
        QTest::newRow("down keeps the column") << "ab|c\nx\nabcd" << int(M::Down) << false << "abc\nx|\nabcd";
        // The tab fills columns 0 to 7 and x the next, so the caret is at column 9, which is
        // offset 9 on the line below.
        QTest::newRow("down by screen columns over a tab")
            << "\tx|\n12345678abc" << int(M::Down) << false << "\tx\n12345678a|bc";
        QTest::newRow("up on the first line") << "ab|c" << int(M::Up) << false << "|abc";
        // The first caret stops at the indent; the second already stands there and goes on to
        // column 0.
        QTest::newRow("home to the indent, then the start")
            << "  ab|c\n  |x" << int(M::LineStart) << false << "  |abc\n|  x";
        QTest::newRow("end") << "|ab\n|cd" << int(M::LineEnd) << true << "[ab]\n[cd]";
        QTest::newRow("word right") << "|foo bar|.baz" << int(M::WordRight) << false << "foo |bar.|baz";
        QTest::newRow("word left stops at the line") << "a\n|b  c|" << int(M::WordLeft) << false << "a|\nb  |c";
    }

    void moves()
    {
        QFETCH(QString, before);
        QFETCH(int, move);
        QFETCH(bool, select);
        QFETCH(QString, after);
        Marked m = parse(before);
        m.carets.move(m.text, Carets::Move(move), select);
        QCOMPARE(show(m.text, m.carets), after);
    }

    void addingCarets_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        // The second step returns to column 2 although the short line between held its caret at
        // column 1.
        QTest::newRow("below, twice") << "ab|c\nx\nabcd"
                                      << "below below"
                                      << "ab|c\nx|\nab|cd";
        QTest::newRow("above over a tab") << "\tab\n12345678|9"
                                          << "above"
                                          << "\t|ab\n12345678|9";
        QTest::newRow("none above the first line") << "a|b"
                                                   << "above"
                                                   << "a|b";
        // The first step only selects the word under the caret. The second passes "cats" and "Cat"
        // to reach the last word, and the third wraps round to the first.
        QTest::newRow("next: the word, then whole words with their case") << "cat cats Cat c|at cat"
                                                                          << "next next next"
                                                                          << "[cat] cats Cat [cat] [cat]";
        QTest::newRow("next wraps to the top") << "cat x c|at"
                                               << "next next"
                                               << "[cat] x [cat]";
        // A selection made beforehand also matches inside a word. The second step finds nothing
        // new and changes nothing.
        QTest::newRow("next of a selection: the exact text anywhere") << "[ab]c xabx"
                                                                      << "next next"
                                                                      << "[ab]c x[ab]x";
        QTest::newRow("all") << "<li>a</li>\n<|li>b</li>"
                             << "all"
                             << "<[li]>a</[li]>\n<[li]>b</[li]>";
    }

    void addingCarets()
    {
        QFETCH(QString, before);
        QFETCH(QString, command);
        QFETCH(QString, after);
        Marked m = parse(before);
        for (const QString &c : command.split(' ')) {
            if (c == "below" || c == "above")
                m.carets.addVertical(m.text, c == "above");
            else if (c == "next")
                m.carets.addNextOccurrence(m.text);
            else
                m.carets.addAllOccurrences(m.text);
        }
        QCOMPARE(show(m.text, m.carets), after);
    }

    void eachCaretItsOwnText()
    {
        Marked m = parse("<b>|x <i>|y |z");
        const QString text = m.text;
        // A true flag leaves the caret before its inserted text, as between a pair of tags; false
        // puts it after. The texts and flags match the carets by order.
        const QString got = applied(text, m.carets.insertEach({"</b>", "</i>", ""}, {true, false, true}));
        QCOMPARE(show(got, m.carets), QString("<b>|</b>x <i></i>|y |z"));
    }

    void pastingOneLineAtEachCaret()
    {
        Marked m = parse("|a\n|b\n|c");
        const QString text = m.text;
        QCOMPARE(applied(text, m.carets.insert(QStringList{"1", "2", "3"})), QString("1a\n2b\n3c"));
        // The last caret added is the primary, so the one on the third line remains.
        m.carets.keepPrimary();
        QCOMPARE(show("1a\n2b\n3c", m.carets), QString("1a\n2b\n3|c"));
    }

    void blockSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("anchor"); // line, column
        QTest::addColumn<QPoint>("caret");
        QTest::addColumn<QString>("after");
        const QString text = "abcdef\nab\n\tx\nabcdefghijk";
        QTest::newRow("down and right") << text << QPoint(0, 1) << QPoint(1, 4) << "a[bcd]ef\na[b]\n\tx\nabcdefghijk";
        QTest::newRow("leftward") << text << QPoint(0, 4) << QPoint(0, 2) << "ab>cd<ef\nab\n\tx\nabcdefghijk";
        // The tab spans columns 0 to 8, so a rectangle starting at column 3 takes it whole, and x
        // up to column 9.
        QTest::newRow("a tab is eight columns, taken when the rectangle starts in it")
            << text << QPoint(2, 3) << QPoint(3, 9) << "abcdef\nab\n[\tx]\nabc[defghi]jk";
        // Both edges fall inside the tab, so nothing is selected and an empty caret stands before
        // it.
        QTest::newRow("inside a tab's columns")
            << text << QPoint(2, 2) << QPoint(2, 4) << "abcdef\nab\n|\tx\nabcdefghijk";
        // Direction within a line follows the columns, not the lines: from column 0 to 1 the
        // selection runs forward even though the block was drawn upward.
        QTest::newRow("upward") << text << QPoint(1, 0) << QPoint(0, 1) << "[a]bcdef\n[a]b\n\tx\nabcdefghijk";
    }

    void blockSelection()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, caret);
        QFETCH(QString, after);
        const QStringList lines = text.split('\n');
        // Adds one for each line break: the four lines start at 0, 7, 10 and 13.
        auto startOf = [&](int line) {
            int at = 0;
            for (int i = 0; i < line; ++i)
                at += int(lines[i].size()) + 1;
            return at;
        };
        Carets carets;
        carets.setBlock(text, startOf(anchor.x()), anchor.y(), startOf(caret.x()), caret.y());
        QCOMPARE(show(text, carets), after);
        QCOMPARE(carets.primary().position >= startOf(caret.x()), true);
        QCOMPARE(Carets::columnOf(text, startOf(3) + 3), 3);
        QCOMPARE(Carets::columnOf(text, startOf(2) + 1), 8);
    }

    // Keys typed into a rectangle that is wider than some of its lines: those
    // lines are padded with spaces to the column only when typed into.
    void blockTypingPadsShortLines_data()
    {
        QTest::addColumn<QString>("keys"); // letters typed, "<" Backspace, ">" Delete
        QTest::addColumn<QString>("after");
        QTest::newRow("typed") << "x"
                               << "abcdxef\nab  x\n    x\nabcdxefgh";
        QTest::newRow("nothing typed, nothing padded") << ""
                                                       << "abcdef\nab\n\nabcdefgh";
        // On the short lines Backspace removes no text but moves the column from 4 to 3, so "ab"
        // then needs one space and the empty line three.
        QTest::newRow("Backspace steps back over the padding") << "<x"
                                                               << "abcxef\nab x\n   x\nabcxefgh";
        QTest::newRow("Delete past the end takes nothing") << ">x"
                                                           << "abcdxf\nab  x\n    x\nabcdxfgh";
        QTest::newRow("a second letter follows the first") << "xy"
                                                           << "abcdxyef\nab  xy\n    xy\nabcdxyefgh";
    }

    void blockTypingPadsShortLines()
    {
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QString text = "abcdef\nab\n\nabcdefgh";
        Carets carets;
        // A rectangle of no width at column 4 over all four lines.
        carets.setBlock(text, 0, 4, int(text.lastIndexOf('\n')) + 1, 4);
        QCOMPARE(carets.count(), 4);
        // Each key works on the text the previous one left, with the same carets. Inserting is not
        // given the text, so the padding due on short lines has to come from what the carets
        // remember.
        for (const QChar k : keys)
            text = applied(text, k == '<' || k == '>' ? carets.erase(text, k == '<') : carets.insert(QString(k)));
        QCOMPARE(text, after);
        // Every caret stands just after what it typed.
        if (keys == "xy")
            QCOMPARE(show(text, carets), QString("abcdxy|ef\nab  xy|\n    xy|\nabcdxy|efgh"));
    }

    void replacingBeforeEachCaret()
    {
        Marked m = parse("ul|\n  ol|");
        const QString text = m.text;
        // Both ranges are given in the text before any change, one for each caret. The second list
        // holds caret offsets inside the new texts: 4 is just after the opening tag.
        const QVector<Carets::Edit> edits = m.carets.replaceAt({{0, 2, "<ul></ul>"}, {5, 7, "<ol></ol>"}}, {4, 4});
        QCOMPARE(show(applied(text, edits), m.carets), QString("<ul>|</ul>\n  <ol>|</ol>"));
        // A list that does not fit the carets changes nothing.
        QVERIFY(m.carets.replaceAt({{0, 0, "x"}}, {1}).isEmpty());
    }

    void caretsFollowEditsBesideThem()
    {
        Marked m = parse("ab|cd [ef]gh");
        // Last first: after the second selection, at its end, and before both.
        const QVector<Carets::Edit> edits{{8, 9, "ZZ"}, {7, 7, "Q"}, {0, 1, "XYZ"}};
        const QString text = applied(m.text, edits);
        m.carets.follow(edits);
        QCOMPARE(show(text, m.carets), QString("XYZb|cd [ef]QgZZ"));
        // Position 8 is the start of the replaced "h" and stays before "ZZ", moving by one for "Q"
        // and two for "XYZ". Position 1, the end of the replaced "a", lands after "XYZ" at 3.
        QCOMPARE(Carets::mapped(8, edits), 11);
        QCOMPARE(Carets::mapped(1, edits), 3);
    }
};

QTEST_APPLESS_MAIN(TestCarets)
#include "tst_Carets.moc"

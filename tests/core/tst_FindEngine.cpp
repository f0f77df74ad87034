/*
 * Checks text search, replace-all and dialog centring with Qt Test. A slot ending in _data fills a
 * table, and the slot of the same name then runs once per row, fetching the columns by name.
 * Replace-all is also compared with a plain find-and-replace loop over the evolving text, so that
 * comparison rests on find being right. The slots share no state and can run in any order.
 */
#include "core/dialogs/DialogPlacement.h"
#include "core/find/FindEngine.h"

#include <QtTest>

using namespace FindEngine;

class TestFindEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << "cat and cat"
                               << "cat" << 0 << false << false << 0;
        // The search starts at 3, just behind the first match at 0, and the index returned still
        // counts from the start of the text: 8, not 5.
        QTest::newRow("behind the first") << "cat and cat"
                                          << "cat" << 3 << false << false << 8;
        // Here the start equals the text's length of 11. That is a valid call which finds nothing.
        QTest::newRow("no more") << "cat and cat"
                                 << "cat" << 11 << false << false << -1;
        QTest::newRow("start beyond the end") << "cat"
                                              << "cat" << 7 << false << false << -1;
        // A negative start is not clamped to 0: the match at 0 goes unreported.
        QTest::newRow("negative start") << "cat"
                                        << "cat" << -1 << false << false << -1;
        // An empty needle counts as not found, not as a match at the start position.
        QTest::newRow("empty needle") << "cat"
                                      << "" << 0 << false << false << -1;
        QTest::newRow("ignore case") << "x ABC"
                                     << "abc" << 0 << false << false << 2;
        QTest::newRow("match case") << "x ABC"
                                    << "abc" << 0 << true << false << -1;
        QTest::newRow("inside concatenate") << "concatenate"
                                            << "cat" << 0 << false << false << 3;
        QTest::newRow("whole word skips concatenate") << "concatenate cat"
                                                      << "cat" << 0 << false << true << 12;
        // The matches at 3 and 7 are refused because an underscore touches them. The full stop
        // behind the last one is a boundary, so 13 is the answer.
        QTest::newRow("underscore is part of a word") << "my_cat cat_x cat."
                                                      << "cat" << 0 << false << true << 13;
        QTest::newRow("digits are part of a word") << "cat9 9cat <cat>"
                                                   << "cat" << 0 << false << true << 11;
        // ß counts as one character, so the second word starts at 7. Folding that lengthened the
        // text would shift this index.
        QTest::newRow("non-ascii letters fold") << "Straße ÄRGER"
                                                << "ärger" << 0 << false << false << 7;
        QTest::newRow("non-ascii letters bound words") << "écat cat"
                                                       << "cat" << 0 << false << true << 5;
        QTest::newRow("greek") << "ΣΟΦΙΑ"
                               << "σοφια" << 0 << false << false << 0;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, start);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, expected);
        // The namespace must be written out, because inside this class a bare find names the test
        // slot. The cast gives both sides of the comparison the column's type.
        QCOMPARE(int(FindEngine::find(text, needle, start, {matchCase, wholeWord})), expected);
    }

    void changeAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("cat to dog") << "cat and cat"
                                    << "cat"
                                    << "dog" << false << "dog and dog" << 2;
        // The search goes on behind the inserted text, so three matches become six letters and the
        // new ones are not changed again.
        QTest::newRow("a to aa") << "aaa"
                                 << "a"
                                 << "aa" << false << "aaaaaa" << 3;
        QTest::newRow("growing change never found again") << "ab"
                                                          << "ab"
                                                          << "abab" << false << "abab" << 1;
        QTest::newRow("nothing") << "cat"
                                 << "dog"
                                 << "x" << false << "cat" << 0;
        QTest::newRow("case folded") << "Cat CAT cat"
                                     << "cat"
                                     << "dog" << false << "dog dog dog" << 3;
        QTest::newRow("whole words only") << "cat concatenate cat"
                                          << "cat"
                                          << "dog" << true << "dog concatenate dog" << 2;
        // In the edited text a blank now stands before the second " a": it has become a whole word.
        QTest::newRow("whole word sees the change text") << " a a"
                                                         << " a"
                                                         << "x " << true << "x x " << 2;
        // Neither letter is a whole word at the outset, since each touches the other. No change is
        // made, so the blank that would free the second one never enters the text.
        QTest::newRow("whole word after a change ending in a blank") << "aa"
                                                                     << "a"
                                                                     << "b " << true << "aa" << 0;
        QTest::newRow("to nothing") << "<b>x</b>"
                                    << "<b>"
                                    << "" << false << "x</b>" << 1;
    }
    void changeAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, change);
        QFETCH(bool, wholeWord);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const auto r = FindEngine::changeAll(text, needle, change, {false, wholeWord});
        QCOMPARE(r.text, expected);
        QCOMPARE(int(r.count), count);
    }

    void changeAllSameAsTheOneAtATimeLoop()
    {
        // The one-at-a-time loop over the evolving text, as a reference.
        const auto reference = [](QString text, const QString &needle, const QString &change, Options o) {
            // The text parameter is a copy, so the loop can edit it in place while the caller's
            // list stays as it was.
            qint64 count = 0;
            qsizetype p = FindEngine::find(text, needle, 0, o);
            while (p >= 0) {
                text.replace(p, needle.size(), change);
                // Searching goes on behind the inserted text. From p itself, a change that
                // contains the needle, such as "a" to "aa", would be found again without end.
                p = FindEngine::find(text, needle, p + change.size(), o);
                ++count;
            }
            return qMakePair(text, count);
        };
        // Six texts, six needles, six changes and two word modes give 432 comparisons. The changes
        // include an empty one, ones ending in a word character and one with a blank inside, so
        // word boundaries appear and vanish beside the edits.
        const QStringList texts{"a_a a a", "cat cat_cat cat", "x x xx x", "aaaa a", "ab ba ab", " a a "};
        const QStringList needles{"a", "cat", "x", "aa", "ab", "a "};
        const QStringList changes{"", "b", "a_", "_", "x x", "aa"};
        for (const QString &t : texts)
            for (const QString &n : needles)
                for (const QString &c : changes)
                    for (bool whole : {false, true}) {
                        const auto expected = reference(t, n, c, {false, whole});
                        const auto r = FindEngine::changeAll(t, n, c, {false, whole});
                        // These loops have no data rows to name a failure, so the message spells
                        // out text, needle, change and the whole-word flag as 0 or 1.
                        QVERIFY2(r.text == expected.first && r.count == expected.second,
                                 qPrintable(t + "|" + n + "|" + c + "|" + QString::number(whole)));
                    }
    }

    void countPastSixteenBits()
    {
        // 40000 matches are more than 32767, the largest signed 16-bit number.
        const QString text = QString("a ").repeated(40000);
        const auto r = FindEngine::changeAll(text, "a", "b", {});
        QCOMPARE(r.count, qint64(40000));
        QCOMPARE(r.text, QString("b ").repeated(40000));
    }

    void dialogPlacement()
    {
        // Horizontally the dialog is centred: 100 + (800 - 300) / 2 = 350. Vertically it sits a
        // quarter of its own height above the centre: 50 + (600 - 200) / 2 - 200 / 4 = 200. The
        // second case fits the same sums, with -150 - 100 = -250.
        QCOMPARE(centerOverFrame(QRect(100, 50, 800, 600), QSize(300, 200)), QPoint(350, 200));
        // No clamping: a dialog larger than the frame goes off it.
        QCOMPARE(centerOverFrame(QRect(0, 0, 100, 100), QSize(300, 400)), QPoint(-100, -250));
    }
};

// This main creates no application object, so code tested here must not need one.
QTEST_APPLESS_MAIN(TestFindEngine)
#include "tst_FindEngine.moc"

#include "core/filetype/FileType.h"
#include "core/spelling/Speller.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Dictionaries.h"
#include "support/FrameFixture.h"

#include <QMenu>
#include <QSemaphore>
#include <QStatusBar>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Gives the text under each mark, in the order the marks are kept. textRange() takes a start and
// an end, while a mark holds a start and a length.
QStringList markedWords(HtmlEditor *ed)
{
    QStringList out;
    for (const auto &m : ed->extension<SpellingMarks>()->marks())
        out << ed->textRange(m.start, m.start + m.length);
    return out;
}

// Loads the page and waits for the check of all of it.
void loadAndCheck(HtmlEditor *ed, const QString &page)
{
    // The spy is set before the text is loaded, and the signal must arrive during the wait. A
    // failure here leaves only this helper, so the caller goes on with whatever marks there are.
    QSignalSpy checked(ed->extension<SpellingMarks>(), &SpellingMarks::checked);
    ed->loadText(page);
    QVERIFY(checked.wait(5000));
}

// Separators become "-", so one list comparison covers both the order of the entries and where the
// groups divide.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class TestSpellingInEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any test runs, so that words added here go to the temporary file and not to
        // the user's own list. If this function fails, QtTest runs none of the tests.
        Dictionaries::instance().setPersonalPath(m_data.filePath(QStringLiteral("words")));
        // The install script brings en_US; without it nothing here could be shown.
        QVERIFY2(Dictionaries::instance().installed().contains(QStringLiteral("en_US")),
                 "the hunspell-en-us dictionary is not installed");
    }

    // Before any other test has loaded en_US: the first pages of several windows
    // ask for the same dictionary on their own threads at once.  Hunspell's
    // shared table once came out of that leaked or freed under a reader (seen
    // by the sanitizer build).
    void aDictionaryLoadsSafelyOnManyThreadsAtOnce()
    {
        constexpr int threads = 6;
        QSemaphore ready;
        QSemaphore go;
        std::vector<std::shared_ptr<const Speller>> got(threads);
        std::vector<std::unique_ptr<QThread>> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back(QThread::create([&, i] {
                ready.release();
                go.acquire();
                got[i] = Dictionaries::instance().speller(QStringLiteral("en_US"));
                got[i]->isCorrect(QStringLiteral("table"));
            }));
            workers.back()->start();
        }
        ready.acquire(threads);
        go.release(threads);
        for (auto &w : workers)
            QVERIFY(w->wait(60000));
        for (const auto &s : got) {
            QVERIFY(s);
            QCOMPARE(s, got.front());
            QVERIFY(s->isCorrect(QStringLiteral("table")));
        }
    }

    void dictionaryJudgesAndSuggests()
    {
        const auto en = Dictionaries::instance().speller(QStringLiteral("en_US"));
        QVERIFY(en);
        // The words go through fromUtf8() because the curly apostrophe takes more than one byte.
        // Both apostrophes must be accepted, and so must a capital at the start and a hyphen.
        for (const char *good : {"the", "The", "don't", "don’t", "well-known"})
            QVERIFY2(en->isCorrect(QString::fromUtf8(good)), good);
        for (const char *bad : {"Teh", "brwon", "Recieve"})
            QVERIFY2(!en->isCorrect(QString::fromUtf8(bad)), bad);
        // value(0) gives an empty string when there are no suggestions, so the comparison fails
        // instead of reading past the end. The suggestion keeps the capital of the word.
        QCOMPARE(Spelling::suggestionsFor(QStringLiteral("Teh"), *en).value(0), QStringLiteral("The"));
        QVERIFY(Spelling::suggestionsFor(QStringLiteral("brwon"), *en).contains(QStringLiteral("brown")));
    }

    void marksTheReadersWordsOnly()
    {
        FrameFixture f;
        HtmlEditor *ed = f.ed();
        // Three words count: the title attribute and two in running text. Passed over are the
        // address, the code element, the comment and the paragraph in "xx", a language without a
        // dictionary, which the status bar names. "don&rsquo;t" has to be read as one word, or its
        // pieces could be marked.
        loadAndCheck(ed, QStringLiteral("<p title=\"Recieve\">Teh <b>quick</b> brwon fox at https://exmple.org</p>\n"
                                        "<p lang=\"xx\">Teh unchecked</p><code>brwon</code> don&rsquo;t <!-- Teh -->"));
        QCOMPARE(markedWords(ed), QStringList({"Recieve", "Teh", "brwon"}));
        QVERIFY(f.frame.statusBar()->currentMessage().contains(QStringLiteral("hunspell-xx")));

        // Next Misspelling walks them in order, then goes round once to the top.
        ed->setCaretPosition(0);
        QStringList walked;
        // Four steps for three marks: the last shows the walk starting again at the top.
        for (int i = 0; i < 4; ++i) {
            trigger(f.doc(), "mnuToolsNextMisspelling");
            walked << ed->selectedText();
        }
        QCOMPARE(walked, QStringList({"Recieve", "Teh", "brwon", "Recieve"}));

        // A language chosen for the document checks all of it with that dictionary.
        QSignalSpy checked(ed->extension<SpellingMarks>(), &SpellingMarks::checked);
        ed->extension<SpellingMarks>()->setLanguage(QStringLiteral("en_US"));
        QVERIFY(checked.wait(5000));
        // The second "Teh" is the one in the "xx" paragraph, since the chosen language overrides
        // the lang attribute. The code element and the comment stay unmarked.
        QCOMPARE(markedWords(ed), QStringList({"Recieve", "Teh", "brwon", "Teh"}));
    }

    // A style sheet is spelled in its comments and strings, also where an edit picks up mid-sheet.
    void codeIsSpelledInCommentsAndStrings()
    {
        FrameFixture f;
        HtmlEditor *ed = f.ed();
        // The type is set before the text is loaded, so the first check already reads it as a
        // style sheet.
        f.doc()->setFileType(FileType::Type::Css);
        // The comment runs over two lines, so " teh links" can be known as comment text only from
        // the state carried over from the line before. "relbar" is a selector and stays unmarked
        // until the sheet becomes plain text at the end.
        QString sheet = QStringLiteral("/* the look of\n teh links */\ndiv.relbar ul { content: 'brwon'; }\n");
        for (int i = 0; i < 200; ++i)
            sheet += QStringLiteral("a.nav%1 { margin: 0; }\n").arg(i);
        loadAndCheck(ed, sheet);
        QCOMPARE(markedWords(ed).join(QLatin1Char(' ')), QStringLiteral("teh brwon"));
        // Typed on a line inside a comment: the edited lines are read from the state the colours keep.
        ed->widget()->resize(400, 300);
        ed->widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(ed->widget()));
        QSignalSpy checked(ed->extension<SpellingMarks>(), &SpellingMarks::checked);
        // The line begins with a space, so one past its start is just before "teh"; typing
        // "recieve " there keeps the two words apart.
        ed->setCaretPosition(ed->lineStartOf(int(sheet.indexOf(QLatin1String(" teh")))) + 1);
        ed->setFocus();
        QTest::keyClicks(ed->widget(), QStringLiteral("recieve "));
        QTest::keyClick(ed->widget(), Qt::Key_End); // the caret leaves the word before "teh"
        QVERIFY(checked.wait(5000));
        QTRY_COMPARE(markedWords(ed).join(QLatin1Char(' ')), QStringLiteral("recieve teh brwon"));
        // As plain text every word counts.
        f.doc()->setFileType(FileType::Type::PlainText);
        QVERIFY(checked.wait(5000));
        QVERIFY(markedWords(ed).contains(QStringLiteral("relbar")));
    }

    void popupOnAMisspelledWordAndOnACorrectOne()
    {
        FrameFixture f;
        HtmlEditor *ed = f.ed();
        const QString page = QStringLiteral("<p>Teh quick fox.</p>");
        loadAndCheck(ed, page);
        const QMenu *html = f.doc()->menus().menu(QStringLiteral("mnuHtml"));

        // A correct word, or markup: the designed pop-up alone.
        QVERIFY(!f.doc()->popupMenu(int(page.indexOf(QStringLiteral("quick"))) + 2));
        // Position 1 lies inside the "<p>" tag. A null result means that there is nothing to add
        // for spelling.
        QVERIFY(!f.doc()->popupMenu(1));

        const std::unique_ptr<QMenu> menu = f.doc()->popupMenu(int(page.indexOf(QStringLiteral("Teh"))) + 1);
        QVERIFY(menu);
        const QStringList entries = captions(menu.get());
        QCOMPARE(entries.first(), QStringLiteral("The"));
        const qsizetype add = entries.indexOf(QStringLiteral("Add to Dictionary"));
        // The suggestions come first, so the place of this entry depends on how many the
        // dictionary gives. At least two entries and at most six may stand before it.
        QVERIFY(add >= 2 && add <= 6);
        QCOMPARE(entries.mid(add, 3), QStringList({"Add to Dictionary", "Ignore All", "-"}));
        // The rest must match the document's HTML menu entry for entry, so spelling goes in front
        // of the usual commands and takes none away.
        QCOMPARE(entries.mid(add + 3), captions(html));

        // A suggestion replaces the word as one undo step.
        menu->actions().first()->trigger();
        QCOMPARE(ed->text(), QStringLiteral("<p>The quick fox.</p>"));
        QTest::keyClick(ed->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), page);
    }

    void acceptedWordsHoldEverywhere()
    {
        FrameFixture f;
        HtmlEditor *ed = f.ed();
        // Two unknown words, so that accepting the first can be seen to leave the second marked.
        const QString page = QStringLiteral("<p>Quendlish and Zorbic.</p>");
        loadAndCheck(ed, page);
        QCOMPARE(markedWords(ed), QStringList({"Quendlish", "Zorbic"}));

        QSignalSpy checked(ed->extension<SpellingMarks>(), &SpellingMarks::checked);
        std::unique_ptr<QMenu> menu = f.doc()->popupMenu(int(page.indexOf(QStringLiteral("Quendlish"))));
        QVERIFY(menu);
        // The entry is found by its caption, as its index changes with the number of suggestions.
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Add to Dictionary"))
                a->trigger();
        QVERIFY(checked.wait(5000));
        QCOMPARE(markedWords(ed), QStringList({"Zorbic"}));
        QFile words(m_data.filePath(QStringLiteral("words")));
        QVERIFY(words.open(QIODevice::ReadOnly));
        // The whole file is compared: one word, ended by a line feed, and nothing else.
        QCOMPARE(words.readAll(), QByteArray("Quendlish\n"));

        menu = f.doc()->popupMenu(int(page.indexOf(QStringLiteral("Zorbic"))));
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Ignore All"))
                a->trigger();
        QVERIFY(checked.wait(5000));
        QVERIFY(markedWords(ed).isEmpty());
        trigger(f.doc(), "mnuToolsNextMisspelling");
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("No misspelled words."));
    }

    // Only what is on screen is spelled by itself; the rest when it shows or when F8 asks.
    void spellingFollowsTheView()
    {
        FrameFixture f;
        QVERIFY(f.activated);
        HtmlEditor *ed = f.ed();
        QString page;
        // 3000 lines keep "brwon" far below the view, so the first check must end without marking
        // it.
        for (int i = 0; i < 3000; ++i)
            page += QStringLiteral("<p>The quick fox jumps over the lazy dog.</p>\n");
        page += QStringLiteral("<p>brwon</p>\n");
        for (int i = 0; i < 20; ++i)
            page += QStringLiteral("<p>Fine words.</p>\n");
        loadAndCheck(ed, page);
        SpellingMarks *marks = ed->extension<SpellingMarks>();
        QVERIFY(markedWords(ed).isEmpty());
        // Far fewer words read than the page has.
        QVERIFY2(marks->wordsRead() < page.size() / 4, qPrintable(QString::number(marks->wordsRead())));

        // Typing at the top spells the lines typed in, nothing below.
        const qint64 before = marks->wordsRead();
        ed->setFocus();
        // Position 3 is just after "<p>". The space typed after "Teh" takes the caret out of the
        // word, without which it would not be marked yet.
        ed->setCaretPosition(3);
        QSignalSpy checked(marks, &SpellingMarks::checked);
        QTest::keyClicks(ed->widget(), QStringLiteral("Teh "));
        QVERIFY(checked.wait(5000));
        QCOMPARE(markedWords(ed), QStringList{"Teh"});
        QVERIFY2(marks->wordsRead() - before < 5000, qPrintable(QString::number(marks->wordsRead() - before)));

        // F8 from the top finds the word far below and selects it.
        ed->setCaretPosition(0);
        trigger(f.doc(), "mnuToolsNextMisspelling");
        QCOMPARE(ed->selectedText(), QStringLiteral("Teh"));
        // No mark exists for "brwon" at this point, so the command has to spell the unread lines
        // itself until it meets a misspelling.
        trigger(f.doc(), "mnuToolsNextMisspelling");
        QCOMPARE(ed->selectedText(), QStringLiteral("brwon"));
        // Round to the top again.
        trigger(f.doc(), "mnuToolsNextMisspelling");
        QCOMPARE(ed->selectedText(), QStringLiteral("Teh"));

        // Lines scrolled into view are spelled when they show.
        ed->extension<SpellingMarks>()->setEnabled(false);
        // Off and on again drops the mark that the search below left on "brwon". The last step
        // went back to "Teh", so the view is at the top and the new check must not bring that mark
        // back.
        ed->extension<SpellingMarks>()->setEnabled(true);
        QVERIFY(checked.wait(5000));
        QVERIFY(!markedWords(ed).contains(QStringLiteral("brwon")));
        // Putting the caret at the end scrolls the last lines into view, "brwon" among them, 20
        // lines further up.
        ed->setCaretPosition(ed->length());
        QTRY_VERIFY(markedWords(ed).contains(QStringLiteral("brwon")));
    }

    void aWordIsJudgedWhenTheCaretLeavesIt()
    {
        FrameFixture f;
        QVERIFY(f.activated);
        HtmlEditor *ed = f.ed();
        loadAndCheck(ed, QStringLiteral("<p></p>"));
        ed->setCaretPosition(3);
        ed->setFocus();
        QSignalSpy checked(ed->extension<SpellingMarks>(), &SpellingMarks::checked);
        QTest::keyClicks(ed->widget(), QStringLiteral("brwon"));
        // A check does run while the caret still touches the word; it must end without a mark, so
        // that a half-typed word is not flagged.
        QVERIFY(checked.wait(5000));
        QVERIFY(markedWords(ed).isEmpty());
        QTest::keyClick(ed->widget(), Qt::Key_Space);
        // Compared without a wait: the mark has to be there as soon as the space is handled.
        QCOMPARE(markedWords(ed), QStringList({"brwon"}));
        // Switched off: no marks, and none come back.
        trigger(f.doc(), "mnuToolsSpelling");
        QVERIFY(markedWords(ed).isEmpty());
        // Here the wait is meant to time out: 600 ms without a checked signal shows that no check
        // was still pending.
        QVERIFY(!checked.wait(600));
        // The fallback passed is true, so false can only come from a stored setting.
        QCOMPARE(f.settings.store().fetchBool(QStringLiteral("Tools"), QStringLiteral("Check Spelling"), true), false);
    }
};

QTEST_MAIN(TestSpellingInEditor)
#include "tst_Spelling.moc"

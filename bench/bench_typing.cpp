/*
 * Measures keystrokes and editor commands on a page of 1,000,000 characters, with the view's
 * extras, the writing aids, folding and many carets. Each section works in frames of its own,
 * sends key events with QTest and runs the event loop inside the timing, so what a key queues is
 * counted. CPU time is used where only the work matters, wall clock where a delay or another
 * thread does. Steps that share an editor also share what earlier ones typed or switched, so their
 * order matters.
 */
#include "BenchSupport.h"

#include "core/assist/Abbreviation.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/RecoveryJournal.h"
#include "core/find/FindEngine.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/site/Session.h"
#include "gui/assist/CodeFolding.h"
#include "gui/assist/ColorSwatches.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/MultiCarets.h"
#include "gui/assist/PairedTagRename.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/assist/TagAutoClose.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/TidyCheck.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/Splash.h"
#include "gui/site/SiteSearchJob.h"
#include "gui/site/SiteWork.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

void benchKeys(const QString &html, const QTemporaryDir &)
{
    // CPU per keystroke, painted, at the start of the 12,700-line page and in
    // the middle of the same text as one line, with the view's extras on and off.
    const QString oneLine = QString(html).replace(QLatin1Char('\n'), QLatin1Char(' '));
    struct Case {
        const char *name;
        // A pointer, because the caret's place is chosen below by comparing it with the address of
        // html.
        const QString *text;
        bool colours;
        bool numbers;
    };
    const Case cases[] = {
        {"Keystroke, 12,700 lines, colours and line numbers", &html, true, true},
        {"Keystroke, 12,700 lines, colours only", &html, true, false},
        {"Keystroke, 12,700 lines, line numbers only", &html, false, true},
        {"Keystroke, 12,700 lines, plain view", &html, false, false},
        {"Keystroke, one 1,000,000-char line, colours and numbers", &oneLine, true, true},
        {"Keystroke, one 1,000,000-char line, plain view", &oneLine, false, false},
    };
    for (const Case &c : cases) {
        // A new frame for each case, so no letters or settings of the case before are left.
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        DocumentWindow *doc = f.documents().activeDocument();
        doc->setSyntaxColors(c.colours);
        doc->setLineNumbers(c.numbers);
        HtmlEditor &ed = *doc->editor();
        ed.loadText(*c.text);
        ed.setSelectionStart(c.text == &html ? 0 : 500000);
        ed.setFocus();
        settle();
        QVector<double> keys;
        for (int i = 0; i < 100; ++i)
            keys << cpuMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
        print(c.name, median(keys), "-");
    }
}

void benchAssist(const QString &html, const QTemporaryDir &)
{
    // The writing aids at the end of the 12,700-line page: a plain keystroke
    // with them on and off, the keys that make them work, and the list's delay.
    MainFrame f;
    f.resize(1200, 900);
    f.show();
    DocumentWindow *doc = f.documents().activeDocument();
    HtmlEditor &ed = *doc->editor();
    ed.extension<SpellingMarks>()->setEnabled(false);
    const auto setAids = [&](bool on) {
        ed.extension<CompletionAssist>()->setEnabled(on);
        ed.extension<TagAutoClose>()->setEnabled(on);
        ed.extension<PairedTagRename>()->setEnabled(on);
        ed.extension<ColorSwatches>()->setEnabled(on);
    };
    // prepare runs before each of the 60 keys and is not timed; it puts the caret, and text if
    // needed, where the key is to fall.
    const auto keys = [&](const std::function<void()> &prepare, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QVector<double> costs;
        for (int i = 0; i < 60; ++i) {
            prepare();
            costs << cpuMs([&] {
                QTest::keyClick(ed.widget(), key, mods);
                QCoreApplication::processEvents();
            });
        }
        return median(costs);
    };
    const QString page = html + QStringLiteral("\n<div>x</div>");
    ed.loadText(page);
    ed.setFocus();
    const auto atEnd = [&] { ed.setSelectionStart(ed.length()); };
    settle();
    // Off comes first, so the aids stay on after the loop; the steps below need them.
    for (const bool on : {false, true}) {
        setAids(on);
        print(on ? "Keystroke at the end of 1,000,000 chars, writing aids on"
                 : "Keystroke at the end of 1,000,000 chars, writing aids off",
              keys(atEnd, Qt::Key_A), on ? "< off + 1 ms" : "-");
    }
    // In the last tag's name: its partner is renamed with it.
    print("Keystroke renaming a tag pair at the end of 1,000,000 chars",
          keys([&] { ed.setSelectionStart(ed.length() - 10); }, Qt::Key_V), "< off + 1 ms");
    print("\">\" closing a start tag at the end of 1,000,000 chars",
          keys(
              [&] {
                  // Every round needs a new unfinished start tag on a line of its own, as the ">"
                  // of the last round has closed the one before.
                  ed.setSelectionStart(ed.length());
                  ed.setSelectedText(QStringLiteral("\n<p"));
              },
              Qt::Key_Greater),
          "-");
    QVector<double> shown;
    for (int i = 0; i < 30; ++i) {
        ed.setSelectionStart(ed.length());
        ed.setSelectedText(QStringLiteral("\n"));
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed.widget(), Qt::Key_Less);
        // The list opens while events run, so they are run until it shows; after one second the
        // round is given up and counts as about 1000 ms. Escape below closes the list, or the next
        // round would see it open at once.
        while (!ed.extension<CompletionAssist>()->isOpen() && t.elapsed() < 1000)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        shown << t.nsecsElapsed() / 1e6;
        QTest::keyClick(ed.widget(), Qt::Key_Escape);
    }
    print("Completion list shown after \"<\"", median(shown), "< 30 ms");
    // With the Problems panel open the page is checked again after each pause,
    // on another thread: the time a keystroke takes (wall clock) must not grow.
    doc->setSyntaxColors(true);
    const auto typingTime = [&] {
        QVector<double> typing;
        for (int i = 0; i < 40; ++i) {
            ed.setSelectionStart(ed.length());
            typing << timeMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
            QTest::qWait(i % 8 == 7 ? 800 : 20); // pauses that start checks
        }
        return median(typing);
    };
    print("Keystroke (wall clock) at the end of 1,000,000 chars, Problems panel closed", typingTime(), "-");
    // Nothing below closes the panel again, so the closed case has to be measured first.
    f.commands().run(Command::ViewCheckPage, 0, doc);
    print("Keystroke (wall clock) at the end of 1,000,000 chars, Problems panel open", typingTime(), "< closed + 1 ms");
    QVector<double> tagCase;
    for (int i = 0; i < 5; ++i)
        tagCase << timeMs([&] {
            // Upper and lower case take turns, starting with upper, so each round has tags to
            // change; the same command twice would find them done.
            f.commands().run(i % 2 ? Command::ToolsTagLowerCase : Command::ToolsTagUpperCase, 0, doc);
            QCoreApplication::processEvents();
        });
    print("Tag Case of the whole 1,000,000-char page, in the editor", median(tagCase), "< 200 ms");
    QVector<double> expand;
    // No editor takes part: this is the expanding alone. The $ numbers the items, from item1 to
    // item1000, all in one list.
    for (int i = 0; i < 10; ++i)
        expand << timeMs([&] { Abbreviation::expand(u"div>(header>ul>li.item$*1000>a)+footer", {}); });
    print("Expand an abbreviation of 1,000 items", median(expand), "-");
}

void benchFolding(const QString &html, const QTemporaryDir &)
{
    // The page's lines in sections of ten, inside a body: about 1,270 regions for Fold All.
    const QStringList lines = html.split(QLatin1Char('\n'));
    QString page = QStringLiteral("<html>\n<body>\n");
    // mid(i, 10) takes fewer lines at the end, so nothing is lost: 12,705 lines would give 1,270
    // full sections and one of 5.
    for (int i = 0; i < lines.size(); i += 10)
        page +=
            QStringLiteral("<section>\n") + lines.mid(i, 10).join(QLatin1Char('\n')) + QStringLiteral("\n</section>\n");
    page += QStringLiteral("</body>\n</html>\n");
    MainFrame f;
    f.resize(1200, 900);
    f.show();
    DocumentWindow *doc = f.documents().activeDocument();
    HtmlEditor &ed = *doc->editor();
    CodeFolding *folding = ed.extension<CodeFolding>();
    ed.loadText(page);
    // After "<body>", outside every fold, in both runs.
    const int at = ed.offsetOfLine(3) - 1;
    ed.setSelectionStart(at);
    ed.setFocus();
    settle();
    // Leaves the caret behind the 60 letters it types, so a later call has to allow for them.
    auto keystrokes = [&] {
        QVector<double> keys;
        for (int i = 0; i < 60; ++i)
            keys << cpuMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
        return median(keys);
    };
    const double plain = keystrokes();
    QVector<double> foldAll, unfoldAll;
    // Folding and unfolding alternate, so each Fold All starts from an open page and each Unfold
    // All from a folded one.
    for (int i = 0; i < 5; ++i) {
        foldAll << timeMs([&] {
            folding->foldAll();
            settle();
        });
        unfoldAll << timeMs([&] {
            folding->unfoldAll();
            settle();
        });
    }
    print("Fold All, 1,000,000 chars in 1,270 sections", median(foldAll), "<= 100 ms");
    print("Unfold All, the same", median(unfoldAll), "-");
    folding->foldAll();
    // The 60 letters of the first measurement start at 13, so this is 73, right behind them: both
    // runs type at the same place in the text.
    ed.setSelectionStart(at + 60);
    settle();
    std::printf("  (%d folds)\n", int(folding->folds().size()));
    print("Keystroke, 12,700 lines, no folds", plain, "-");
    print("Keystroke, 12,700 lines, every section folded", keystrokes(), "no more than without");
    folding->unfoldAll();
    ed.setSelectionStart(0);
    settle();
    // Folding ends switched on, as the markers looked for below need it.
    for (bool on : {false, true}) {
        folding->setEnabled(on);
        ed.setSelectionStart(0);
        settle();
        QVector<double> pages;
        for (int i = 0; i < 60; ++i)
            pages << cpuMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_PageDown);
                QCoreApplication::processEvents();
                // repaint() paints at once, where update() would only queue it, so the painting of
                // the page falls inside the timing.
                ed.widget()->repaint();
            });
        settle();
        print(on ? "Page Down, painted, folding on" : "Page Down, painted, folding off", median(pages), "< 16 ms");
    }
    // A screen's markers are looked for once the view rests.
    QVector<double> rest;
    for (int i = 0; i < 20; ++i)
        rest << cpuMs([&] {
            QTest::keyClick(ed.widget(), Qt::Key_PageUp);
            // The wait runs the event loop, so the view comes to rest and its timers can fire.
            // cpuMs counts processor time, so the idle part of the 80 ms is not in the figure.
            QTest::qWait(80);
        });
    print("Page Up, then the markers of the screen at rest", median(rest), "< 16 ms");

    // A hundred carets, one on each of a hundred lines in the middle of the page.
    MultiCarets *carets = ed.extension<MultiCarets>();
    ed.setSelectionStart(ed.offsetOfLine(6000));
    // The caret set above and 99 more make 100; the count printed next shows whether each was
    // added.
    for (int i = 0; i < 99; ++i)
        carets->addVertical(false);
    settle();
    std::printf("  (%d carets)\n", carets->count());
    // A letter typed and erased at every caret, thirty times.
    auto typeAndErase = [&](const char *typing, const char *erasing) {
        QVector<double> typed, erased;
        // Each letter is erased in the same round, so every round starts from the same text.
        for (int i = 0; i < 30; ++i) {
            typed << cpuMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
            erased << cpuMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_Backspace);
                QCoreApplication::processEvents();
            });
        }
        print(typing, median(typed), "<= 20 ms");
        print(erasing, median(erased), "<= 20 ms");
    };
    typeAndErase("Keystroke at 100 carets, 1,000,000 chars", "Backspace at 100 carets, the same");

    // A hundred carets at the end of a hundred start tags' names: each end tag's name follows.
    carets->clear();
    const int first = int(ed.text().indexOf(QStringLiteral("<section>"), ed.offsetOfLine(6000)));
    // These 8 characters are "<section" without the ">". End tags have a slash after the "<", so
    // the search for further occurrences passes them by.
    ed.select(first, first + 8);
    for (int i = 0; i < 99; ++i)
        carets->selectNextOccurrence();
    // Right turns each selection into a caret at its end, just behind the tag's name. Without it
    // the next letter would replace the selected text.
    QTest::keyClick(ed.widget(), Qt::Key_Right);
    settle();
    std::printf("  (%d carets in tag names)\n", carets->count());
    QTest::keyClick(ed.widget(), Qt::Key_A);
    // Prints 100 when the end tag for every caret was renamed. The letter is then erased, so the
    // timed rounds start from the plain names.
    std::printf("  (%d end tags followed)\n", int(ed.text().count(QStringLiteral("</sectiona>"))));
    QTest::keyClick(ed.widget(), Qt::Key_Backspace);
    typeAndErase("Keystroke renaming 100 tag pairs at 100 carets", "Backspace in those names, the same");
}

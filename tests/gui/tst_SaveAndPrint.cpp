/*
 * Tests saving, the save question on closing, the recent file menus, inserting a text file, and
 * printing, through the menu commands of a whole frame. A test queues answers in f.prompts,
 * triggers a command, and then compares the dialogs recorded in asked, the bytes on disk, and the
 * window's caption and changed state. Answers have to be queued before the trigger and in the
 * order in which the questions come. The printing test goes further: it prints to a PDF and
 * measures the rendered page with outside programs.
 */
#include "support/FileFixture.h"
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include "core/documents/DocumentFile.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/UserPaths.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/output/Printing.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>

#include <sys/stat.h>

class TestSaveAndPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveUntitledAsksForAName()
    {
        FileFixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "hello");
        const QString p = f.path("new.htm");
        f.prompts.answerFile(p);
        trigger(f.doc(), "mnuFileSave");
        const FileDialogSpec &spec = f.prompts.asked.first().file;
        QCOMPARE(spec.title, QStringLiteral("Save As"));
        QCOMPARE(spec.filter, QStringLiteral("HTML Files (*.htm)|*.htm|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        QCOMPARE(spec.fileName, QStringLiteral("Untitled"));
        QVERIFY(spec.confirmOverwrite);
        QVERIFY(spec.save);
        QCOMPARE(readAll(p), QByteArray("hello"));
        QCOMPARE(f.doc()->caption(), p.toUpper());
        QVERIFY(!f.dirty());
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), QStringList{p});

        // Save again writes at once to the exact path, not the upper-cased caption.
        QTest::keyClicks(f.doc()->editor()->widget(), "!");
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.prompts.asked.size(), 1);
        QCOMPARE(readAll(p), QByteArray("hello!"));
        QVERIFY(!QFile::exists(p.toUpper()));
    }

    void saveCancelledChangesNothing()
    {
        FileFixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "x");
        // No answer is queued, which here amounts to Cancel.
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.doc()->caption(), QStringLiteral("Untitled:1"));
        QVERIFY(f.dirty());
        QVERIFY(f.recentCaptions(f.frame.frameMenus()).isEmpty());
    }

    void saveAsProposesTheExactPath()
    {
        FileFixture f;
        const QString p = f.path("Mixed.htm");
        writeAll(p, "text");
        f.open(p);
        const QString q = f.path("copy.htm");
        f.prompts.answerFile(q);
        trigger(f.doc(), "mnuFileSaveas");
        QCOMPARE(f.prompts.asked.last().file.fileName, p);
        QCOMPARE(readAll(q), QByteArray("text"));
        QCOMPARE(f.doc()->caption(), q.toUpper());
        QCOMPARE(f.doc()->filePath(), q);
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{q, p}));
    }

    void failedSaveKeepsTheDocumentDirty()
    {
        FileFixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "x");
        // A folder of the chosen name makes the write fail without any change of permissions, so
        // the test does not depend on the user it runs as.
        QDir().mkpath(f.path("taken"));
        f.prompts.answerFile(f.path("taken"));
        trigger(f.doc(), "mnuFileSave");
        QVERIFY(f.dirty());
        QCOMPARE(f.doc()->caption(), QStringLiteral("Untitled:1"));
        const MessageSpec &m = f.prompts.asked.last().message;
        QCOMPARE(m.title, QStringLiteral("HTML Quendle! Error Saving File"));
        QVERIFY(m.text.startsWith("HTML Quendle! could not save the file\r\n[" + f.path("taken") + "]."));
    }

    void saveChangesQuestion()
    {
        FileFixture f;
        const QString p = f.path("q.htm");
        writeAll(p, "old");
        DocumentWindow *w = f.open(p);
        QTest::keyClicks(w->editor()->widget(), "new ");
        f.prompts.answerMessage(QMessageBox::Yes);
        trigger(w, "mnuFileClose");
        const MessageSpec &m = f.prompts.asked.last().message;
        QCOMPARE(m.text, "The text in [" + p.toUpper() + "]\r\nhas changed.  Do you want to save the changes?");
        // The caret of a freshly opened file is at the start, so typing "new " gives "new old".
        // The window left after closing is the frame's first blank document.
        QCOMPARE(readAll(p), QByteArray("new old"));
        QCOMPARE(f.frame.documents().windows().size(), 1);
    }

    void yesThenCancelledSaveAsKeepsTheDocument()
    {
        FileFixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "work");
        f.prompts.answerMessage(QMessageBox::Yes);
        // The queue answers the save question with Yes and the Save As dialog with nothing. Giving
        // up the name must stop the exit as a whole, since going on would lose the text.
        f.prompts.answerFile(std::nullopt);
        QVERIFY(!f.frame.close());
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.doc()->editor()->text(), QStringLiteral("work"));
        QVERIFY(f.dirty());
    }

    void yesWithAFailedWriteKeepsTheDocument()
    {
        FileFixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "work");
        QDir().mkpath(f.path("dir.htm"));
        f.prompts.answerMessage(QMessageBox::Yes);
        f.prompts.answerFile(f.path("dir.htm"));
        trigger(f.doc(), "mnuFileClose");
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("HTML Quendle! Error Saving File"));
    }

    void yesBeforeACancelledExitWritesButStaysChanged()
    {
        FileFixture f;
        const QString p = f.path("a.htm");
        writeAll(p, "a");
        DocumentWindow *a = f.open(p);
        QTest::keyClicks(a->editor()->widget(), "1");
        DocumentWindow *b = f.frame.documents().newDocument();
        QTest::keyClicks(b->editor()->widget(), "b");
        f.frame.documents().windows().first()->parentWidget()->close(); // the clean Untitled:1
        // Yes goes to a and Cancel to b, in the order in which they were opened. The file of a
        // then holds "1a", but as the exit did not happen its window stays open and marked as
        // changed.
        f.prompts.answerMessage(QMessageBox::Yes);
        f.prompts.answerMessage(QMessageBox::Cancel);
        QVERIFY(!f.frame.close());
        QCOMPARE(readAll(p), QByteArray("1a"));
        QCOMPARE(f.frame.documents().windows().size(), 2);
        QVERIFY(f.frame.documents().registry().isDirty(a->slot()));
    }

    void recentFileMenus()
    {
        FileFixture f;
        QStringList paths;
        for (const char *n : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"}) {
            paths << f.path(n);
            writeAll(paths.last(), n);
            f.open(paths.last());
        }
        // Four entries are kept, newest first, so 1.htm has dropped out after the fifth file.
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
        // Reopen the third from a document's menu: it moves to the top.
        DocumentWindow *w = f.doc();
        const int before = f.frame.documents().windows().size();
        // Index 1 is the first file entry, so 3 is 3.htm, which moves ahead of the others. It is
        // already open, yet the count shows that it gets another window.
        w->menus().recentFiles[3]->trigger();
        QCOMPARE(f.frame.documents().windows().size(), before + 1);
        QCOMPARE(f.doc()->caption(), paths[2].toUpper());
        QVERIFY(!f.dirty());
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{paths[2], paths[4], paths[3], paths[1]}));

        QFile::remove(paths[4]);
        // 5.htm is now second in the list and gone from disk. The failed opening shows a message
        // and changes neither the windows nor the order; the entry stays.
        w->menus().recentFiles[2]->trigger();
        QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("HTML Quendle! Error Opening File"));
        QCOMPARE(f.prompts.asked.last().message.text, "HTML Quendle! could not find the file\r\n[" + paths[4] + "].");
        f.frame.frameMenus().recentFiles[2]->trigger();
        QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("HTML Quendle! Error Opening File!"));
        QCOMPARE(f.frame.documents().windows().size(), before + 1);
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    }

    void recentEntriesShowAmpersands()
    {
        FileFixture f;
        const QString p = f.path("R&D.htm");
        writeAll(p, "x");
        f.open(p);
        // Qt reads a single & in a menu text as the mark of a shortcut key, so it is doubled for
        // show. The path opened on a click must be the real one, with one &.
        QCOMPARE(f.frame.frameMenus().recentFiles[1]->text(), QString(p).replace("&", "&&"));
        f.frame.frameMenus().recentFiles[1]->trigger();
        QCOMPARE(f.doc()->filePath(), p);
    }

    void insertTextFile()
    {
        FileFixture f;
        const QString p = f.path("part.txt");
        writeAll(p, "line 1\r\nline 2\r\n");
        f.doc()->editor()->setText("[old]");
        // Positions 1 to 4 cover "old" without its brackets, so the file's text replaces it
        // between them. The CR LF breaks of the file come in as plain line feeds.
        f.doc()->editor()->select(1, 4);
        f.prompts.answerFile(p);
        trigger(f.doc(), "mnuInsertText");
        QCOMPARE(f.doc()->editor()->text(), QStringLiteral("[line 1\nline 2\n]"));
        const FileDialogSpec &spec = f.prompts.asked.last().file;
        QCOMPARE(spec.title, QStringLiteral("Insert Text File"));
        QCOMPARE(spec.filterIndex, 2);
        QVERIFY(spec.fileName.isEmpty());

        f.prompts.answerFile(f.path("missing.txt"));
        trigger(f.doc(), "mnuInsertText");
        QCOMPARE(f.doc()->editor()->text(), QStringLiteral("[line 1\nline 2\n]"));
        const MessageSpec &m = f.prompts.asked.last().message;
        QCOMPARE(m.title, QStringLiteral("HTML Quendle! Error Opening File"));
        QCOMPARE(m.text, "The file [" + f.path("missing.txt")
                             + "]\r\ncould not be opened.\r\nProbable cause: Not a valid text file");
    }

    void nothingToPrint()
    {
        FileFixture f;
        int made = 0;
        // Counts how often a printer is asked for. An empty document has to be turned away before
        // that, so no printer is set up just to say there is nothing to print.
        f.frame.commands().setPrinterFactory([&made] {
            ++made;
            return std::make_unique<QPrinter>();
        });
        trigger(f.doc(), "mnuFilePrint");
        QCOMPARE(made, 0);
        QCOMPARE(f.prompts.asked.last().message.text, QStringLiteral("Nothing to Print!"));
        QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("HTML Quendle! Printing."));
    }

    void printsPagesWithOneInchMargins_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        // 0 lines stands for a single space, which unlike an empty text is printed, on one page.
        QTest::newRow("a space") << 0 << 1 << 1;
        QTest::newRow("short") << 5 << 1 << 1;
        // 300 lines on 4 to 8 pages allow for about 38 to 99 lines a page, so the test does not
        // hang on one exact font height.
        QTest::newRow("long") << 300 << 4 << 8;
    }
    void printsPagesWithOneInchMargins()
    {
        QFETCH(int, lines);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        FileFixture f;
        QString text = lines ? QString() : QStringLiteral(" ");
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("MMMM line %1 of the document\n").arg(i);
        f.doc()->editor()->setText(text);
        const QString pdf = f.path("out.pdf");
        f.frame.commands().setPrinterFactory([pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPageSize(QPageSize(QPageSize::Letter));
            // An unprintable border that must not move the text.
            p->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
            return p;
        });
        trigger(f.doc(), "mnuFilePrint");
        QVERIFY(QFile::exists(pdf));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // Takes what follows "Pages:" up to the end of that line. If the label is missing, toInt
        // gives 0 and the range below fails.
        const int pages = out.section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
        QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
        if (lines == 0)
            return;
        // Render page 1 at 72 dpi: one inch is 72 pixels.
        QProcess render;
        render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", pdf, f.path("page")});
        QVERIFY(render.waitForFinished());
        // pdftoppm pads the page number to the width of the last one: page-1 up to nine pages,
        // page-01 from ten on.
        QImage page(f.path("page-1.png"));
        if (page.isNull())
            page = QImage(f.path("page-01.png"));
        QVERIFY(!page.isNull());
        // Starts from the far edges and shrinks to the leftmost and topmost dark pixel. A blank
        // page leaves left at 612, the width of Letter, and fails the check. Pixels of 128 and
        // lighter, such as the soft edge of a letter, are passed over.
        int left = page.width(), top = page.height();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    top = qMin(top, y);
                }
        // If the printer's border of 18 points were added to the inch, the text would start at 90,
        // past the limit of 78. The slack takes in the space left of the first letter; the top has
        // more, for the space above the capitals.
        QVERIFY2(left >= 72 && left <= 78, qPrintable(QString::number(left)));
        QVERIFY2(top >= 72 && top <= 90, qPrintable(QString::number(top)));
    }
};

QTEST_MAIN(TestSaveAndPrint)
#include "tst_SaveAndPrint.moc"

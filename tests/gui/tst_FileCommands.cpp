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

namespace {

struct Fixture : FrameFixture {
    DocumentWindow *open(const QString &p)
    {
        prompts.answerFile(p);
        trigger(doc(), "mnuFileOpen");
        return doc();
    }
    QStringList recentCaptions(const BuiltMenus &menus)
    {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            if (menus.recentFiles[i]->isVisible())
                out << menus.recentFiles[i]->data().toString();
        return out;
    }
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textTheEncodingCannotHoldIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("saved"); // empty: the file is left as it was
        QTest::addColumn<QString>("panel");
        QTest::newRow("yes: UTF-8") << int(QMessageBox::Yes) << QByteArray("caf\xC3\xA9 \xD0\x96\r\n")
                                    << "UTF-8  CR LF";
        QTest::newRow("no: references") << int(QMessageBox::No) << QByteArray("caf\xE9 &#1046;\r\n")
                                        << "Windows-1252  CR LF";
        QTest::newRow("cancel: not saved") << int(QMessageBox::Cancel) << QByteArray() << "Windows-1252  CR LF";
        QTest::newRow("typed at the very start") << -1 << QByteArray() << "Windows-1252  CR LF";
    }
    void textTheEncodingCannotHoldIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        QFETCH(QString, panel);
        Fixture f;
        const QString p = f.path("old.htm");
        writeAll(p, "caf\xE9 \r\n");
        f.open(p);
        QCOMPARE(f.ed()->text(), QStringLiteral("café \n"));
        const bool atStart = answer < 0;
        f.ed()->select(atStart ? 0 : 5, atStart ? 0 : 5);
        f.ed()->setSelectedText(QStringLiteral("\u0416"));
        f.prompts.answerMessage(atStart ? QMessageBox::Cancel : QMessageBox::StandardButton(answer));
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.prompts.asked.size(), 2); // the file dialog, then the question
        QCOMPARE(f.prompts.asked.last().message.text, "[" + p
                                                          + "] is saved as Windows-1252, which cannot hold some of the "
                                                            "characters you typed (first at line 1, column "
                                                          + (atStart ? "1" : "6") + ").\n\nSave it as UTF-8 instead?");
        QCOMPARE(readAll(p), saved.isEmpty() ? QByteArray("caf\xE9 \r\n") : saved);
        QCOMPARE(f.dirty(), saved.isEmpty());
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(), panel);
        QCOMPARE(f.ed()->text(), atStart ? QStringLiteral("\u0416café \n") : QStringLiteral("café \u0416\n"));
    }

    void reopenWithAnotherEncoding()
    {
        Fixture f;
        QVERIFY(!f.doc()->menus().menu(QStringLiteral("mnuViewReopen"))->isEnabled()); // untitled: nothing to reopen
        const QString p = f.path("ru.htm");
        writeAll(p, "<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>\n"); // short, and still read as Russian
        f.open(p);
        QVERIFY(f.doc()->menus().menu(QStringLiteral("mnuViewReopen"))->isEnabled());
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(), QStringLiteral("Windows-1251  LF"));
        const int windows1252 = 3;
        const int windows1251 = 8;
        trigger(f.doc(), "mnuViewEncoding", windows1252);
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2</p>\n"));
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(), QStringLiteral("Windows-1252  LF"));
        QVERIFY(!f.dirty());
        // With unsaved changes it asks first; No keeps them.
        f.ed()->setSelectedText(QStringLiteral("x"));
        f.prompts.answerMessage(QMessageBox::No);
        trigger(f.doc(), "mnuViewEncoding", windows1251);
        QVERIFY(f.ed()->text().startsWith(QStringLiteral("x<p>")));
        QVERIFY(f.dirty());
        f.prompts.answerMessage(QMessageBox::Yes);
        trigger(f.doc(), "mnuViewEncoding", windows1251);
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>Привет</p>\n"));
        // Unchanged, it saves back the very bytes.
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), QByteArray("<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>\n"));
    }

    void openCancelledChangesNothing()
    {
        Fixture f;
        f.prompts.answerFile(std::nullopt);
        trigger(f.doc(), "mnuFileOpen");
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QVERIFY(!f.frame.frameMenus().recentFiles[0]->isVisible());
        const FileDialogSpec &spec = f.prompts.asked.first().file;
        QCOMPARE(spec.title, QStringLiteral("Open"));
        QCOMPARE(spec.filter,
                 QStringLiteral("HTML Files (*.htm, *.html)|*.htm*|Text File (*.txt)|*.txt|All File (*.*)|*.*"));
        QCOMPARE(spec.filterIndex, 1);
        QVERIFY(spec.mustExist);
        QVERIFY(spec.fileName.isEmpty());
    }

    void openShowsTheFileUnchangedAndRecordsIt()
    {
        Fixture f;
        const QString p = f.path("Page.htm");
        writeAll(p, "<p>one</p>\r\n<p>two</p>");
        DocumentWindow *w = f.open(p);
        QCOMPARE(f.frame.documents().windows().size(), 2);
        QCOMPARE(w->caption(), p.toUpper());
        QCOMPARE(w->editor()->text(), QStringLiteral("<p>one</p>\n<p>two</p>"));
        QVERIFY(!f.dirty());
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), QStringList{p});
        QCOMPARE(f.recentCaptions(w->menus()), QStringList{p});
        QVERIFY(w->menus().recentFiles[0]->isVisible());
        // The older window's menu is kept up to date too.
        QCOMPARE(f.recentCaptions(f.frame.documents().windows().first()->menus()), QStringList{p});

        DocumentWindow *again = f.open(p);
        QVERIFY(again != w);
        QCOMPARE(f.frame.documents().windows().size(), 3);
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), QStringList{p});
        // The next untitled document takes the lowest free slot.
        DocumentWindow *fresh = f.frame.documents().newDocument();
        QCOMPARE(fresh->caption(), QStringLiteral("Untitled:4"));
        // A window made later fills its entries when it loads.
        QCOMPARE(f.recentCaptions(fresh->menus()), QStringList{p});
    }

    void unchangedDocumentSavesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 CR LF with BOM") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\xC2\xA0x</p>\r\n\r\n");
        QTest::newRow("latin-1 LF") << QByteArray("caf\xE9\n\xA0\n");
        QTest::newRow("NUL and tabs") << QByteArray("a\0\tb\nc", 6);
        QTest::newRow("line separator char") << QByteArray("a\xE2\x80\xA8"
                                                           "b");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd\r\n");
        QTest::newRow("stray CR at the end") << QByteArray("a\r\nb\r");
        QTest::newRow("utf-16 read byte by byte") << QByteArray("\xFF\xFE<\0p\0>\0\n\0x\0\r\0\n\0", 16);
        QTest::newRow("binary") << QByteArray("\x7F"
                                              "ELF\0\0\n\r\x01\x02\n\x0D\x0A\xFF",
                                              15);
    }

    void binaryFilesAreNamedInTheStatusBar()
    {
        Fixture f;
        const QString p = f.path("tool.bin");
        writeAll(p, QByteArray("\x7F"
                               "ELF\0\0\x01\xFF\xFE",
                               9));
        f.open(p);
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("Binary file"));
        trigger(f.doc(), "mnuFileNew");
        QCOMPARE(f.frame.statusBar()->currentMessage(), QString());
    }

    void editedDocumentsKeepTheLineBreakRule()
    {
        Fixture f;
        const QString p = f.path("edited.htm");
        writeAll(p, "a\r\nb\nc");
        f.open(p);
        f.ed()->setText(f.ed()->text() + "\nd");
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), QByteArray("a\r\nb\r\nc\r\nd"));
        // Saved: the new bytes are the baseline, so a second save writes them again unchanged.
        writeAll(p, "other");
        f.prompts.answerMessage(QMessageBox::Yes); // overwrite what another program wrote
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), QByteArray("a\r\nb\r\nc\r\nd"));
    }
    void unchangedDocumentSavesByteForByte()
    {
        QFETCH(QByteArray, bytes);
        Fixture f;
        const QString p = f.path("exact.htm");
        writeAll(p, bytes);
        f.open(p);
        QVERIFY(!f.dirty());
        writeAll(p, "something else");
        f.prompts.answerMessage(QMessageBox::Yes); // overwrite what another program wrote
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), bytes);
    }

    void unreadableFileMakesNoWindow()
    {
        Fixture f;
        QDir().mkpath(f.path("folder.htm"));
        f.open(f.path("folder.htm"));
        f.open(f.path("missing.htm"));
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.prompts.asked.size(), 4);
        const MessageSpec &m = f.prompts.asked.at(1).message;
        QCOMPARE(m.title, QStringLiteral("HTML Quendle! Error Opening File"));
        QVERIFY(m.text.startsWith("An error ocured while opening the file\r\n[" + f.path("folder.htm") + "].\r\n"));
        QCOMPARE(m.icon, QMessageBox::Warning);
        QVERIFY(f.recentCaptions(f.frame.frameMenus()).isEmpty());
    }

    void specialFilesAreRefusedAndTheFrameStaysUsable()
    {
        Fixture f;
        const QString pipe = f.path("pipe.htm");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Opening the pipe for reading would block until a writer came: the test would hang here.
        f.open(pipe);
        f.open("/dev/zero");
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.prompts.asked.at(1).message.text,
                 "An error ocured while opening the file\r\n[" + pipe + "].\r\n[" + pipe + "] is not a regular file.");
        QVERIFY(f.prompts.asked.at(3).message.text.endsWith("[/dev/zero] is not a regular file."));
    }

    void hugeFilesAskFirst()
    {
        Fixture f;
        const QString big = f.path("huge.htm");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(DocumentFile::LargeFileBytes + 1024 * 1024)); // sparse: costs no disk
        }
        f.prompts.answerMessage(QMessageBox::No);
        f.open(big);
        QCOMPARE(f.frame.documents().windows().size(), 1);
        const MessageSpec &asked = f.prompts.asked.at(1).message;
        QCOMPARE(asked.title, QStringLiteral("HTML Quendle!"));
        QCOMPARE(asked.text, "[" + big + "] is 65 MB. Opening it may take a while and much memory.\n\nOpen it anyway?");
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(f.recentCaptions(f.frame.frameMenus()).isEmpty());
    }

    void dialogsStartWhereTheUserWorks()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.path("site")));
        writeAll(f.path("site/index.htm"), "x");
        // Nothing open and nothing used yet: the home folder, never the program's own.
        trigger(f.doc(), "mnuFileOpen");
        QCOMPARE(f.prompts.asked.last().file.directory, UserPaths::home());
        // An opened file's folder, for the next Open and for Save As.
        f.open(f.path("site/index.htm"));
        trigger(f.doc(), "mnuFileOpen");
        QCOMPARE(f.prompts.asked.last().file.directory, f.path("site"));
        trigger(f.doc(), "mnuFileSaveas");
        QCOMPARE(f.prompts.asked.last().file.directory, f.path("site"));
        // An untitled document: the folder last used, remembered in the settings.
        trigger(f.doc(), "mnuFileNew");
        trigger(f.doc(), "mnuFileSaveas");
        QCOMPARE(f.prompts.asked.last().file.directory, f.path("site"));
        QCOMPARE(f.settings.store().fetchSetting(SettingKeys::Options, SettingKeys::LastFolder), f.path("site"));
    }

    void saveUntitledAsksForAName()
    {
        Fixture f;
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
        Fixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "x");
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.doc()->caption(), QStringLiteral("Untitled:1"));
        QVERIFY(f.dirty());
        QVERIFY(f.recentCaptions(f.frame.frameMenus()).isEmpty());
    }

    void saveAsProposesTheExactPath()
    {
        Fixture f;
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
        Fixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "x");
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
        Fixture f;
        const QString p = f.path("q.htm");
        writeAll(p, "old");
        DocumentWindow *w = f.open(p);
        QTest::keyClicks(w->editor()->widget(), "new ");
        f.prompts.answerMessage(QMessageBox::Yes);
        trigger(w, "mnuFileClose");
        const MessageSpec &m = f.prompts.asked.last().message;
        QCOMPARE(m.text, "The text in [" + p.toUpper() + "]\r\nhas changed.  Do you want to save the changes?");
        QCOMPARE(readAll(p), QByteArray("new old"));
        QCOMPARE(f.frame.documents().windows().size(), 1);
    }

    void yesThenCancelledSaveAsKeepsTheDocument()
    {
        Fixture f;
        QTest::keyClicks(f.doc()->editor()->widget(), "work");
        f.prompts.answerMessage(QMessageBox::Yes);
        f.prompts.answerFile(std::nullopt);
        QVERIFY(!f.frame.close());
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.doc()->editor()->text(), QStringLiteral("work"));
        QVERIFY(f.dirty());
    }

    void yesWithAFailedWriteKeepsTheDocument()
    {
        Fixture f;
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
        Fixture f;
        const QString p = f.path("a.htm");
        writeAll(p, "a");
        DocumentWindow *a = f.open(p);
        QTest::keyClicks(a->editor()->widget(), "1");
        DocumentWindow *b = f.frame.documents().newDocument();
        QTest::keyClicks(b->editor()->widget(), "b");
        f.frame.documents().windows().first()->parentWidget()->close(); // the clean Untitled:1
        f.prompts.answerMessage(QMessageBox::Yes);
        f.prompts.answerMessage(QMessageBox::Cancel);
        QVERIFY(!f.frame.close());
        QCOMPARE(readAll(p), QByteArray("1a"));
        QCOMPARE(f.frame.documents().windows().size(), 2);
        QVERIFY(f.frame.documents().registry().isDirty(a->slot()));
    }

    void recentFileMenus()
    {
        Fixture f;
        QStringList paths;
        for (const char *n : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm"}) {
            paths << f.path(n);
            writeAll(paths.last(), n);
            f.open(paths.last());
        }
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
        // Reopen the third from a document's menu: it moves to the top.
        DocumentWindow *w = f.doc();
        const int before = f.frame.documents().windows().size();
        w->menus().recentFiles[3]->trigger();
        QCOMPARE(f.frame.documents().windows().size(), before + 1);
        QCOMPARE(f.doc()->caption(), paths[2].toUpper());
        QVERIFY(!f.dirty());
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), (QStringList{paths[2], paths[4], paths[3], paths[1]}));

        QFile::remove(paths[4]);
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
        Fixture f;
        const QString p = f.path("R&D.htm");
        writeAll(p, "x");
        f.open(p);
        QCOMPARE(f.frame.frameMenus().recentFiles[1]->text(), QString(p).replace("&", "&&"));
        f.frame.frameMenus().recentFiles[1]->trigger();
        QCOMPARE(f.doc()->filePath(), p);
    }

    void insertTextFile()
    {
        Fixture f;
        const QString p = f.path("part.txt");
        writeAll(p, "line 1\r\nline 2\r\n");
        f.doc()->editor()->setText("[old]");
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
        Fixture f;
        int made = 0;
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
        QTest::newRow("a space") << 0 << 1 << 1;
        QTest::newRow("short") << 5 << 1 << 1;
        QTest::newRow("long") << 300 << 4 << 8;
    }
    void printsPagesWithOneInchMargins()
    {
        QFETCH(int, lines);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        Fixture f;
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
        const int pages = out.section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
        QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
        if (lines == 0)
            return;
        // Render page 1 at 72 dpi: one inch is 72 pixels.
        QProcess render;
        render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", pdf, f.path("page")});
        QVERIFY(render.waitForFinished());
        QImage page(f.path("page-1.png"));
        if (page.isNull())
            page = QImage(f.path("page-01.png"));
        QVERIFY(!page.isNull());
        int left = page.width(), top = page.height();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    top = qMin(top, y);
                }
        QVERIFY2(left >= 72 && left <= 78, qPrintable(QString::number(left)));
        QVERIFY2(top >= 72 && top <= 90, qPrintable(QString::number(top)));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_FileCommands.moc"

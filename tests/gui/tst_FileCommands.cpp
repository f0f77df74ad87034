/*
 * Runs the file commands of the menus on real files and checks the bytes on disk, the windows, the
 * recent lists and the status bar. Dialogs are answered by script: a test queues an answer in
 * f.prompts before it triggers the command, and later reads from prompts.asked what was asked.
 * That list holds file dialogs and messages in one order, so after a first f.open() the dialog is
 * entry 0 and a message about the file entry 1. Results are read back with readAll(), since the
 * editor's text would hide differences in encoding and line breaks.
 */
#include "support/FileFixture.h"
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include "core/documents/DocumentFile.h"
#include "core/filetype/FileType.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/UserPaths.h"
#include "gui/assist/ColorSwatches.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/assist/TagAutoClose.h"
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

// Each test has its own FileFixture, whose frame starts with one untitled window. The window
// counts below include it.
class TestFileCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textTheEncodingCannotHoldIsAskedAbout_data()
    {
        // An answer below 0 is no button: it marks the row that types at offset 0 and then
        // cancels.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("saved"); // empty: the file is left as it was
        QTest::addColumn<QString>("panel");
        // The typed letter is U+0416, in UTF-8 the bytes D0 96. Windows-1252 has no place for it,
        // so No writes a reference with the decimal number, 4 * 256 + 22 = 1046.
        QTest::newRow("yes: UTF-8") << int(QMessageBox::Yes) << QByteArray("caf\xC3\xA9 \xD0\x96\r\n")
                                    << "HTML  UTF-8  CR LF";
        QTest::newRow("no: references") << int(QMessageBox::No) << QByteArray("caf\xE9 &#1046;\r\n")
                                        << "HTML  Windows-1252  CR LF";
        QTest::newRow("cancel: not saved") << int(QMessageBox::Cancel) << QByteArray() << "HTML  Windows-1252  CR LF";
        QTest::newRow("typed at the very start") << -1 << QByteArray() << "HTML  Windows-1252  CR LF";
    }
    void textTheEncodingCannotHoldIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, saved);
        QFETCH(QString, panel);
        FileFixture f;
        const QString p = f.path("old.htm");
        writeAll(p, "caf\xE9 \r\n");
        f.open(p);
        QCOMPARE(f.ed()->text(), QStringLiteral("café \n"));
        const bool atStart = answer < 0;
        // The editor holds four letters, a space and the break, so offset 5 is just before the
        // break and the letter lands in column 6, which the message has to name.
        f.ed()->select(atStart ? 0 : 5, atStart ? 0 : 5);
        f.ed()->setSelectedText(QStringLiteral("\u0416"));
        f.prompts.answerMessage(atStart ? QMessageBox::Cancel : QMessageBox::StandardButton(answer));
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.prompts.asked.size(), 2); // the file dialog, then the question
        QCOMPARE(f.prompts.asked.last().message.text, "[" + p
                                                          + "] is saved as Windows-1252, which cannot hold some of the "
                                                            "characters you typed (first at line 1, column "
                                                          + (atStart ? "1" : "6") + ").\n\nSave it as UTF-8 instead?");
        // When the save is cancelled the file keeps its bytes and the document stays dirty; both
        // other answers save and clear that state.
        QCOMPARE(readAll(p), saved.isEmpty() ? QByteArray("caf\xE9 \r\n") : saved);
        QCOMPARE(f.dirty(), saved.isEmpty());
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(), panel);
        // The editor keeps the letter whatever the answer: references go into the file only.
        QCOMPARE(f.ed()->text(), atStart ? QStringLiteral("\u0416café \n") : QStringLiteral("café \u0416\n"));
    }

    // A file opens in its language; the status bar and View > File Type say which,
    // and only the aids of that language work.
    void fileTypesDecideTheAids()
    {
        using T = FileType::Type;
        FileFixture f;
        const auto panel = [&f] { return f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(); };
        const auto aids = [&f] {
            HtmlEditor *ed = f.ed();
            return QList<bool>{
                ed->extension<TagAutoClose>()->isEnabled(), ed->extension<CompletionAssist>()->isEnabled(),
                ed->extension<SpellingMarks>()->isEnabled(), ed->extension<ColorSwatches>()->isEnabled()};
        };
        QCOMPARE(f.doc()->fileType(), T::Html); // a new document
        // The menu entries are indexed by the values of FileType::Type, so the enum and the menu
        // have to stay in step.
        QVERIFY(f.doc()->isChecked("mnuViewFileTypeIndex", int(T::Html)));
        // Taken while the type is HTML and used as the yardstick below, so the test does not
        // depend on which aids are on by default.
        const QList<bool> html = aids();

        const QString css = f.path("basic.css");
        writeAll(css, "div.relbar { color: #3C6E9F; }\n");
        f.open(css);
        QCOMPARE(f.doc()->fileType(), T::Css);
        QCOMPARE(panel(), QStringLiteral("CSS  UTF-8  LF"));
        QVERIFY(f.doc()->isChecked("mnuViewFileTypeIndex", int(T::Css)));
        QVERIFY(!f.doc()->isChecked("mnuViewFileTypeIndex", int(T::Html)));
        QCOMPARE(aids(), (QList<bool>{false, true, html[2], html[3]}));

        const QString js = f.path("api.js");
        writeAll(js, "");
        f.open(js);
        QCOMPARE(f.doc()->fileType(), T::JavaScript);
        f.ed()->setFocus();
        // In HTML a less-than sign followed by a letter would begin a tag. Here it is a
        // comparison, so no completion list may open and nothing may be added to the typed text.
        QTest::keyClicks(f.ed()->widget(), QStringLiteral("if (a <d) {}"));
        QVERIFY(!f.ed()->extension<CompletionAssist>()->isOpen());
        QCOMPARE(f.ed()->text(), QStringLiteral("if (a <d) {}"));

        // Chosen by hand: at once, for this document only.
        trigger(f.doc(), "mnuViewFileTypeIndex", int(T::PlainText));
        QCOMPARE(f.doc()->fileType(), T::PlainText);
        QVERIFY(panel().startsWith(QStringLiteral("Plain Text  ")));
        trigger(f.doc(), "mnuViewFileTypeIndex", int(T::Html));
        QCOMPARE(aids(), html);
        // The end tag added to the typed start tag shows that the aid works again, and not only
        // that it reports being enabled.
        f.ed()->setText(QString());
        QTest::keyClicks(f.ed()->widget(), QStringLiteral("<b>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<b></b>"));

        // Saved under another kind of name, it is edited as that kind.
        f.prompts.answerFile(f.path("notes.txt"));
        trigger(f.doc(), "mnuFileSaveas");
        QCOMPARE(f.doc()->fileType(), T::PlainText);
    }

    void reopenWithAnotherEncoding()
    {
        FileFixture f;
        QVERIFY(!f.doc()->menus().menu(QStringLiteral("mnuViewReopen"))->isEnabled()); // untitled: nothing to reopen
        const QString p = f.path("ru.htm");
        // Six letters in Windows-1251. The same bytes are letters in Windows-1252 as well, so no
        // decoding error tells which is meant and the encoding has to be guessed.
        writeAll(p, "<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>\n"); // short, and still read as Russian
        f.open(p);
        QVERIFY(f.doc()->menus().menu(QStringLiteral("mnuViewReopen"))->isEnabled());
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(),
                 QStringLiteral("HTML  Windows-1251  LF"));
        // Positions in the mnuViewEncoding menu. They are fixed numbers, so an entry added ahead
        // of them changes them.
        const int windows1252 = 3;
        const int windows1251 = 8;
        trigger(f.doc(), "mnuViewEncoding", windows1252);
        // Windows-1252 agrees with Latin-1 from A0 up, so each byte becomes the code point of the
        // same number.
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2</p>\n"));
        QCOMPARE(f.frame.statusBar()->findChild<QLabel *>("panelEncoding")->text(),
                 QStringLiteral("HTML  Windows-1252  LF"));
        QVERIFY(!f.dirty());
        // With unsaved changes it asks first; No keeps them.
        f.ed()->setSelectedText(QStringLiteral("x"));
        f.prompts.answerMessage(QMessageBox::No);
        trigger(f.doc(), "mnuViewEncoding", windows1251);
        QVERIFY(f.ed()->text().startsWith(QStringLiteral("x<p>")));
        QVERIFY(f.dirty());
        // Yes reads the file again and drops the x, so the save below starts from an unchanged
        // document.
        f.prompts.answerMessage(QMessageBox::Yes);
        trigger(f.doc(), "mnuViewEncoding", windows1251);
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>Привет</p>\n"));
        // Unchanged, it saves back the very bytes.
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), QByteArray("<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>\n"));
    }

    void openCancelledChangesNothing()
    {
        FileFixture f;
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
        FileFixture f;
        const QString p = f.path("Page.htm");
        writeAll(p, "<p>one</p>\r\n<p>two</p>");
        DocumentWindow *w = f.open(p);
        QCOMPARE(f.frame.documents().windows().size(), 2);
        // The caption shows the path in capitals, while the recent lists keep it as it was given.
        QCOMPARE(w->caption(), p.toUpper());
        QCOMPARE(w->editor()->text(), QStringLiteral("<p>one</p>\n<p>two</p>"));
        QVERIFY(!f.dirty());
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), QStringList{p});
        QCOMPARE(f.recentCaptions(w->menus()), QStringList{p});
        QVERIFY(w->menus().recentFiles[0]->isVisible());
        // The older window's menu is kept up to date too.
        QCOMPARE(f.recentCaptions(f.frame.documents().windows().first()->menus()), QStringList{p});

        // A file that is already open gets another window, but its path stays in the recent list
        // only once.
        DocumentWindow *again = f.open(p);
        QVERIFY(again != w);
        QCOMPARE(f.frame.documents().windows().size(), 3);
        QCOMPARE(f.recentCaptions(f.frame.frameMenus()), QStringList{p});
        // The next untitled document takes the lowest free slot.
        DocumentWindow *fresh = f.frame.documents().newDocument();
        // Three windows are open, and those that show a file hold a slot too, so 4 is the first
        // free number.
        QCOMPARE(fresh->caption(), QStringLiteral("Untitled:4"));
        // A window made later fills its entries when it loads.
        QCOMPARE(f.recentCaptions(fresh->menus()), QStringList{p});
    }

    // The rows hold bytes that a trip through the editor's text could change. Qt's plain text
    // turns a no-break space into a space and the line separator U+2028 into a newline, and the
    // mixed row has CR LF, LF and a lone CR. The slot that uses the rows is further down; Qt Test
    // pairs the two by name.
    void unchangedDocumentSavesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 CR LF with BOM") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\xC2\xA0x</p>\r\n\r\n");
        QTest::newRow("latin-1 LF") << QByteArray("caf\xE9\n\xA0\n");
        // The length is given because a QByteArray made from a bare literal ends at the first NUL,
        // here after the a.
        QTest::newRow("NUL and tabs") << QByteArray("a\0\tb\nc", 6);
        // Two literals, because b is a hex digit and would be read as part of the escape before
        // it. The binary row is split before its E for the same reason.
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
        FileFixture f;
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
        FileFixture f;
        const QString p = f.path("edited.htm");
        // The file mixes CR LF and LF. Unchanged, it would be saved with both; once edited, each
        // break is written as CR LF, the added one too.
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
        FileFixture f;
        const QString p = f.path("exact.htm");
        writeAll(p, bytes);
        f.open(p);
        QVERIFY(!f.dirty());
        // Puts other bytes in the file, so a save that skips writing because the document is
        // unchanged cannot pass.
        writeAll(p, "something else");
        f.prompts.answerMessage(QMessageBox::Yes); // overwrite what another program wrote
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(p), bytes);
    }

    void unreadableFileMakesNoWindow()
    {
        FileFixture f;
        QDir().mkpath(f.path("folder.htm"));
        f.open(f.path("folder.htm"));
        f.open(f.path("missing.htm"));
        QCOMPARE(f.frame.documents().windows().size(), 1);
        // Two opens with a file dialog and an error each: entries 0 and 2 are the dialogs, 1 and 3
        // the errors.
        QCOMPARE(f.prompts.asked.size(), 4);
        const MessageSpec &m = f.prompts.asked.at(1).message;
        QCOMPARE(m.title, QStringLiteral("HTML Quendle! Error Opening File"));
        QVERIFY(m.text.startsWith("An error ocured while opening the file\r\n[" + f.path("folder.htm") + "].\r\n"));
        QCOMPARE(m.icon, QMessageBox::Warning);
        QVERIFY(f.recentCaptions(f.frame.frameMenus()).isEmpty());
    }

    void specialFilesAreRefusedAndTheFrameStaysUsable()
    {
        FileFixture f;
        const QString pipe = f.path("pipe.htm");
        // A pipe has a path like any file, so only a look at its kind can tell it apart.
        // encodeName() gives the path in the bytes the system call takes.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Opening the pipe for reading would block until a writer came: the test would hang here.
        f.open(pipe);
        // This device never ends, so reading it to the end would go on until memory ran out.
        f.open("/dev/zero");
        QCOMPARE(f.frame.documents().windows().size(), 1);
        QCOMPARE(f.prompts.asked.at(1).message.text,
                 "An error ocured while opening the file\r\n[" + pipe + "].\r\n[" + pipe + "] is not a regular file.");
        QVERIFY(f.prompts.asked.at(3).message.text.endsWith("[/dev/zero] is not a regular file."));
    }

    void hugeFilesAskFirst()
    {
        FileFixture f;
        const QString big = f.path("huge.htm");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One MiB over the limit. The message below names 65 MB, which ties the test to a
            // limit of 64: if LargeFileBytes changes, that text has to change with it.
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
        FileFixture f;
        QVERIFY(QDir().mkpath(f.path("site")));
        writeAll(f.path("site/index.htm"), "x");
        // Nothing open and nothing used yet: the home folder, never the program's own.
        trigger(f.doc(), "mnuFileOpen");
        // The dialog just asked for is the last entry, so those left by earlier commands need no
        // counting.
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
        // The new document has no path of its own, so this folder has to come from the file opened
        // earlier.
        QCOMPARE(f.prompts.asked.last().file.directory, f.path("site"));
        QCOMPARE(f.settings.store().fetchSetting(SettingKeys::Options, SettingKeys::LastFolder), f.path("site"));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_FileCommands.moc"

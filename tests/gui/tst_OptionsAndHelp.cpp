/*
 * Runs the font command, the Edit menu, the edit toolbar, the tips, the About box and the help
 * viewer against a live frame, and checks files named at startup. Most tests use Fixture, whose
 * doc() and ed() follow the active document, so they mean another window after New or a switch.
 * Modal dialogs would hold up the test, so an answer or a callback is set before the command that
 * opens one. Clipboard commands finish after the trigger returns, which is why their results are
 * polled with the QTRY macros.
 */
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include "core/help/Tips.h"
#include "core/settings/SettingKeys.h"
#include "core/shell/MenuTables.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/find/FindDialog.h"
#include "gui/help/HelpDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

using namespace SettingKeys;

namespace {

// Adds two lookups to the shared fixture. Both search at the moment of the call, so edit() gives
// the item of whichever document is active then.
struct Fixture : FrameFixture {
    QAction *edit(int i) { return doc()->menus().action("mnuEditIndex", i); }
    QAction *tool(const char *key)
    {
        // Toolbar buttons are found by object name, not by their visible text. An unknown key
        // gives a null pointer, which the callers use without a check, so keys must match exactly.
        for (QAction *a : frame.toolEdit()->actions())
            if (a->objectName() == QLatin1String(key))
                return a;
        return nullptr;
    }
};

} // namespace

class TestOptionsAndHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A chosen font goes to the active window, to the store and to windows opened later, but not
    // to other windows already open.
    void screenFontAppliesStoresAndCarriesOver()
    {
        Fixture f;
        DocumentWindow *a = f.doc();
        a->editor()->setText("some text");
        a->editor()->select(2, 6);
        // newDocument() also makes the new window active, so doc() on the next line returns it,
        // and the first window has to be activated again before the command.
        const QFont before = f.frame.documents().newDocument()->editor()->font(); // B, opened before the change
        DocumentWindow *b = f.doc();
        f.frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSizeF(12);
        chosen.setBold(true);
        // Queued before the trigger, because the command asks for the font while it runs.
        f.prompts.answerFont(chosen);
        trigger(a, "mnuOptionsFont", 0);
        QCOMPARE(a->editor()->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(a->editor()->font().pointSizeF(), 12.0);
        QVERIFY(a->editor()->font().bold());
        // The text had characters 2 to 6 selected; applying a font puts the caret at the start
        // with nothing selected.
        QCOMPARE(a->editor()->selectionStart(), 0);
        QCOMPARE(a->editor()->selectionLength(), 0);
        QCOMPARE(f.settings.store().fetchSetting(ScreenFont, FontName), QStringLiteral("DejaVu Serif"));
        // The size is stored as plain text without a decimal part, and the flags below as the
        // words True and False.
        QCOMPARE(f.settings.store().fetchSetting(ScreenFont, FontSize), QStringLiteral("12"));
        QCOMPARE(f.settings.store().fetchSetting(ScreenFont, Bold), QStringLiteral("True"));
        QCOMPARE(f.settings.store().fetchSetting(ScreenFont, Italic), QStringLiteral("False"));
        QCOMPARE(b->editor()->font(), before);
        // Opened after the change, so its font can only come from what was stored.
        const QFont fresh = f.frame.documents().newDocument()->editor()->font();
        QCOMPARE(fresh.family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(fresh.bold());

        // The dialog opens with the editor's face and size, and bold as it last returned.
        f.prompts.answerFont(std::nullopt);
        trigger(f.doc(), "mnuOptionsFont", 0);
        QCOMPARE(f.prompts.asked.last().kind, QStringLiteral("font"));
    }

    void screenFontCancelChangesNothing()
    {
        // No answer is queued, and a prompt without one counts as cancelled.
        Fixture f;
        f.ed()->setText("abc");
        f.ed()->select(1, 2);
        const QFont before = f.ed()->font();
        trigger(f.doc(), "mnuOptionsFont", 0);
        QCOMPARE(f.ed()->font(), before);
        // select() takes a start and an end, not a length: 1 to 2 in "abc" is "b".
        QCOMPARE(f.ed()->selectedText(), QStringLiteral("b"));
        // Cancelling must not even write the current font to the store, so the whole section stays
        // empty.
        QVERIFY(f.settings.store().fetchSection(ScreenFont).isEmpty());
    }

    void editMenuEnabling_data()
    {
        // The four rows cover each mix of selection and clipboard text, the two things that the
        // Edit items depend on.
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("nothing") << false << "";
        QTest::newRow("selection only") << true << "";
        QTest::newRow("clipboard only") << false << "x";
        QTest::newRow("both") << true << "x";
    }
    void editMenuEnabling()
    {
        QFETCH(bool, selection);
        QFETCH(QString, clipboard);
        Fixture f;
        QGuiApplication::clipboard()->setText(clipboard);
        f.ed()->setText("hello");
        if (selection)
            f.ed()->select(0, 2);
        for (int i : {0, 2, 3, 4, 5})
            f.edit(i)->setEnabled(!f.edit(i)->isEnabled()); // stale states must be recomputed
        // Emitting the signal directly runs the same update as opening the menu, without a popup
        // that would have to be closed again.
        Q_EMIT f.doc()->menus().menu("mnuEdit")->aboutToShow();
        // Undo is expected to be enabled in every row. Items 2, 3 and 5 follow the selection, and
        // item 4 follows the clipboard.
        QVERIFY(f.edit(0)->isEnabled());
        QCOMPARE(f.edit(2)->isEnabled(), selection);
        QCOMPARE(f.edit(3)->isEnabled(), selection);
        QCOMPARE(f.edit(5)->isEnabled(), selection);
        QCOMPARE(f.edit(4)->isEnabled(), !clipboard.isEmpty());
        QCOMPARE(f.edit(0)->text(), QStringLiteral("&Undo\tCtrl+Z"));
        QCOMPARE(f.edit(5)->text(), QStringLiteral("&Delete\tDel"));
        // The key name after the tab is only label text. The action has no shortcut of its own, so
        // the key press stays with the editor.
        QVERIFY(f.edit(2)->shortcut().isEmpty());
    }

    // Item 5 deletes "one " and leaves "keep" on the clipboard; item 2 then cuts "tw", which
    // replaces it and leaves "o". Item 0 brings "two" back, and item 7 selects all of it.
    void deleteLeavesTheClipboardCutFillsIt()
    {
        Fixture f;
        QGuiApplication::clipboard()->setText("keep");
        f.ed()->setText("one two");
        f.ed()->select(0, 4);
        trigger(f.doc(), "mnuEditIndex", 5);
        QCOMPARE(f.ed()->text(), QStringLiteral("two"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
        f.ed()->select(0, 2);
        trigger(f.doc(), "mnuEditIndex", 2);
        QTRY_COMPARE(f.ed()->text(), QStringLiteral("o")); // the keystroke runs after the command
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("tw"));
        trigger(f.doc(), "mnuEditIndex", 0);
        QTRY_COMPARE(f.ed()->text(), QStringLiteral("two"));
        trigger(f.doc(), "mnuEditIndex", 7);
        QTRY_COMPARE(f.ed()->selectedText(), QStringLiteral("two"));
    }

    // One long run in which the steps build on each other: the text left by one button is the
    // starting point for the next, so their order matters.
    void editToolbar()
    {
        Fixture f;
        QStringList tips;
        // Separators are written as "|", so the list pins the grouping of the buttons as well as
        // their order.
        for (QAction *a : f.frame.toolEdit()->actions())
            tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
        QCOMPARE(tips, (QStringList{"Start A New File", "Open An Existing File", "Save The Current Document", "|",
                                    "Print The Current Document", "|", "Cut", "Copy", "Paste", "Undo", "|",
                                    "Find/Change Text In The Current Document", "Insert A Color Code",
                                    "HTML Quendle! Tips", "|", "Open The Help File"}));

        f.tool("New")->trigger();
        QCOMPARE(f.doc()->caption(), QStringLiteral("Untitled:2"));
        // After a button is used, the focus must be back in the editor so that typing can go on.
        QCOMPARE(f.frame.focusWidget(), f.ed()->widget());

        f.ed()->setText("copy me");
        f.ed()->select(0, 4);
        f.tool("Copy")->trigger();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy"));
        // Position 7 is the end of "copy me", so pasting "copy" gives "copy mecopy".
        f.ed()->setSelectionStart(7);
        f.tool("Paste")->trigger();
        QTRY_COMPARE(f.ed()->text(), QStringLiteral("copy mecopy"));
        f.tool("Undo")->trigger();
        QTRY_COMPARE(f.ed()->text(), QStringLiteral("copy me"));
        // Characters 0 to 5 are "copy " with its space, so cutting them leaves "me".
        f.ed()->select(0, 5);
        f.tool("Cut")->trigger();
        QTRY_COMPARE(f.ed()->text(), QStringLiteral("me"));

        // A cancelled Save leaves the focus where it was.
        f.ed()->widget()->clearFocus();
        // No file answer is queued, so the Save As prompt is cancelled. The focus was cleared just
        // before, to show that only a finished save gives it back.
        f.tool("Save")->trigger();
        QCOMPARE(f.prompts.asked.last().file.title, QStringLiteral("Save As"));
        QVERIFY(f.frame.focusWidget() != f.ed()->widget());

        QTemporaryDir dir;
        f.prompts.answerFile(dir.filePath("saved.htm"));
        f.tool("Save")->trigger();
        // The caption is the full path in capitals.
        QCOMPARE(f.doc()->caption(), dir.filePath("saved.htm").toUpper());
        QCOMPARE(f.frame.focusWidget(), f.ed()->widget());

        for (auto [key, title] : {std::pair{"Find", "HTML Quendle! Find/Change."},
                                  {"Color", "HTML Quendle! Color Codes."},
                                  {"Tips", "HtmlQuendle! Tips."}}) {
            QString seen;
            // The callback is set first because the trigger does not return while the modal dialog
            // is open. It notes the title for the check that follows.
            onNextModal<QDialog>([&seen](QDialog *d) { seen = d->windowTitle(); });
            f.tool(key)->trigger();
            QCOMPARE(seen, QString::fromLatin1(title));
        }
        f.prompts.answerFile(std::nullopt);
        f.tool("Open")->trigger();
        QCOMPARE(f.prompts.asked.last().file.title, QStringLiteral("Open"));

        const QString pdf = dir.filePath("printed.pdf");
        // Replaces the printer with one that writes a PDF, so the button can be tested without a
        // real printer and its output checked as a file. The path is captured by value.
        f.frame.commands().setPrinterFactory([pdf] {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        });
        f.tool("Print")->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);

        f.tool("Help")->trigger();
        // The viewer is a child of the frame, so it can be found without a special accessor.
        auto *viewer = f.frame.findChild<HelpViewer *>();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->browser()->toPlainText().contains("HTML Quendle! Help"));
    }

    void tips()
    {
        // The tip texts are compared letter for letter, including spelling, double spaces and line
        // ends.
        QCOMPARE(Tips::tipText(2),
                 QStringLiteral("HTML Quendle! suports drag and drop text!\r\n"
                                "So you can highlight text and drag it from one document to another."));
        QCOMPARE(Tips::tipText(5), QStringLiteral("You can turn Word Wrap on and off by selecting Options|WordWrap.  "
                                                  "This is useful for editing large files."));
        QCOMPARE(Tips::tipText(15),
                 QStringLiteral("You can have multiple documents open on the desktop at once.  "
                                "This is useful for cutting and pasting from one document to another."));
        QVERIFY(
            Tips::tipText(19).startsWith("By adding your name to the HTML Quendle! mailing list, you will be notified "
                                         "of all updates and changes.  Visit "));
        QVERIFY(Tips::tipText(20).startsWith("HTML Quendle was"));
        // Valid numbers run from 1 to 20; the ones just outside, 0 and 21, give an empty string.
        QCOMPARE(Tips::tipText(0), QString());
        QCOMPARE(Tips::tipText(21), QString());

        // Two runs show the same tips in the same order; every tip can come up.
        Tips::Generator one, two;
        // Collects the different numbers drawn. After 500 draws it must hold all 20, which shows
        // that none is left out.
        QSet<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int n = one.nextTipNumber();
            QCOMPARE(two.nextTipNumber(), n);
            QVERIFY(n >= 1 && n <= 20);
            seen.insert(n);
        }
        QCOMPARE(seen.size(), 20);
    }

    void tipsDialog()
    {
        Fixture f;
        // The second generator gives the same sequence as the first, so it predicts what the
        // dialog will show. It has to be advanced once for each tip shown, starting with the one
        // drawn when the dialog is built.
        Tips::Generator gen, reference;
        TipsDialog d(gen, &f.frame);
        QCOMPARE(d.windowTitle(), QStringLiteral("HtmlQuendle! Tips."));
        int n = reference.nextTipNumber();
        QCOMPARE(d.tipLabel()->text(), QStringLiteral("Tip # %1").arg(n));
        // The tips use \r\n, but a text widget returns its lines separated by \n alone, so the
        // expected text is converted.
        QCOMPARE(d.tipsText()->toPlainText(), Tips::tipText(n).replace("\r\n", "\n"));
        d.nextButton()->click();
        n = reference.nextTipNumber();
        QCOMPARE(d.tipLabel()->text(), QStringLiteral("Tip # %1").arg(n));
        // As the default button, it lets Enter bring up the next tip.
        QVERIFY(d.nextButton()->isDefault());
    }

    void aboutClosesOnEnterAndEsc()
    {
        Fixture f;
        // Each key gets a dialog of its own, because the first one is already closed by the time
        // the second key is tried. show() is used so that the test keeps control and can send the
        // key.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            AboutDialog d(&f.frame);
            QCOMPARE(d.windowTitle(), QStringLiteral("Html Quendle! About."));
            d.show();
            QTest::keyClick(&d, key);
            QVERIFY(!d.isVisible());
        }
        QString seen;
        onNextModal<QDialog>([&seen](QDialog *d) { seen = d->windowTitle(); });
        trigger(f.doc(), "mnuHelpAbout");
        QCOMPARE(seen, QStringLiteral("Html Quendle! About."));
    }

    void helpOpensOurHelpFile()
    {
        Fixture f;
        trigger(f.doc(), "mnuHelpContents");
        auto *viewer = f.frame.findChild<HelpViewer *>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->browser()->toPlainText().contains("HTML Quendle! Help"));
        QVERIFY(viewer->browser()->toPlainText().contains("Fast Document"));
        // The same viewer is checked again, so the second help command has to change its page and
        // not open another window.
        trigger(f.doc(), "mnuHelpHelp");
        QVERIFY(viewer->browser()->toPlainText().contains("How to use help"));
        // A missing file says so instead of showing nothing.
        viewer->showHelp("/nonexistent/qd!help.hlp", HelpViewer::Topic::Contents);
        // The path in brackets tells the user which file was looked for.
        QVERIFY(viewer->browser()->toPlainText().contains("[/nonexistent/qd!help.hlp]"));
    }

    // Builds its frames by hand instead of using Fixture, because the startup files have to be set
    // before the frame is shown.
    void commandLineFilesOpenInsteadOfUntitled()
    {
        FreshSettings settings;
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        QFile good(dir.filePath("a.htm"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("<p>a</p>");
        good.close();
        MainFrame f;
        f.setStartupFiles({dir.filePath("a.htm"), dir.filePath("missing.htm")});
        f.show();
        // One window for two names: the missing file gets none, and no Untitled document is added
        // once a file has opened.
        QCOMPARE(f.documents().windows().size(), 1);
        QCOMPARE(f.documents().activeDocument()->caption(), dir.filePath("a.htm").toUpper());
        // Loading a file fills the editor but must not count as a change.
        QVERIFY(!f.documents().registry().isDirty(f.documents().activeDocument()->slot()));
        // Polled, because the message about the missing file may come only after show() has
        // returned.
        QTRY_COMPARE(prompts.asked.size(), 1);
        QVERIFY(prompts.asked.first().message.text.contains("[" + dir.filePath("missing.htm") + "]"));

        MainFrame g;
        g.setStartupFiles({dir.filePath("missing.htm")});
        g.show();
        // When none of the named files can be opened, the frame falls back to an Untitled
        // document, so it does not start empty.
        QCOMPARE(g.documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));
    }
};

QTEST_MAIN(TestOptionsAndHelp)
#include "tst_OptionsAndHelp.moc"

/*
 * Builds a real MainFrame in each test and checks what it shows, what it stores and what it asks.
 * A FreshSettings object comes first, so that values can be put in the store before the frame
 * reads them, and it outlives the frame because locals are destroyed in reverse order. Commands go
 * in through trigger() with a menu item's name, and results are read back from the document
 * manager, the toolbars, the status bar and the store. Where a dirty document is going to be
 * closed, ScriptedPrompts must already hold the answers.
 */
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include "core/settings/SettingKeys.h"
#include "gui/editor/HtmlEditor.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

using namespace SettingKeys;

namespace {

// Returns the titles in menu bar order with their ampersands, so the expected lists pin the access
// keys and the order as well as the words.
QStringList menuBarTitles(MainFrame &f)
{
    QStringList out;
    for (QAction *a : f.menuBar()->actions())
        out << a->text();
    return out;
}

// Sends key events to the editor's inner widget instead of setting the text, so the change arrives
// the way a user's typing does.
void typeInto(DocumentWindow *w, const QString &text)
{
    QTest::keyClicks(w->editor()->widget(), text);
}

} // namespace

// Each private slot is run by Qt Test as a separate test. Frames are local to the slots, so no
// test depends on windows left by an earlier one.
class TestMainFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartWithEmptyStore()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("HTML Quendle!"));
        QCOMPARE(f.documents().windows().size(), 1);
        DocumentWindow *w = f.documents().activeDocument();
        QVERIFY(w);
        QCOMPARE(w->caption(), QStringLiteral("Untitled:1"));
        QCOMPARE(w->tag(), QStringLiteral("1"));
        // The registry is asked by slot number, here 1, the same number that the caption and the
        // tag carry.
        QVERIFY(!f.documents().registry().isDirty(1));
        QVERIFY(f.toolEdit()->isVisible());
        QVERIFY(f.toolHtml()->isVisible());
        QVERIFY(f.statusBar()->isVisible());
        // An index of -1 goes with the items that are looked up by name alone; the mnuOptionsIndex
        // items share one name and are told apart by 0, 1 and 2. With nothing stored, all five
        // must start out checked.
        for (auto [name, index] : {std::pair{"mnuOptionsUppercase", -1},
                                   {"mnuOptionsWordwrap", -1},
                                   {"mnuOptionsIndex", 0},
                                   {"mnuOptionsIndex", 1},
                                   {"mnuOptionsIndex", 2}})
            QVERIFY2(w->isChecked(name, index), name);
        QVERIFY(w->editor()->wordWrap());
        QCOMPARE(menuBarTitles(f), (QStringList{"&File", "&Edit", "&HTML", "&Insert", "&Options", "&View", "&Tools",
                                                "&Window", "&Help"}));
        QCOMPARE(f.helpFilePath(), QCoreApplication::applicationDirPath() + "/qd!help.hlp");
        // The status bar's first panel, exactly.
        const auto labels = f.statusBar()->findChildren<QLabel *>();
        // Looks through every label because the status bar may hold several. The match is exact,
        // down to the two spaces before "Version".
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == "HTML Quendle!  Version 0.5 Beta"; }));
    }

    // A message given while the frame is still being built (a session's missing
    // file) takes the first panel's place once the frame shows; it is never drawn over it.
    void aMessageBeforeShowingReplacesThePanel()
    {
        FreshSettings settings;
        MainFrame f;
        auto *panel = f.statusBar()->findChild<QLabel *>(QStringLiteral("panelText"));
        QVERIFY(panel);
        // The 300 is a timeout in milliseconds. It lets the message run out during the test, so
        // that the panel's return can be checked as well.
        f.statusBar()->showMessage(QStringLiteral("gone.html could not be opened."), 300);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("gone.html could not be opened."));
        // QStatusBar hides its normal widgets while a temporary message is up, so the panel has to
        // be an ordinary widget there and not a permanent one.
        QVERIFY(!panel->isVisible());
        QTRY_VERIFY(f.statusBar()->currentMessage().isEmpty());
        QVERIFY(panel->isVisible());
    }

    // A new document takes the lowest free slot. With 1 and 2 open, closing the first frees 1, so
    // the next New is Untitled:1 and the one after it, with 1 and 2 both taken, is Untitled:3.
    void slotsAreReusedByNew()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        DocumentWindow *first = f.documents().activeDocument();
        DocumentWindow *second = f.documents().newDocument();
        QCOMPARE(second->caption(), QStringLiteral("Untitled:2"));
        QCOMPARE(f.documents().activeDocument(), second);
        // The document sits inside an MDI subwindow, which is its parent widget; closing that is
        // what a click on the window's own close button does. The pointer is not used again
        // afterwards.
        first->parentWidget()->close();
        QCOMPARE(f.documents().windows().size(), 1);
        trigger(second, "mnuFileNew");
        QCOMPARE(f.documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));
        trigger(f.documents().activeDocument(), "mnuFileNew");
        QCOMPARE(f.documents().activeDocument()->caption(), QStringLiteral("Untitled:3"));
    }

    void typingMarksDirty()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        DocumentWindow *w = f.documents().activeDocument();
        QVERIFY(!f.documents().registry().isDirty(w->slot()));
        typeInto(w, QStringLiteral("x"));
        QVERIFY(f.documents().registry().isDirty(w->slot()));
        QCOMPARE(w->editor()->text(), QStringLiteral("x"));
    }

    void lastCloseHidesToolbarsAndShowsFrameMenus()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        // Nothing was typed, so this close asks no question and needs no scripted answer.
        trigger(f.documents().activeDocument(), "mnuFileClose");
        QVERIFY(f.documents().windows().isEmpty());
        QVERIFY(!f.toolEdit()->isVisible());
        QVERIFY(!f.toolHtml()->isVisible());
        QVERIFY(f.statusBar()->isVisible());
        // With no document left, the menu bar falls back to the frame's own two menus.
        QCOMPARE(menuBarTitles(f), (QStringList{"&File", "&Help"}));
        QCOMPARE(f.frameMenus().action("mnuHelpContents")->shortcut(), QKeySequence(QStringLiteral("F1")));

        // The frame's own New brings the toolbars back as the settings say.
        settings.store().storeSetting(Options, HtmlToolbar, QStringLiteral("False"));
        // The store was changed while no document was open, so New has to read it again: the edit
        // toolbar returns, while the HTML toolbar stays hidden.
        f.frameMenus().action("mnuFileNew")->trigger();
        QCOMPARE(f.documents().windows().size(), 1);
        QCOMPARE(f.documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));
        QVERIFY(f.toolEdit()->isVisible());
        QVERIFY(!f.toolHtml()->isVisible());
        QCOMPARE(menuBarTitles(f).size(), 9);
    }

    void loadAppliesStoredOptions()
    {
        FreshSettings settings;
        // Three spellings of false are stored on purpose; reading them must not depend on case.
        settings.store().storeSetting(Options, Uppercase, QStringLiteral("false"));
        settings.store().storeSetting(Options, WordWrap, QStringLiteral("FALSE"));
        settings.store().storeSetting(Options, Statusbar, QStringLiteral("False"));
        MainFrame f;
        f.show();
        DocumentWindow *w = f.documents().activeDocument();
        QVERIFY(!w->tagsUppercase());
        QVERIFY(!w->isChecked("mnuOptionsWordwrap"));
        QVERIFY(!w->editor()->wordWrap());
        QVERIFY(!w->isChecked("mnuOptionsIndex", 2));
        QVERIFY(!f.statusBar()->isVisible());
        // Nothing was stored for this item, so it keeps its default and stays checked beside the
        // ones switched off.
        QVERIFY(w->isChecked("mnuOptionsIndex", 0));
    }

    void screenFontApplied()
    {
        FreshSettings settings;
        {
            // The first frame lives in its own scope, so it is gone before the font settings are
            // written and only the second frame can pick them up.
            MainFrame f;
            f.show();
            const QFont design = f.documents().activeDocument()->editor()->font();
            QVERIFY(!design.bold());
            QVERIFY(!design.italic());
        }
        settings.store().storeSetting(ScreenFont, FontName, QStringLiteral("DejaVu Serif"));
        // A fractional size shows that the stored text is not cut to a whole number. Italic is
        // left unstored and must stay off.
        settings.store().storeSetting(ScreenFont, FontSize, QStringLiteral("13.5"));
        settings.store().storeSetting(ScreenFont, Bold, QStringLiteral("true"));
        MainFrame f;
        f.show();
        const QFont font = f.documents().activeDocument()->editor()->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSizeF(), 13.5);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
    }

    void storedNoneKeepsTheEditorsFace()
    {
        // The name "None" and a size that does not parse both leave the editor's own font alone.
        FreshSettings settings;
        settings.store().storeSetting(ScreenFont, FontName, QStringLiteral("None"));
        settings.store().storeSetting(ScreenFont, FontSize, QStringLiteral("not a number"));
        MainFrame f;
        f.show();
        // A bare editor supplies the expected values, because the default font differs from one
        // machine to another.
        HtmlEditor probe;
        QCOMPARE(f.documents().activeDocument()->editor()->font().family(), probe.font().family());
        QCOMPARE(f.documents().activeDocument()->editor()->font().pointSizeF(), probe.font().pointSizeF());
    }

    void exitCancelledKeepsEverythingOpen()
    {
        FreshSettings settings;
        ScriptedPrompts prompts;
        MainFrame f;
        f.show();
        DocumentWindow *a = f.documents().activeDocument();
        DocumentWindow *b = f.documents().newDocument();
        DocumentWindow *c = f.documents().newDocument();
        typeInto(a, QStringLiteral("a"));
        typeInto(c, QStringLiteral("c"));
        // Answers are used in the order they are queued: No for the first dirty document, then
        // Cancel for the third.
        prompts.answerMessage(QMessageBox::No);
        prompts.answerMessage(QMessageBox::Cancel);
        QVERIFY(!f.close());
        // The first document is still open although its question was answered No, so nothing may
        // be closed until all the questions have been answered.
        QCOMPARE(f.documents().windows().size(), 3);
        QCOMPARE(prompts.asked.size(), 2); // b is clean and asks nothing
        const MessageSpec &q = prompts.asked.first().message;
        QCOMPARE(q.title, QStringLiteral("Save Changes?"));
        QCOMPARE(q.text, QStringLiteral("The text in [Untitled:1] has changed.\r\nDo you want to save the changes?"));
        QCOMPARE(q.icon, QMessageBox::Warning);
        QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        Q_UNUSED(b);

        // Both documents are still dirty after the cancelled exit, so a second try asks about both
        // again and needs two more answers.
        prompts.answerMessage(QMessageBox::No);
        prompts.answerMessage(QMessageBox::No);
        QVERIFY(f.close());
        QVERIFY(f.documents().windows().isEmpty());
    }

    // The menu command and the subwindow's own close must lead to the same question. Cancel keeps
    // the window, and No closes it without saving.
    void closeQueryFromTheWindowsOwnClose()
    {
        FreshSettings settings;
        ScriptedPrompts prompts;
        MainFrame f;
        f.show();
        DocumentWindow *w = f.documents().activeDocument();
        typeInto(w, QStringLiteral("x"));
        prompts.answerMessage(QMessageBox::Cancel);
        trigger(w, "mnuFileClose");
        QCOMPARE(f.documents().windows().size(), 1);
        prompts.answerMessage(QMessageBox::No);
        w->parentWidget()->close();
        QVERIFY(f.documents().windows().isEmpty());
    }

    // The toolbar is shared by the frame, but each window keeps its own check mark, and a command
    // follows the mark of the window it came from. After the first window hides the toolbar, the
    // second is still checked; its first trigger only unchecks it and stores False again, and its
    // second trigger checks it and brings the toolbar back.
    void frameSwitchesBelongToEachWindow()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        DocumentWindow *a = f.documents().activeDocument();
        DocumentWindow *b = f.documents().newDocument();
        // newDocument() made the second window active, so the first has to be activated before its
        // command is triggered.
        f.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
        trigger(a, "mnuOptionsIndex", 0);
        QVERIFY(!f.toolEdit()->isVisible());
        QCOMPARE(settings.store().fetchSetting(Options, EditToolbar), QStringLiteral("False"));
        QVERIFY(b->isChecked("mnuOptionsIndex", 0));
        f.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(b->parentWidget()));
        trigger(b, "mnuOptionsIndex", 0);
        QVERIFY(!b->isChecked("mnuOptionsIndex", 0));
        QVERIFY(!f.toolEdit()->isVisible());
        QCOMPARE(settings.store().fetchSetting(Options, EditToolbar), QStringLiteral("False"));
        trigger(b, "mnuOptionsIndex", 0);
        QVERIFY(f.toolEdit()->isVisible());
        QCOMPARE(settings.store().fetchSetting(Options, EditToolbar), QStringLiteral("True"));
    }

    void uppercaseAndWrapPerWindow()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        DocumentWindow *a = f.documents().activeDocument();
        DocumentWindow *b = f.documents().newDocument();
        trigger(a, "mnuOptionsUppercase");
        trigger(a, "mnuOptionsWordwrap");
        QVERIFY(!a->tagsUppercase());
        QVERIFY(!a->editor()->wordWrap());
        QVERIFY(b->tagsUppercase());
        QVERIFY(b->editor()->wordWrap());
        // A resize lays the text out again and must not turn wrapping back on.
        a->parentWidget()->resize(300, 200);
        QVERIFY(!a->editor()->wordWrap());
        // Windows already open keep their own state, but one opened later starts with the choices
        // made last.
        DocumentWindow *c = f.documents().newDocument();
        QVERIFY(!c->tagsUppercase());
        QVERIFY(!c->editor()->wordWrap());
    }
};

// Supplies main() with a QApplication. The include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"

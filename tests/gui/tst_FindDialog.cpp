/*
 * Drives the find and change dialog against a real editor in a main frame, and checks what the
 * user would notice: the editor's selection, the button captions and states, and the messages
 * asked for. Each test loads a short text through the fixture, opens a dialog on its editor and
 * clicks the buttons directly. The Find button's caption shows the search state: "&Find" before a
 * hit or once a search has ended, "&Find Next" while a hit stands. Dialogs are stack objects given
 * the frame as parent, so they are declared after the fixture and destroyed before it.
 */
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/editor/HtmlEditor.h"
#include "gui/find/FindDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Puts the text in the editor before the test body runs. Messages are read back from the prompts
// log, so no real message box needs an answer.
struct Fixture : FrameFixture {
    explicit Fixture(const QString &text) { ed()->setText(text); }
    // An empty log gives an empty string, so a missing message shows up as a failed comparison.
    QString lastMessage() { return prompts.asked.isEmpty() ? QString() : prompts.asked.last().message.text; }
    // Needs at least one prompt in the log, because last() on an empty list is not allowed. The
    // tests compare lastMessage() first, and a failed QCOMPARE leaves the test before this is
    // reached.
    QString lastTitle() { return prompts.asked.last().message.title; }
};

} // namespace

class TestFindDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheSelection()
    {
        Fixture f("say Hello there");
        // select() takes a start and an end, not a length: 4 to 9 covers the five letters of
        // "Hello".
        f.ed()->select(4, 9);
        FindDialog d(f.ed(), &f.frame);
        QCOMPARE(d.windowTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(d.findEdit()->text(), QStringLiteral("Hello"));
        QVERIFY(d.findButton()->isEnabled());
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
        // There is neither a hit nor a replacement text yet, so both change buttons are off.
        QVERIFY(!d.changeButton()->isEnabled());
        QVERIFY(!d.changeAllButton()->isEnabled());
        QVERIFY(!d.matchCaseBox()->isChecked());
        QVERIFY(!d.wholeWordBox()->isChecked());
        QVERIFY(d.closeButton()->isDefault());

        // Collapses the selection to a caret, so the second dialog has nothing to take over and
        // opens with an empty find box.
        f.ed()->setSelectionStart(0);
        FindDialog empty(f.ed(), &f.frame);
        QVERIFY(!empty.findButton()->isEnabled());
        QTest::keyClicks(empty.findEdit(), "x");
        QVERIFY(empty.findButton()->isEnabled());
    }

    void catAndCat()
    {
        // The two hits are at offsets 0 and 8.
        Fixture f("cat and cat");
        f.ed()->setSelectionStart(5); // the first Find still starts at the top
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("cat");
        d.findButton()->click();
        QCOMPARE(f.ed()->selectionStart(), 0);
        QCOMPARE(f.ed()->selectionLength(), 3);
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find Next"));
        d.findButton()->click();
        QCOMPARE(f.ed()->selectionStart(), 8);
        // No hit is left after offset 8. The search does not wrap round: it reports completion and
        // goes back to its first state.
        d.findButton()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Find/Change Complete!"));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(f.prompts.asked.last().message.icon, QMessageBox::Information);
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
        QVERIFY(!d.changeButton()->isEnabled());
        // After completion the next Find starts from the top again and hits offset 0.
        d.findButton()->click();
        QCOMPARE(f.ed()->selectionStart(), 0);
    }

    void couldNotFind()
    {
        Fixture f("cat");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("dog");
        d.findButton()->click();
        // A search without a single hit names the text. "Find/Change Complete!" is for a search
        // that had hits and ran out of them.
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"dog\" in the current document."));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
    }

    // The rows spell out three rules. Find needs a find text, Change All needs both texts, and
    // Change needs a change text and a current hit.
    void buttonStates_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("searchFirst");
        QTest::addColumn<bool>("findEnabled");
        QTest::addColumn<bool>("changeEnabled");
        QTest::addColumn<bool>("changeAllEnabled");
        QTest::newRow("nothing typed") << ""
                                       << "" << false << false << false << false;
        QTest::newRow("find only") << "cat"
                                   << "" << false << true << false << false;
        QTest::newRow("both, no hit yet") << "cat"
                                          << "dog" << false << true << false << true;
        QTest::newRow("hit, no change text") << "cat"
                                             << "" << true << true << false << false;
        QTest::newRow("hit and change text") << "cat"
                                             << "dog" << true << true << true << true;
        QTest::newRow("change only") << ""
                                     << "dog" << false << false << false << false;
    }
    void buttonStates()
    {
        QFETCH(QString, find);
        QFETCH(QString, change);
        QFETCH(bool, searchFirst);
        QFETCH(bool, findEnabled);
        QFETCH(bool, changeEnabled);
        QFETCH(bool, changeAllEnabled);
        Fixture f("a cat");
        FindDialog d(f.ed(), &f.frame);
        // Both texts go in before the search, because editing the find text afterwards would drop
        // the hit.
        d.findEdit()->setText(find);
        d.changeEdit()->setText(change);
        if (searchFirst)
            d.findButton()->click();
        QCOMPARE(d.findButton()->isEnabled(), findEnabled);
        QCOMPARE(d.changeButton()->isEnabled(), changeEnabled);
        QCOMPARE(d.changeAllButton()->isEnabled(), changeAllEnabled);
    }

    void typingAfterAHit()
    {
        Fixture f("cat cat");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("cat");
        d.changeEdit()->setText("dog");
        d.findButton()->click();
        // The replacement becomes "dogs". The hit does not depend on it, so the search state
        // stays.
        QTest::keyClicks(d.changeEdit(), "s");
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find Next"));
        QVERIFY(d.changeButton()->isEnabled());
        // The find text becomes "cats", which the selected "cat" no longer answers to. The hit is
        // given up, so Change cannot replace a text that was not searched for.
        QTest::keyClicks(d.findEdit(), "s");
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
        QVERIFY(!d.changeButton()->isEnabled());
    }

    void changeSelectsTheReplacement()
    {
        Fixture f("one cat two");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("cat");
        d.changeEdit()->setText("tiger");
        d.findButton()->click();
        d.changeButton()->click();
        QCOMPARE(f.ed()->text(), QStringLiteral("one tiger two"));
        // The replacement starts where "cat" stood and is left selected, so Change stays enabled
        // and can be used on it again.
        QCOMPARE(f.ed()->selectionStart(), 4);
        QCOMPARE(f.ed()->selectedText(), QStringLiteral("tiger"));
        QVERIFY(d.changeButton()->isEnabled());
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find Next"));
        // A change made through the dialog must mark the document as modified, as typing does.
        QVERIFY(f.frame.documents().registry().isDirty(f.frame.documents().activeDocument()->slot()));
    }

    void findNextAfterAShorteningChangeAtTheEnd()
    {
        // The hit runs from 2 to 9. After the change the text is "x c", 3 characters long, so a
        // search position reckoned from the old hit lies past the end.
        Fixture f("x catalog");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("catalog");
        d.changeEdit()->setText("c");
        d.findButton()->click();
        d.changeButton()->click();
        d.findButton()->click(); // starts beyond the end: not found, not a phantom hit
        QCOMPARE(f.lastMessage(), QStringLiteral("Find/Change Complete!"));
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
    }

    void changeAllIsOneEditAndReportsTheCount()
    {
        Fixture f("cat and cat");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("cat");
        d.changeEdit()->setText("dog");
        // No Find comes first: Change All needs no current hit.
        d.changeAllButton()->click();
        QCOMPARE(f.ed()->text(), QStringLiteral("dog and dog"));
        QCOMPARE(f.lastMessage(), QStringLiteral("\"cat\" was changed to \"dog\" 2 times!"));
        // The Change All messages have a title without the final full stop that the Find messages
        // carry.
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change"));
        QCOMPARE(d.findButton()->text(), QStringLiteral("&Find"));
        QVERIFY(f.frame.documents().registry().isDirty(f.frame.documents().activeDocument()->slot()));
        // A single undo must bring back both words, so the replacements have to reach the widget
        // as one edit.
        qobject_cast<QPlainTextEdit *>(f.ed()->widget())->undo();
        QCOMPARE(f.ed()->text(), QStringLiteral("cat and cat"));

        // The change text is still "dog", which keeps Change All enabled for the failing search.
        d.findEdit()->setText("zebra");
        d.changeAllButton()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"zebra\" in the curent document."));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change"));
    }

    void optionsApply()
    {
        // "ABC" is at 0 and "abc" at 16. The only "cat" is inside "concatenate".
        Fixture f("ABC concatenate abc");
        FindDialog d(f.ed(), &f.frame);
        d.findEdit()->setText("abc");
        d.findButton()->click();
        // Case is ignored until the box is ticked, so "abc" finds "ABC".
        QCOMPARE(f.ed()->selectionStart(), 0);
        d.matchCaseBox()->setChecked(true);
        d.findEdit()->setText("abc");
        d.findButton()->click();
        QCOMPARE(f.ed()->selectionStart(), 16);
        // The new find text starts a new search, so the failure reads "Could not find" and not
        // "Complete".
        d.findEdit()->setText("cat");
        d.wholeWordBox()->setChecked(true);
        d.findButton()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"cat\" in the current document."));
    }

    void enterClosesUnlessAButtonHasTheFocus()
    {
        Fixture f("cat");
        FindDialog d(f.ed(), &f.frame);
        // The dialog has to be visible first, or the isVisible() check below would pass without
        // Return doing anything.
        d.show();
        d.findEdit()->setText("cat");
        d.findEdit()->setFocus();
        // Return in a line edit goes to the dialog's default button, which is Close. The dialog
        // ends as rejected, and the empty selection shows that Find was not pressed.
        QTest::keyClick(d.findEdit(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(f.ed()->selectionLength(), 0); // no search was made
    }

    void openedFromTheEditMenu()
    {
        Fixture f("a cat");
        f.ed()->select(2, 5);
        QString caption, findText;
        // Set up before the trigger, since the handler runs while the dialog is open. The values
        // are copied out and compared afterwards, because a failing QCOMPARE inside the lambda
        // would leave just the lambda.
        onNextModal<FindDialog>([&](FindDialog *d) {
            caption = d->windowTitle();
            findText = d->findEdit()->text();
            d->reject();
        });
        trigger(f.frame.documents().activeDocument(), "mnuEditIndex", 8);
        QCOMPARE(caption, QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(findText, QStringLiteral("cat"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestFindDialog)
#include "tst_FindDialog.moc"

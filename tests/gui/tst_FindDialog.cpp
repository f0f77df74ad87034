#include "GuiTestSupport.h"
#include "ScriptedPrompts.h"

#include "editor/HtmlEditor.h"
#include "find/FindDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

struct Fixture {
    FreshSettings settings;
    ScriptedPrompts prompts;
    MainFrame frame;
    Fixture(const QString &text)
    {
        frame.show();
        ed()->setText(text);
    }
    HtmlEditor *ed() { return frame.ActiveDocument()->txtHtml(); }
    QString lastMessage() { return prompts.asked.isEmpty() ? QString() : prompts.asked.last().message.text; }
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
        f.ed()->select(4, 9);
        FindDialog d(f.ed(), &f.frame);
        QCOMPARE(d.windowTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(d.txtFind()->text(), QStringLiteral("Hello"));
        QVERIFY(d.cmdFind()->isEnabled());
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
        QVERIFY(!d.cmdChange()->isEnabled());
        QVERIFY(!d.cmdChangeAll()->isEnabled());
        QVERIFY(!d.chkCase()->isChecked());
        QVERIFY(!d.chkWhole()->isChecked());
        QVERIFY(d.cmdClose()->isDefault());

        f.ed()->setSelStart(0);
        FindDialog empty(f.ed(), &f.frame);
        QVERIFY(!empty.cmdFind()->isEnabled());
        QTest::keyClicks(empty.txtFind(), "x");
        QVERIFY(empty.cmdFind()->isEnabled());
    }

    void catAndCat()
    {
        Fixture f("cat and cat");
        f.ed()->setSelStart(5); // the first Find still starts at the top
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("cat");
        d.cmdFind()->click();
        QCOMPARE(f.ed()->SelStart(), 0);
        QCOMPARE(f.ed()->SelLength(), 3);
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find Next"));
        d.cmdFind()->click();
        QCOMPARE(f.ed()->SelStart(), 8);
        d.cmdFind()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Find/Change Complete!"));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(f.prompts.asked.last().message.icon, QMessageBox::Information);
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
        QVERIFY(!d.cmdChange()->isEnabled());
        d.cmdFind()->click();
        QCOMPARE(f.ed()->SelStart(), 0);
    }

    void couldNotFind()
    {
        Fixture f("cat");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("dog");
        d.cmdFind()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"dog\" in the current document."));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
    }

    void buttonStates_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("searchFirst");
        QTest::addColumn<bool>("findEnabled");
        QTest::addColumn<bool>("changeEnabled");
        QTest::addColumn<bool>("changeAllEnabled");
        QTest::newRow("nothing typed") << "" << "" << false << false << false << false;
        QTest::newRow("find only") << "cat" << "" << false << true << false << false;
        QTest::newRow("both, no hit yet") << "cat" << "dog" << false << true << false << true;
        QTest::newRow("hit, no change text") << "cat" << "" << true << true << false << false;
        QTest::newRow("hit and change text") << "cat" << "dog" << true << true << true << true;
        QTest::newRow("change only") << "" << "dog" << false << false << false << false;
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
        d.txtFind()->setText(find);
        d.txtChange()->setText(change);
        if (searchFirst)
            d.cmdFind()->click();
        QCOMPARE(d.cmdFind()->isEnabled(), findEnabled);
        QCOMPARE(d.cmdChange()->isEnabled(), changeEnabled);
        QCOMPARE(d.cmdChangeAll()->isEnabled(), changeAllEnabled);
    }

    void typingAfterAHit()
    {
        Fixture f("cat cat");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("cat");
        d.txtChange()->setText("dog");
        d.cmdFind()->click();
        QTest::keyClicks(d.txtChange(), "s");
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find Next"));
        QVERIFY(d.cmdChange()->isEnabled());
        QTest::keyClicks(d.txtFind(), "s");
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
        QVERIFY(!d.cmdChange()->isEnabled());
    }

    void changeSelectsTheReplacement()
    {
        Fixture f("one cat two");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("cat");
        d.txtChange()->setText("tiger");
        d.cmdFind()->click();
        d.cmdChange()->click();
        QCOMPARE(f.ed()->Text(), QStringLiteral("one tiger two"));
        QCOMPARE(f.ed()->SelStart(), 4);
        QCOMPARE(f.ed()->SelText(), QStringLiteral("tiger"));
        QVERIFY(d.cmdChange()->isEnabled());
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find Next"));
        QVERIFY(f.frame.registry().isDirty(f.frame.ActiveDocument()->slot()));
    }

    void findNextAfterAShorteningChangeAtTheEnd()
    {
        Fixture f("x catalog");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("catalog");
        d.txtChange()->setText("c");
        d.cmdFind()->click();
        d.cmdChange()->click();
        d.cmdFind()->click(); // starts beyond the end: not found, not a phantom hit
        QCOMPARE(f.lastMessage(), QStringLiteral("Find/Change Complete!"));
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
    }

    void changeAllIsOneEditAndReportsTheCount()
    {
        Fixture f("cat and cat");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("cat");
        d.txtChange()->setText("dog");
        d.cmdChangeAll()->click();
        QCOMPARE(f.ed()->Text(), QStringLiteral("dog and dog"));
        QCOMPARE(f.lastMessage(), QStringLiteral("\"cat\" was changed to \"dog\" 2 times!"));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change"));
        QCOMPARE(d.cmdFind()->text(), QStringLiteral("&Find"));
        QVERIFY(f.frame.registry().isDirty(f.frame.ActiveDocument()->slot()));
        qobject_cast<QPlainTextEdit *>(f.ed()->widget())->undo();
        QCOMPARE(f.ed()->Text(), QStringLiteral("cat and cat"));

        d.txtFind()->setText("zebra");
        d.cmdChangeAll()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"zebra\" in the curent document."));
        QCOMPARE(f.lastTitle(), QStringLiteral("HTML Quendle! Find/Change"));
    }

    void optionsApply()
    {
        Fixture f("ABC concatenate abc");
        FindDialog d(f.ed(), &f.frame);
        d.txtFind()->setText("abc");
        d.cmdFind()->click();
        QCOMPARE(f.ed()->SelStart(), 0);
        d.chkCase()->setChecked(true);
        d.txtFind()->setText("abc");
        d.cmdFind()->click();
        QCOMPARE(f.ed()->SelStart(), 16);
        d.txtFind()->setText("cat");
        d.chkWhole()->setChecked(true);
        d.cmdFind()->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Could not find \"cat\" in the current document."));
    }

    void enterClosesUnlessAButtonHasTheFocus()
    {
        Fixture f("cat");
        FindDialog d(f.ed(), &f.frame);
        d.show();
        d.txtFind()->setText("cat");
        d.txtFind()->setFocus();
        QTest::keyClick(d.txtFind(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(f.ed()->SelLength(), 0); // no search was made
    }

    void openedFromTheEditMenu()
    {
        Fixture f("a cat");
        f.ed()->select(2, 5);
        QString caption, findText;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<FindDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            caption = d->windowTitle();
            findText = d->txtFind()->text();
            d->reject();
        });
        trigger(f.frame.ActiveDocument(), "mnuEditIndex", 8);
        QCOMPARE(caption, QStringLiteral("HTML Quendle! Find/Change."));
        QCOMPARE(findText, QStringLiteral("cat"));
    }
};

QTEST_MAIN(TestFindDialog)
#include "tst_FindDialog.moc"

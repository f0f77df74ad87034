#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/editor/HtmlEditor.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// An afternoon hour, so the stamp shows the 12-hour conversion: 13:05 must come out as 01:05 PM.
const QDateTime kWhen(QDate(2026, 12, 1), QTime(13, 5));

struct Fixture : FrameFixture {
    Fixture()
    {
        frame.commands().setClock([] { return kWhen; });
    }
    void setSelected(const QString &before, const QString &selected, const QString &after)
    {
        // select() takes two positions, not a position and a length. "a ", "Word", " z" gives
        // select(2, 6). An empty selected string gives equal positions, which is a bare caret
        // between before and after.
        ed()->setText(before + selected + after);
        ed()->select(before.size(), before.size() + selected.size());
        ed()->setFocus();
    }
    // Goes to whichever widget has the focus, as a real key press would. focusWidget() is null
    // when nothing has it, so setSelected() or setFocus() has to run first.
    void keys(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(QApplication::focusWidget(), key, mods); }
};

} // namespace

class TestTagCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortcutsReachTheCommandsFromTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        // Held as int to match the int columns; QFETCH needs the same type as addColumn, and the
        // test casts back to the Qt types.
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+B upper") << int(Qt::Key_B) << ctrl << true << "a <B>Word</B> z";
        QTest::newRow("Ctrl+B lower") << int(Qt::Key_B) << ctrl << false << "a <b>Word</b> z";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << ctrl << true << "a <I>Word</I> z";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << ctrl << false << "a <u>Word</u> z";
        // A tag without a partner goes in before the selection and keeps the word, where the
        // paired rows put the word between two tags.
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << true << "a <HR>Word z";
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << ctrl << false << "a <br>Word z";
        QTest::newRow("Shift+F1") << int(Qt::Key_F1) << shift << false << "a <a href=\"\">Word</a> z";
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << shift << true << "a <A HREF=\"#\">Word</A> z";
        QTest::newRow("Shift+F3") << int(Qt::Key_F3) << shift << false << "a <a name=\"\">Word</a> z";
        QTest::newRow("Shift+F4") << int(Qt::Key_F4) << shift << true << "a <IMG SRC=\"\">Word z";
    }
    void shortcutsReachTheCommandsFromTheEditor()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        Fixture f;
        // The case rule has to be set before the key press, because the tag is written in the case
        // that holds at that moment.
        f.doc()->setChecked("mnuOptionsUppercase", -1, upper);
        f.setSelected(QStringLiteral("a "), QStringLiteral("Word"), QStringLiteral(" z"));
        f.keys(Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(f.ed()->text(), expected);
        QVERIFY(f.frame.documents().registry().isDirty(f.doc()->slot()));
        QCOMPARE(f.ed()->selectionLength(), 0);
    }

    void frameAndDocumentShortcutsAreNeverAmbiguous()
    {
        // File > New exists in the frame's menus and in every window's: only the shown set may answer.
        Fixture f;
        // With two windows open, an ambiguous Ctrl+N would make Qt report the ambiguity instead of
        // triggering an action, and the count would stay at 2 rather than reach 3.
        f.frame.documents().newDocument();
        f.ed()->setFocus();
        f.keys(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.frame.documents().windows().size(), 3);
        for (DocumentWindow *w : f.frame.documents().windows())
            w->closeApproved();
        QVERIFY(f.frame.documents().windows().isEmpty());
        // No document is left here, so ed() has nothing to return and the key goes to the frame
        // itself.
        QTest::keyClick(&f.frame, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.frame.documents().windows().size(), 1);
    }

    void structureByKeys()
    {
        Fixture f;
        const QString list = "<ul>\n<li>one</li>\n<li>two</li>\n</ul>";
        f.ed()->setText("<body>\n" + list + "\n</body>");
        f.ed()->setCaretPosition(int(f.ed()->text().indexOf("ne<")));
        f.ed()->setFocus();
        const QStringList steps = {"one", "<li>one</li>", list.mid(4, list.size() - 9), list};
        for (const QString &step : steps) {
            f.keys(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(f.ed()->selectedText(), step);
        }
        // Ctrl+M from anywhere in a tag to its partner's name, and back.
        const int attr = int(f.ed()->text().indexOf("<ul>")) + 2;
        f.ed()->setCaretPosition(attr);
        f.keys(Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(f.ed()->caretPosition(), int(f.ed()->text().indexOf("</ul>")) + 4);
        f.keys(Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(f.ed()->caretPosition(), int(f.ed()->text().indexOf("<ul>")) + 3);
        QCOMPARE(f.ed()->text(), "<body>\n" + list + "\n</body>");
    }

    void emptyPairLeavesCaretAfterTheClosingTag()
    {
        Fixture f;
        f.setSelected(QStringLiteral("x"), QString(), QStringLiteral("y"));
        trigger(f.doc(), "mnuHtmlFormatHeadingIndex", 0);
        QCOMPARE(f.ed()->text(), QStringLiteral("x<H1></H1>y"));
        // One character before the pair plus the nine of "<H1></H1>" puts the caret at 10, not
        // between the tags at 5.
        QCOMPARE(f.ed()->selectionStart(), 10);
    }

    void eachDocumentFollowsItsOwnCaseRule()
    {
        Fixture f;
        DocumentWindow *a = f.doc();
        a->setChecked("mnuOptionsUppercase", -1, false);
        // Created after the first document went lower case, yet it writes upper case: the choice
        // is not carried over to a new window.
        DocumentWindow *b = f.frame.documents().newDocument();
        trigger(b, "mnuHtmlTopIndex", 4);
        QCOMPARE(b->editor()->text(), QStringLiteral("<BODY></BODY>"));
        f.frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
        trigger(a, "mnuHtmlTopIndex", 4);
        QCOMPARE(a->editor()->text(), QStringLiteral("<body></body>"));
    }

    void multiLineListThroughTheMenu()
    {
        Fixture f;
        f.setSelected(QString(), QStringLiteral("alpha\nbeta\ngamma"), QString());
        trigger(f.doc(), "mnuHtmlListIndex", 0);
        QCOMPARE(f.ed()->text(), QStringLiteral("<UL>\n<LI>alpha\n<LI>beta\n<LI>gamma\n</UL>"));
        QVERIFY(f.prompts.asked.isEmpty());
    }

    void definitionListWarnsAfterInserting()
    {
        Fixture f;
        // Lines alternate between term and definition, so three lines give two terms and one
        // definition. The list is inserted in spite of the mismatch.
        f.setSelected(QString(), QStringLiteral("t1\nd1\nt2"), QString());
        trigger(f.doc(), "mnuHtmlListIndex", 2);
        QCOMPARE(f.ed()->text(), QStringLiteral("<DL>\n<DT>t1\n<DD>d1\n<DT>t2\n</DL>"));
        QCOMPARE(f.prompts.asked.size(), 1);
        // A reference into the asked list, read before the next command runs, since an append
        // could move the entries.
        const MessageSpec &m = f.prompts.asked.first().message;
        QCOMPARE(m.title, QStringLiteral("HTML Quendle! Definition List Error."));
        QCOMPARE(m.text, QStringLiteral("The number of terms does not match\r\nthe number of definitions."));
        QCOMPARE(m.icon, QMessageBox::Question);
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        f.setSelected(QString(), QStringLiteral("t1\nd1"), QString());
        trigger(f.doc(), "mnuHtmlListIndex", 2);
        // Two lines pair up, so the count stays at the one question from before.
        QCOMPARE(f.prompts.asked.size(), 1);
    }

    void escapesAndComments()
    {
        Fixture f;
        f.setSelected(QString(), QStringLiteral("x"), QString());
        trigger(f.doc(), "mnuhtmlOtherEscapeIndex", 0);
        QCOMPARE(f.ed()->text(), QStringLiteral("&LTx"));
        f.setSelected(QString(), QStringLiteral("Keep"), QString());
        trigger(f.doc(), "mnuHtmlFormatIndex", 1);
        QCOMPARE(f.ed()->text(), QStringLiteral("<!--Keep-->"));
    }

    void templatesWrapTheWholeText()
    {
        Fixture f;
        // The selection is there to show that it is ignored: the body receives "before sel after"
        // whole.
        f.setSelected(QStringLiteral("before "), QStringLiteral("sel"), QStringLiteral(" after"));
        f.keys(Qt::Key_D, Qt::ControlModifier);
        // The fixed clock lets one stamp serve both the Created and the Last Updated line.
        const QString stamp = QStringLiteral("Tuesday, December 01, 2026 - 01:05 PM");
        QCOMPARE(f.ed()->text(),
                 "<HTML>\n<HEAD>\n<TITLE>Document Title</TITLE>\n</HEAD>\n<BODY>\n\nbefore sel after\n\n"
                 "<CENTER><HR><ADDRESS>\nCreated: "
                     + stamp + "<BR>\nLast Updated: " + stamp + "\n</ADDRESS></CENTER>\n\n</BODY>\n</HTML>");
        f.ed()->setText(QString());
        f.ed()->setFocus();
        f.keys(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.ed()->text().contains(QStringLiteral("\n          <FRAME NAME=\"\" SRC=\"\">\n")));
        QVERIFY(f.ed()->text().endsWith(QStringLiteral("</NOFRAMES>\n</FRAMESET>\n</HTML>")));
    }

    void timeDateReplacesTheSelection()
    {
        Fixture f;
        f.setSelected(QStringLiteral("["), QStringLiteral("old"), QStringLiteral("]"));
        trigger(f.doc(), "mnuInsertDate");
        QCOMPARE(f.ed()->text(), QStringLiteral("[Tuesday, December 01, 2026 - 01:05 PM]"));
    }
};

QTEST_MAIN(TestTagCommands)
#include "tst_TagCommands.moc"

/*
 * Checks that the editor speaks one language to its callers: character offsets into a text whose
 * line breaks are single line feeds. Text, selection, change signals, pop-up requests and the
 * accessibility interface must agree on those offsets, however the widget stores or wraps the
 * lines. The tests call the editor's own methods for text and selection, and go through widget()
 * to the QPlainTextEdit inside for keys, mouse and undo. Signal spies count what is reported.
 * Tests that depend on drawn positions or focus show the window and wait for it first.
 */
#include "gui/NoTypeInfo.h"
#include "gui/editor/HtmlEditor.h"

#include <QAccessible>
#include <QAction>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

class TestHtmlEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineBreaksAreOneLfInside()
    {
        HtmlEditor ed;
        ed.setText(QStringLiteral("a\r\nb\nc"));
        QCOMPARE(ed.text(), QStringLiteral("a\nb\nc"));
        // Six characters went in. The CR LF pair counts as one, which leaves a, LF, b, LF, c.
        QCOMPARE(ed.length(), 5);
        // The range crosses a line break, which counts as one character and comes back as LF, not
        // as the U+2029 that QTextCursor::selectedText() gives.
        ed.select(0, 3);
        QCOMPARE(ed.selectedText(), QStringLiteral("a\nb"));
        QCOMPARE(ed.selectionStart(), 0);
        QCOMPARE(ed.selectionLength(), 3);
    }

    void selTextReplacesAndLeavesCaretAfter()
    {
        HtmlEditor ed;
        ed.setText(QStringLiteral("one two three"));
        ed.select(4, 7);
        ed.setSelectedText(QStringLiteral("<B>two</B>\r\nx"));
        QCOMPARE(ed.text(), QStringLiteral("one <B>two</B>\nx three"));
        QCOMPARE(ed.selectionLength(), 0);
        // The inserted text counts 12: ten for "<B>two</B>", one for the line break and one for
        // the x. Counting the CR as well would put the caret one too far.
        QCOMPARE(ed.selectionStart(), 4 + 12);
        // With nothing selected, text goes in at the caret.
        ed.setSelectionStart(0);
        ed.setSelectedText(QStringLiteral("<P>"));
        QCOMPARE(ed.text().left(7), QStringLiteral("<P>one "));
    }

    void specialCharactersSurvive()
    {
        HtmlEditor ed;
        // QTextDocument::toPlainText() turns a no-break space into a plain space and U+2028 into a
        // line feed. The editor must hand back both unchanged, or saving would alter the document.
        const QString text = QStringLiteral("a") + QChar(0x00A0) + QStringLiteral("b\tc") + QChar(0x2028) + "d";
        ed.setText(text);
        QCOMPARE(ed.text(), text);
        ed.select(0, ed.length());
        QCOMPARE(ed.selectedText(), text);
    }

    // Runs the same text through the three ways of putting text into the editor, since each could
    // miss the special handling on its own.
    void charactersTheWidgetUsesItselfSurvive_data()
    {
        QTest::addColumn<int>("way"); // 0 load, 1 replace all, 2 insert at the caret
        QTest::newRow("loaded") << 0;
        QTest::newRow("replaced") << 1;
        QTest::newRow("inserted") << 2;
    }
    void charactersTheWidgetUsesItselfSurvive()
    {
        QFETCH(int, way);
        HtmlEditor ed;
        // QTextDocument uses U+2029 to separate blocks, and U+FDD0 and U+FDD1 to mark the start
        // and end of frames. Taken literally they would split or lose text. The real line feed
        // near the end must still work as a line break beside them.
        const QString text = QStringLiteral("p") + QChar(0x2029) + "q" + QChar(0xFDD0) + "r" + QChar(0xFDD1) + "s\nt";
        if (way == 0)
            ed.loadText(text);
        else if (way == 1)
            ed.setText(text);
        else
            ed.setSelectedText(text);
        QCOMPARE(ed.text(), text);
        QCOMPARE(ed.length(), int(text.size())); // one for one: offsets do not move
        // Offsets 1 to 6 take in the three special characters and the q and r between them, so a
        // shift by a single character would show.
        ed.select(1, 6);
        QCOMPARE(ed.selectedText(), text.mid(1, 5));
    }

    void offsetsAreClamped()
    {
        HtmlEditor ed;
        ed.setText(QStringLiteral("abc"));
        // Past the end means the end: 99 becomes 3.
        ed.setSelectionStart(99);
        QCOMPARE(ed.selectionStart(), 3);
        // A start before the text becomes 0, while the end keeps its value, so 0 to 2 is selected.
        ed.select(-5, 2);
        QCOMPARE(ed.selectedText(), QStringLiteral("ab"));
        ed.setSelectionStart(1);
        // The length is cut at the end of the text: from 1, two characters remain.
        ed.setSelectionLength(50);
        QCOMPARE(ed.selectedText(), QStringLiteral("bc"));
    }

    void wholeTextReplacementIsOneUndoStep()
    {
        HtmlEditor ed;
        ed.loadText(QStringLiteral("loaded"));
        // setText() replaces the whole text as an edit that can be undone, whereas loadText()
        // begins with an empty undo history.
        ed.setText(QStringLiteral("<HTML>\r\nloaded\r\n</HTML>"));
        auto *w = qobject_cast<QPlainTextEdit *>(ed.widget());
        // One undo must return to the loaded text without an empty document in between.
        w->undo();
        QCOMPARE(ed.text(), QStringLiteral("loaded"));
        // A load is not undoable.
        w->undo();
        QCOMPARE(ed.text(), QStringLiteral("loaded"));
    }

    void changeNotification()
    {
        HtmlEditor ed;
        QSignalSpy spy(&ed, &HtmlEditor::textChanged);
        ed.setSelectedText(QStringLiteral("x"));
        // At least one, because the number of signals for each edit is left open. The count is
        // taken as a base for the checks below.
        QVERIFY(spy.count() >= 1);
        const int before = spy.count();
        ed.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        ed.setWordWrap(false);
        QCOMPARE(spy.count(), before); // display changes are not edits
    }

    void insertKeyTogglesOverwrite()
    {
        HtmlEditor ed;
        QSignalSpy spy(&ed, &HtmlEditor::overwriteModeChanged);
        ed.setText(QStringLiteral("abc"));
        // The caret goes before the a, so in overwrite mode the X replaces it. Inserting would
        // give "Xabc".
        ed.setSelectionStart(0);
        QTest::keyClick(ed.widget(), Qt::Key_Insert);
        QVERIFY(ed.overwriteMode());
        QTest::keyClicks(ed.widget(), QStringLiteral("X"));
        QCOMPARE(ed.text(), QStringLiteral("Xbc"));
        QTest::keyClick(ed.widget(), Qt::Key_Insert);
        QVERIFY(!ed.overwriteMode());
        // One signal for switching on and one for switching off.
        QCOMPARE(spy.count(), 2);
    }

    void rightButtonIsReportedNotHandled()
    {
        HtmlEditor ed;
        ed.setText(QStringLiteral("hello world"));
        ed.select(0, 5);
        QSignalSpy spy(&ed, &HtmlEditor::mousePressed);
        // Mouse events go to the viewport, the child widget of a QPlainTextEdit that receives
        // them.
        auto *viewport = qobject_cast<QPlainTextEdit *>(ed.widget())->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(60, 5));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(ed.selectedText(), QStringLiteral("hello")); // the selection stays for the pop-up's command
    }

    // Each signal carries the position, the number of characters removed and the number added, in
    // offsets of the whole text.
    void changesAreReportedInDocumentOffsets()
    {
        HtmlEditor ed;
        ed.widget()->resize(400, 200);
        // A long line lives in pieces, which the offsets must not count.
        const QString longLine = QString(6000, QLatin1Char('a'));
        // The first line with its break is 9 characters long, so the long line begins at offset 9.
        ed.loadText(QStringLiteral("<p>x</p>\n") + longLine + QStringLiteral("\nend"));
        ed.widget()->show();
        // The spy is made after the load, so that just the three edits below are recorded.
        QSignalSpy spy(&ed, &HtmlEditor::contentsChanged);
        ed.replaceRange(9 + 4000, 9 + 4000, QStringLiteral("XY"));
        // After the two inserted characters the long line is 6002 long, so this range runs to its
        // very end: 12 characters out, one in.
        ed.replaceRange(9 + 5990, 9 + 6002, QStringLiteral("-"));
        // Offsets 3 to 4 hold the x of the first line. Replacing it with nothing reports one
        // removed and none added.
        ed.select(3, 4);
        ed.setSelectedText(QString());
        QVERIFY(QTest::qWaitForWindowExposed(ed.widget()));
        QCoreApplication::processEvents(); // lines on screen are recoloured: no change of text
        QList<QList<int>> got;
        for (const auto &args : spy)
            got.append({args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt()});
        QCOMPARE(got, (QList<QList<int>>{{4009, 0, 2}, {5999, 12, 1}, {3, 1, 0}}));
    }

    void popupIsAskedForByMouseAndKeys()
    {
        HtmlEditor ed;
        ed.setText(QStringLiteral("hello world"));
        ed.widget()->resize(300, 100);
        ed.setCaretPosition(8);
        QSignalSpy spy(&ed, &HtmlEditor::popupRequested);
        auto *viewport = qobject_cast<QPlainTextEdit *>(ed.widget())->viewport();
        // A right click asks for the pop-up at the character under the mouse, here 2, without
        // moving the caret. The two key presses below ask for it at the caret, 8.
        QTest::mousePress(viewport, Qt::RightButton, {}, ed.characterRect(2).center());
        QTest::keyClick(ed.widget(), Qt::Key_F10, Qt::ShiftModifier);
        QTest::keyClick(ed.widget(), Qt::Key_Menu);
        QTest::keyClick(ed.widget(), Qt::Key_F10); // F10 alone is the menu bar's
        // Four inputs, three requests: plain F10 adds none.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 8);
        QCOMPARE(spy.at(2).at(0).toInt(), 8);
        QCOMPARE(ed.caretPosition(), 8);
    }

    void reservedShortcutsReachActions()
    {
        QWidget window;
        HtmlEditor ed(&window);
        auto *bold = new QAction(&window);
        bold->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        window.addAction(bold);
        auto *home = new QAction(&window);
        home->setShortcut(QKeySequence(QStringLiteral("Ctrl+Home")));
        window.addAction(home);
        // Qt first offers a shortcut key to the widget with the focus, which may keep it for
        // itself. Reserving makes the editor let the key go to the window's action. The call is
        // static, so it is not tied to this one editor.
        HtmlEditor::reserveShortcut(bold->shortcut());
        QSignalSpy boldSpy(bold, &QAction::triggered);
        QSignalSpy homeSpy(home, &QAction::triggered);
        window.show();
        // Window shortcuts fire only in the active window, so exposure alone would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ed.setFocus();
        // The key is sent to whichever widget took the focus, as real typing would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(boldSpy.count(), 1);
        // Keys not reserved stay the editor's own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(homeSpy.count(), 0);
    }

    // What assistive technology reads: each character's box where it is
    // drawn, line by line (pieces of long lines and wrapped lines too), and
    // the character under a point.
    void accessibleTextHasTrueBoxes_data()
    {
        QTest::addColumn<bool>("longLine");
        QTest::newRow("short lines") << false;
        QTest::newRow("a long line before") << true;
    }
    void accessibleTextHasTrueBoxes()
    {
        QFETCH(bool, longLine);
        HtmlEditor ed;
        QString text = longLine ? QString(7000, QLatin1Char('x')) + QLatin1Char('\n') : QString();
        for (int i = 1; i <= 20; ++i)
            text += QStringLiteral("<p>line %1</p>\n").arg(i);
        ed.loadText(text);
        ed.widget()->resize(600, 400);
        ed.widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(ed.widget()));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ed.widget());
        QVERIFY(iface);
        QAccessibleTextInterface *t = iface->textInterface();
        QVERIFY(t);
        QCOMPARE(t->characterCount(), ed.length());
        // offsetOfLine() counts lines from 1. Adding 4 steps over "<p>l" to the i of "line".
        const int first = ed.offsetOfLine(longLine ? 2 : 1) + 4;
        const int tenth = ed.offsetOfLine(longLine ? 11 : 10) + 4;
        ed.setCaretPosition(tenth);
        QCOMPARE(t->cursorPosition(), tenth);
        const QRect a = t->characterRect(first);
        const QRect b = t->characterRect(tenth);
        QVERIFY2(b.top() >= a.bottom(), qPrintable(QStringLiteral("%1 / %2").arg(a.top()).arg(b.top())));
        auto *view = qobject_cast<QPlainTextEdit *>(ed.widget())->viewport();
        // Accessibility works in screen coordinates and characterRect() in those of the viewport,
        // so the point is mapped before comparing.
        QCOMPARE(b.topLeft(), view->mapToGlobal(ed.characterRect(tenth).topLeft()));
        QVERIFY(b.width() > 1);
        // The way back: the middle of a character's box must lead to the same offset.
        QCOMPARE(t->offsetAtPoint(b.center()), tenth);
        QCOMPARE(t->text(tenth, tenth + 4), ed.textRange(tenth, tenth + 4));
    }

    // Every widget that takes the focus is shown to the editor's accessibility
    // factory, the web engine's too, whose classes carry no C++ type information.
    void accessibilityAsksForeignWidgetsSafely()
    {
        HtmlEditor ed;
        QWidget top;
        // A dynamic_cast relies on the type information of the object it is given, so a factory
        // has to recognise its own widgets by other means.
        QWidget *foreign = makeWidgetWithoutTypeInfo(&top);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        focusWidgetWithoutTypeInfo(foreign);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(foreign);
        QVERIFY(iface);
        // The foreign widget still gets an interface, but not the editor's text interface.
        QVERIFY(!iface->textInterface());
    }

    // The screen font can be read out: the attributes name it as Qt's text widgets do.
    void accessibleAttributesNameTheFont()
    {
        HtmlEditor ed;
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(13);
        font.setBold(true);
        ed.setFont(font);
        ed.setText(QStringLiteral("<p>text</p>"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ed.widget());
        QVERIFY(iface && iface->textInterface());
        // If the call left these at -1, the check on end below would fail.
        int start = -1;
        int end = -1;
        const QString attrs = iface->textInterface()->attributes(4, &start, &end);
        // The run of equal attributes must contain the offset asked for, with end just past its
        // last character.
        QVERIFY2(start <= 4 && end > 4, qPrintable(QStringLiteral("%1..%2").arg(start).arg(end)));
        // The family is read back from the editor and not repeated from above, so the comparison
        // follows the font the editor reports.
        QVERIFY2(attrs.contains(QStringLiteral("font-family:\"%1\";").arg(ed.font().family())), qPrintable(attrs));
        QVERIFY2(attrs.contains(QStringLiteral("font-size:13pt;")), qPrintable(attrs));
        QVERIFY2(attrs.contains(QStringLiteral("font-weight:bold;")), qPrintable(attrs));
        // The style is named even though it was never set.
        QVERIFY2(attrs.contains(QStringLiteral("font-style:normal;")), qPrintable(attrs));
    }
};

QTEST_MAIN(TestHtmlEditor)
#include "tst_HtmlEditor.moc"

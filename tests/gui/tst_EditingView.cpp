/*
 * Drives an HTML editor inside a real main frame and checks what the user would see, copy and
 * save. Text goes in through the editor or an opened file, keys, clicks and menu commands act on
 * it, and the checks then read two sides: the editor's own text, offsets and line numbers, and the
 * blocks and layouts of the QPlainTextEdit beneath. The two sides differ on purpose, because a
 * long line is held as several blocks and a folded line as hidden ones while the text stays whole.
 * Colours are read from block layouts, so the page has to be painted first. The test functions
 * share no state, as each builds its own frame fixture.
 */
#include "core/documents/LineCuts.h"
#include "core/settings/SettingKeys.h"
#include "gui/assist/CodeFolding.h"
#include "gui/assist/MultiCarets.h"
#include "gui/commands/CommandDispatcher.h"
#include "gui/commands/FileCommands.h"
#include "gui/dialogs/GoToLineDialog.h"
#include "gui/editor/SyntaxTheme.h"
#include "gui/find/FindDialog.h"
#include "support/FrameFixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

using namespace SettingKeys;

namespace {

// Gives access to the blocks, layouts and undo stack below the editor. The cast yields null for
// any other kind of widget, and the callers use the result unchecked, so these tests depend on the
// editor being built on QPlainTextEdit.
QPlainTextEdit *widgetOf(HtmlEditor *ed)
{
    return qobject_cast<QPlainTextEdit *>(ed->widget());
}

// The colour the widget would paint the character at offset in, or an invalid
// colour when it has none of its own.
QColor colourAt(HtmlEditor *ed, int offset)
{
    // The offset is one in the widget's document, which has an extra break at each seam of a long
    // line. It equals the editor's offset just as long as no line before it is in pieces, as in
    // the short pages used here.
    const QTextBlock block = widgetOf(ed)->document()->findBlock(offset);
    const int at = offset - block.position();
    // Layout formats are laid over the text for display and are not part of the document's own
    // character formats. Their ranges count from the start of the block, hence the subtraction
    // above, and the first range that holds the place decides.
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length)
            return r.format.foreground().color();
    return QColor();
}

// Lets the widget paint what it shows.
void paint(HtmlEditor *ed)
{
    // repaint() paints at once instead of queueing, and the event loop then runs whatever the
    // painting has posted. Colours are read after this because lines get them when they come into
    // view.
    widgetOf(ed)->viewport()->repaint();
    QCoreApplication::processEvents();
}

// A minified page: one line of markup well past the length kept in pieces.
QString longLine(int length = 20000)
{
    // A cell is 30 characters plus its number twice: 32 for 0 to 9, 34 up to 99, 36 up to 999. The
    // cut at the end ignores markup: 20000 characters hold 561 whole cells (19976) and then 24
    // characters of the next, ending in "cell &a".
    QString s;
    for (int i = 0; s.size() < length; ++i)
        s += QStringLiteral("<td class=\"c%1\">cell &amp; %1</td>").arg(i);
    return s.left(length);
}

// Document offsets where one piece ends and the next begins.
QVector<int> seamsOf(const QString &line)
{
    // The cuts count from the start of the line passed in. Where other text comes before that
    // line, its length has to be added, as the test with "<p>" and a line break in front does with
    // its 4.
    return LineCuts::cuts(line);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. A fixture made inside the slot starts afresh for every row.
class TestEditingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markupIsColouredAndFollowsEdits()
    {
        // In the loaded text offset 1 is the p of the tag, 9 the opening quote of the value and 14
        // the i of "hi". "<b>" starts at 20, so bold is 21, the b of its name.
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        ed->loadText(QStringLiteral("<p class=\"x\">hi</p>\n<b>bold</b>\nplain"));
        paint(ed);
        const QColor tag = colourAt(ed, 1);
        QVERIFY(tag.isValid());
        QVERIFY(colourAt(ed, 9).isValid() && colourAt(ed, 9) != tag); // the value
        QVERIFY(!colourAt(ed, 14).isValid());                         // text
        const int bold = int(ed->text().indexOf(QLatin1String("<b>"))) + 1;
        QCOMPARE(colourAt(ed, bold), tag);

        // Opening a comment on the first line reaches the lines after it.
        ed->select(0, 0);
        // The comment is never closed, so it runs on to the end of the page and takes in the
        // second line. The four characters inserted move the b from 21 to 25, which is why the
        // next check adds 4. Taking them out again has to bring the tag colour back.
        ed->setSelectedText(QStringLiteral("<!--"));
        paint(ed);
        const QColor comment = colourAt(ed, bold + 4);
        QVERIFY(comment.isValid() && comment != tag);
        ed->select(0, 4);
        ed->setSelectedText(QString());
        paint(ed);
        QCOMPARE(colourAt(ed, bold), tag);
    }

    // What is on screen after a wrapped line grows a row is what the editor paints afresh.
    void aLineThatWrapsOntoANewRowMovesTheLinesBelow()
    {
        FrameFixture fx;
        // The document fills a frame 500 wide, so that each paragraph wraps onto at least two
        // rows. Without wrapping, no typing could add a row in the middle of the page.
        fx.doc()->showMaximized();
        fx.frame.resize(500, 700);
        HtmlEditor *ed = fx.ed();
        QString page;
        for (int i = 0; i < 12; ++i)
            page +=
                QStringLiteral("  <p class=\"para\" data-index=\"%1\">magna ut <strong>commodo elit</strong> veniam "
                               "laboris elit aliqua fugiat nisi ullamco</p>\n")
                    .arg(i);
        ed->loadText(page);
        QTest::qWait(200);
        auto *w = widgetOf(ed);
        const QTextBlock line = w->document()->findBlockByNumber(3);
        const int rows = line.lineCount();
        QVERIFY(rows >= 2);
        // Thirty characters into the line is just inside the quotes of data-index, before the 3.
        // The typed letters lengthen one unbroken value.
        ed->setCaretPosition(ed->offsetOfLine(4) + 30);
        // Types until the line gains a row, at most 200 keys, so a line that never wraps fails the
        // check below instead of hanging. The short wait lets each key be laid out and painted by
        // itself, as in real typing.
        for (int i = 0; i < 200 && line.lineCount() == rows; ++i) {
            QTest::keyClick(w, Qt::Key_X);
            QTest::qWait(5);
        }
        QCOMPARE(line.lineCount(), rows + 1);
        QTest::qWait(100);
        const QPoint at = w->viewport()->mapToGlobal(QPoint(0, 0));
        // grabWindow() reads the pixels now on the screen, while grab() below has the viewport
        // paint itself anew. Rows left at their old height would show in the first and not in the
        // second. Both go to the same pixel format so that they compare pixel by pixel.
        const QImage shown = w->screen()
                                 ->grabWindow(0, at.x(), at.y(), w->viewport()->width(), w->viewport()->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = w->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        QVERIFY(shown == fresh);
    }

    void linesOutOfViewAreColouredWhenShown()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        QString page;
        for (int i = 0; i < 3000; ++i)
            page += QStringLiteral("<li>item %1</li>\n").arg(i);
        page += QStringLiteral("<!-- a\nb -->");
        ed->loadText(page);
        paint(ed);
        // The page ends in "-->", so this is its last dash, on the comment's second line. Seven
        // characters back is the last dash of "<!--" on the line before: one comment, two lines,
        // one colour.
        const int last = int(page.size()) - 2;
        // The end of a page of 3000 items is far below the view, so it must still be without
        // colour. That makes the check after the jump show that scrolling there is what coloured
        // it.
        QVERIFY(!colourAt(ed, last).isValid());
        ed->goToLine(ed->lineCount());
        paint(ed);
        QVERIFY(colourAt(ed, last).isValid());
        QCOMPARE(colourAt(ed, last), colourAt(ed, last - 7)); // both lines of the comment
    }

    void switchesAreKeptAndApplyToNewWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("colours") << "mnuViewSyntaxColors" << SyntaxColors;
        QTest::newRow("line numbers") << "mnuViewLineNumbers" << LineNumbers;
    }
    void switchesAreKeptAndApplyToNewWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        FrameFixture fx;
        // Reads the switch from the editor itself, so the menu's check mark and the editor's state
        // are tested separately.
        auto state = [&](DocumentWindow *w) {
            return item == QLatin1String("mnuViewSyntaxColors") ? w->editor()->syntaxColors()
                                                                : w->editor()->lineNumbers();
        };
        DocumentWindow *first = fx.doc();
        // With a fresh settings file both switches start on, so the first trigger turns one off
        // and stores "False".
        QVERIFY(state(first));
        QVERIFY(first->isChecked(item.toLatin1().constData()));
        trigger(first, item.toLatin1().constData());
        QVERIFY(!state(first));
        QCOMPARE(fx.settings.store().fetchSetting(Options, key), QStringLiteral("False"));
        // The new window has to start from the stored choice, not from the default. fx.doc() then
        // returns the new window, which the comparison with the first one confirms.
        trigger(first, "mnuFileNew");
        DocumentWindow *second = fx.doc();
        QVERIFY(second != first);
        QVERIFY(!state(second));
        QVERIFY(!second->isChecked(item.toLatin1().constData()));
        // Each window has its own switch.
        trigger(second, item.toLatin1().constData());
        QVERIFY(state(second));
        QVERIFY(!state(first));
    }

    void colouredTextComesOffWithTheSwitch()
    {
        FrameFixture fx;
        fx.ed()->loadText(QStringLiteral("<p>x</p>"));
        paint(fx.ed());
        QVERIFY(colourAt(fx.ed(), 1).isValid());
        // The switch has to take colours off text that is already coloured and put them back,
        // without touching the text itself.
        trigger(fx.doc(), "mnuViewSyntaxColors");
        paint(fx.ed());
        QVERIFY(!colourAt(fx.ed(), 1).isValid());
        QCOMPARE(fx.ed()->text(), QStringLiteral("<p>x</p>"));
        trigger(fx.doc(), "mnuViewSyntaxColors");
        paint(fx.ed());
        QVERIFY(colourAt(fx.ed(), 1).isValid());
    }

    void goToLine()
    {
        FrameFixture fx;
        QString page;
        for (int i = 1; i <= 150; ++i)
            page += QStringLiteral("line %1\n").arg(i);
        fx.ed()->loadText(page);
        fx.ed()->select(20, 20);
        // Set up before the menu command, because the dialog is modal: the fields have to be
        // filled in while the command is still running.
        onNextModal<GoToLineDialog>([](GoToLineDialog *d) {
            auto *field = d->findChild<QSpinBox *>(QStringLiteral("txtLine"));
            auto *ok = d->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            auto *edit = field->findChild<QLineEdit *>();
            QCOMPARE(field->value(), 3); // the caret's line
            QCOMPARE(field->maximum(), 151);
            // Nothing and 0 are no line; more digits than the last line are refused as typed.
            for (const char *typed : {"", "0"}) {
                // setText() skips the field's validator, so these two texts get in whatever it
                // would say to typed keys. The OK button has to refuse them.
                edit->setText(QString::fromLatin1(typed));
                QVERIFY2(!ok->isEnabled(), typed);
            }
            edit->clear();
            // Typed key by key, so the validator sees every digit and the value cannot pass 151.
            QTest::keyClicks(edit, QStringLiteral("9999"));
            QVERIFY(field->value() <= 151);
            edit->setText(QStringLiteral("100"));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        trigger(fx.doc(), "mnuViewGoToLine");
        QCOMPARE(fx.ed()->caretLine(), 100);
        QCOMPARE(fx.ed()->caretColumn(), 1);
        QCOMPARE(fx.ed()->selectionStart(), int(page.indexOf(QLatin1String("line 100"))));
        // The editor has the frame's focus again (whether the platform reactivates the frame or not).
        QCOMPARE(fx.frame.focusWidget(), fx.ed()->widget());
    }

    void lineAndColumnInTheStatusBar_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("panel");
        QTest::newRow("start") << 0 << "Ln 1, Col 1";
        // A tab counts as one column here, however wide it is drawn: the caret after "a" and the
        // tab is at column 3.
        QTest::newRow("after a tab") << 2 << "Ln 1, Col 3";
        QTest::newRow("end of the last line") << 8 << "Ln 2, Col 4";
    }
    void lineAndColumnInTheStatusBar()
    {
        QFETCH(int, offset);
        QFETCH(QString, panel);
        FrameFixture fx;
        fx.ed()->loadText(QStringLiteral("a\tb\nxyz"));
        fx.ed()->select(offset, offset);
        QCOMPARE(fx.frame.statusBar()->findChild<QLabel *>(QStringLiteral("panelPosition"))->text(), panel);
    }

    void theCaretsTagAndItsPartnerAreMarked()
    {
        FrameFixture fx;
        fx.ed()->loadText(QStringLiteral("<div><p>x</p></div>"));
        fx.ed()->select(2, 2);
        // The comparison is retried for a while, so the marks need not be there as soon as the
        // caret moves. The caret in "<div>" marks that tag and "</div>", which starts at 13.
        QTRY_COMPARE(widgetOf(fx.ed())->extraSelections().size(), 2);
        QCOMPARE(widgetOf(fx.ed())->extraSelections().at(1).cursor.selectionStart(), 13);
        // Offset 9 is between the x and the "<" of "</p>". A caret there counts as standing in
        // text, and both marks have to go.
        fx.ed()->select(9, 9);
        QTRY_COMPARE(widgetOf(fx.ed())->extraSelections().size(), 0);
    }

    void themeColoursStayReadable_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << QColor(239, 239, 239) << QColor(Qt::white) << false;
        QTest::newRow("dark desktop") << QColor(49, 54, 59) << QColor(35, 38, 41) << true;
    }
    void themeColoursStayReadable()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, base);
        QFETCH(bool, dark);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Base, base);
        const SyntaxTheme theme = SyntaxTheme::forPalette(palette);
        QCOMPARE(theme.dark, dark);
        // WCAG contrast of each coloured kind against the editor's background.
        const auto luminance = [](const QColor &c) {
            // The channel values are made linear before they are weighted, as the contrast formula
            // asks. On white, with luminance 1, a ratio of 4.5 allows a colour at most 1.05 / 4.5
            // - 0.05, about 0.183. On the dark base a colour needs at least about 0.26.
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        for (const QTextCharFormat &f : theme.formats) {
            // A kind without a foreground of its own is drawn in the palette's text colour, which
            // the theme does not choose.
            if (!f.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            const double a = luminance(f.foreground().color()), b = luminance(base);
            const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(f.foreground().color().name() + " " + QString::number(contrast)));
        }
    }

    void aLongLineReadsExactlyAsWhole()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        const QString line = longLine();
        const QString page = QStringLiteral("<p>\n") + line + QStringLiteral("\n</p>");
        ed->loadText(page);
        QVERIFY(widgetOf(ed)->document()->blockCount() > 5); // the line is in pieces
        QCOMPARE(ed->text(), page);
        QCOMPARE(ed->length(), int(page.size()));
        QCOMPARE(ed->lineCount(), 3);
        // The 4 is the length of "<p>" and its line break, which turns an offset in the line into
        // one in the page.
        const int seam = 4 + seamsOf(line).at(1);
        // Five characters from each place: from 0 the selection crosses a real line break, from
        // seam - 1 it crosses a seam, and the last one takes the final break with "</p>". Offsets
        // and lengths have to come out as if there were no seams.
        for (int at : {0, 3, 4, seam - 1, seam, seam + 1, int(page.size()) - 5}) {
            ed->select(at, at + 5);
            QCOMPARE(ed->selectionStart(), at);
            QCOMPARE(ed->selectionLength(), 5);
            QCOMPARE(ed->selectedText(), page.mid(at, 5));
        }
        ed->select(seam, seam);
        // A seam is no line start, so the column goes on counting from the beginning of the whole
        // line.
        QCOMPARE(ed->caretLine(), 2);
        QCOMPARE(ed->caretColumn(), seam - 4 + 1);
        ed->goToLine(3);
        QCOMPARE(ed->selectionStart(), int(page.size()) - 4);
        // Copy across a seam gives the text without the break between pieces.
        ed->select(seam - 10, seam + 10);
        // Ten characters on either side of the seam. The widget's own copy would put a line break
        // between the two blocks, so the clipboard has to hold exactly 20 characters without one.
        QTest::keyClick(ed->widget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), page.mid(seam - 10, 20));
        // And pasting a long line puts it in pieces with its text whole.
        ed->select(0, 0);
        QGuiApplication::clipboard()->setText(line);
        QTest::keyClick(ed->widget(), Qt::Key_V, Qt::ControlModifier);
        // The pasted line has no break at its end, so "<p>" follows it on the same line.
        QCOMPARE(ed->text(), line + page);
    }

    void keysAtASeamActAsOnAWholeLine_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("from");       // relative to the seam
        QTest::addColumn<QString>("change"); // what happens to the text at the seam
        QTest::addColumn<int>("caret");      // relative to the seam
        // The caret reaches a seam at the start of the later piece (a jump) or
        // at the end of the earlier one (a step right): both must act alike.
        const int right = Qt::Key_Right;
        QTest::newRow("backspace") << QList<int>{Qt::Key_Backspace} << 0 << "delete before" << -1;
        // Starts one character before the seam. The step right ends at the seam, and Backspace has
        // to remove the character before it, not the break between the pieces. The caret ends at
        // -1, just as when it was placed on the seam directly.
        QTest::newRow("backspace after a step") << QList<int>{right, Qt::Key_Backspace} << -1 << "delete before" << -1;
        QTest::newRow("delete") << QList<int>{Qt::Key_Delete} << 0 << "delete after" << 0;
        QTest::newRow("delete after a step") << QList<int>{right, Qt::Key_Delete} << -1 << "delete after" << 0;
        QTest::newRow("right") << QList<int>{right} << 0 << "" << 1;
        // From -1 two steps have to reach +1. If the break between the pieces took a key press of
        // its own, the caret would stop at the seam.
        QTest::newRow("right twice over the seam") << QList<int>{right, right} << -1 << "" << 1;
        QTest::newRow("left") << QList<int>{Qt::Key_Left} << 1 << "" << 0;
        QTest::newRow("left over the seam") << QList<int>{Qt::Key_Left} << 0 << "" << -1;
        QTest::newRow("typing") << QList<int>{Qt::Key_X} << 0 << "x" << 1;
        QTest::newRow("typing after a step") << QList<int>{right, Qt::Key_X} << -1 << "x" << 1;
        QTest::newRow("return") << QList<int>{Qt::Key_Return} << 0 << "\n" << 1;
        QTest::newRow("return after a step") << QList<int>{right, Qt::Key_Return} << -1 << "\n" << 1;
    }
    void keysAtASeamActAsOnAWholeLine()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, from);
        QFETCH(QString, change);
        QFETCH(int, caret);
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        const QString line = longLine();
        ed->loadText(line);
        const int seam = seamsOf(line).at(2);
        ed->select(seam + from, seam + from);
        for (int key : keys)
            QTest::keyClick(ed->widget(), Qt::Key(key));
        QString expected = line;
        if (change == QLatin1String("delete before"))
            expected.remove(seam - 1, 1);
        else if (change == QLatin1String("delete after"))
            expected.remove(seam, 1);
        else if (!change.isEmpty())
            expected.insert(seam, change);
        QCOMPARE(ed->text(), expected);
        QCOMPARE(ed->selectionStart(), seam + caret);
        // Return adds the one real line break, and the seams are never counted: 2 lines after
        // Return, 1 after any other key.
        QCOMPARE(ed->lineCount(), change == QLatin1String("\n") ? 2 : 1);
    }

    void typingThatMakesALineLongCutsItAndUndoKeepsTheText()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        // Five characters short of LongLine, so the ten typed ones take the line five past it
        // while the caret is in it.
        const QString start(LineCuts::LongLine - 5, QLatin1Char('a'));
        ed->loadText(start + QStringLiteral("\nnext"));
        ed->select(10, 10);
        QTest::keyClicks(ed->widget(), QStringLiteral("bbbbbbbbbb"));
        QCoreApplication::processEvents();
        const QString typed = start.left(10) + QString(10, QLatin1Char('b')) + start.mid(10) + QStringLiteral("\nnext");
        // Two lines would be two blocks, so more than two shows that the first line has been cut.
        QVERIFY(widgetOf(ed)->document()->blockCount() > 2);
        QCOMPARE(ed->text(), typed);
        QCOMPARE(ed->lineCount(), 2);
        // Ten typed characters after offset 10 put the caret at 20, though the cutting changed the
        // blocks around it.
        QCOMPARE(ed->selectionStart(), 20);
        widgetOf(ed)->undo();
        QCOMPARE(ed->lineCount(), 2);
        // How much one undo takes back is left open. What has to hold is that no seam turns into a
        // line break and that the end of the text is whole. One redo then has to bring back all
        // that was typed.
        QVERIFY(ed->text().endsWith(QStringLiteral("a\nnext")));
        widgetOf(ed)->redo();
        QCOMPARE(ed->text(), typed);
        QCOMPARE(ed->lineCount(), 2);
    }

    void anEditedLongLineSavesExactly()
    {
        FrameFixture fx;
        const QString path = fx.path(QStringLiteral("min.html"));
        const QString line = longLine(50000);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written without text translation, so the CR LF pairs reach the file as they are and the
        // saved bytes can be compared one by one.
        f.write((line + QStringLiteral("\r\n<p>end</p>\r\n")).toUtf8());
        f.close();
        DocumentWindow *w = fx.frame.commands().files().openNamedFile(path);
        QVERIFY(w);
        // The long line is the first in the file, so the seam's offset in the line is its offset
        // in the text too.
        const int seam = seamsOf(line).at(5);
        w->editor()->select(seam, seam);
        QTest::keyClicks(w->editor()->widget(), QStringLiteral("<b>"));
        trigger(w, "mnuFileSave");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString expected = line;
        // The start tag typed at the seam gets its end tag there too.
        expected.insert(seam, QStringLiteral("<b></b>"));
        QCOMPARE(f.readAll(), (expected + QStringLiteral("\r\n<p>end</p>\r\n")).toUtf8());
    }

    void foldingHidesLinesAndLosesNothing()
    {
        FrameFixture fx;
        QString page = "<html>\r\n<body>\r\n";
        for (int i = 0; i < 5; ++i)
            page += QString("<section id=\"s%1\">\r\n<h2>Title %1</h2>\r\n<p>word%1</p>\r\n</section>\r\n").arg(i);
        page += "</body>\r\n</html>\r\n";
        const QString path = fx.path("fold.html");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(page.toUtf8());
        f.close();
        DocumentWindow *w = fx.frame.commands().files().openNamedFile(path);
        HtmlEditor *ed = w->editor();
        QPlainTextEdit *view = widgetOf(ed);
        CodeFolding *folding = ed->extension<CodeFolding>();
        const QString text = ed->text();
        // Folding hides blocks without removing them, so walking all blocks and keeping the
        // visible ones gives what the user sees.
        auto visibleLines = [&] {
            QStringList out;
            for (QTextBlock b = view->document()->firstBlock(); b.isValid(); b = b.next())
                if (b.isVisible())
                    out << b.text();
            return out;
        };

        // Fold All: the body's children, one line each.
        ed->setFocus();
        QTest::keyClick(view, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::AltModifier);
        // The sections are folded and the body around them is not. Each of the five hides its
        // heading, its paragraph and its end tag, so of 25 lines, with the empty last one, 10 stay
        // in view.
        QCOMPARE(folding->folds().size(), 5);
        QCOMPARE(visibleLines(),
                 QStringList({"<html>", "<body>", "<section id=\"s0\">", "<section id=\"s1\">", "<section id=\"s2\">",
                              "<section id=\"s3\">", "<section id=\"s4\">", "</body>", "</html>", ""}));
        // One character before the heading is the break that ends the folded line. The tip there
        // shows the hidden lines, starting with the first of them.
        QVERIFY(folding->toolTip(int(text.indexOf("<h2>Title 0")) - 1).startsWith("<h2>Title 0</h2>\n<p>word0</p>"));

        // Typing in a folded line's visible part keeps it folded; the text and the saved file stay whole.
        ed->setCaretPosition(int(text.indexOf("s2\"")));
        QTest::keyClicks(view, "x");
        QCOMPARE(folding->folds().size(), 5);
        QVERIFY(!view->document()->findBlockByNumber(ed->lineAt(int(text.indexOf("Title 2")))).isVisible());
        // Takes out the typed x, so that the text and the saved file can be compared with the
        // originals.
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(ed->text(), text);
        trigger(w, "mnuFileSave");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), page.toUtf8());
        f.close();
        // Selecting everything has to include the hidden lines as well, or copying a folded page
        // would lose text.
        view->selectAll();
        QCOMPARE(ed->selectedText(), text);

        // Find goes into a fold and opens it; the others stay.
        {
            FindDialog d(ed, &fx.frame);
            d.findEdit()->setText("word3");
            d.findButton()->click();
        }
        QCOMPARE(ed->selectedText(), QString("word3"));
        // Section s3 holds "word3", so its fold opens and four of the five are left.
        QCOMPARE(folding->folds().size(), 4);
        QVERIFY(view->textCursor().block().isVisible());

        // A fold whose end tag goes opens.
        const int end1 = int(ed->text().indexOf("</section>", ed->text().indexOf("s1\"")));
        // The ten characters are "</section>" of s1. Without its end tag that section has nothing
        // to fold to, and the folds left are s0, s2 and s4.
        ed->replaceRange(end1, end1 + 10, QString());
        QCOMPARE(folding->folds().size(), 3);

        // Fold and Unfold at the caret, by keys; the caret stays on the fold's first line.
        ed->setCaretPosition(int(ed->text().indexOf("word3")));
        QTest::keyClick(view, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(folding->folds().size(), 4);
        // The caret was on a line that the fold hides, so it has to move to a visible one: the
        // start of the section's first line.
        QCOMPARE(ed->caretPosition(), int(ed->text().indexOf("<section id=\"s3\">")));
        QTest::keyClick(view, Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(folding->folds().size(), 3);
        QTest::keyClick(view, Qt::Key_BracketRight, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(folding->folds().isEmpty());
        QCOMPARE(visibleLines().size(), ed->lineCount());
    }

    void severalCaretsTypeAsOne()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        QPlainTextEdit *view = widgetOf(ed);
        MultiCarets *carets = ed->extension<MultiCarets>();
        // Ten start tags without their ">", so that attributes and the closing ">" can be typed at
        // all of them together.
        const QString list = QString("<li\n").repeated(10) + "</ul>";
        ed->setText(list);
        ed->setCaretPosition(0);
        ed->setFocus();
        const Qt::KeyboardModifiers three = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
        // Each press adds a caret one line below: the first caret and nine more make ten, all at a
        // line start until End moves them behind "<li".
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(view, Qt::Key_Down, three);
        QCOMPARE(carets->count(), 10);
        QVERIFY(fx.frame.findChild<QLabel *>("panelPosition")->text().endsWith(", 10 carets"));
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClicks(view, " class=\"x\"");
        QCOMPARE(ed->text(), QString("<li class=\"x\"\n").repeated(10) + "</ul>");
        // The end tag at every caret, once each, the carets before it.
        QTest::keyClicks(view, ">x");
        QCOMPARE(ed->text(), QString("<li class=\"x\">x</li>\n").repeated(10) + "</ul>");
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        // A single undo takes back both runs of typing, with the end tags that came along, at all
        // ten carets.
        QCOMPARE(ed->text(), list);

        // Three lines pasted into three carets: a line each; copy joins the selections.
        ed->setText("a\nb\nc");
        ed->setCaretPosition(0);
        QTest::keyClick(view, Qt::Key_Down, three);
        QTest::keyClick(view, Qt::Key_Down, three);
        QApplication::clipboard()->setText("1\n2\n3");
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ed->text(), QString("1a\n2b\n3c"));
        // After the paste each caret stands behind its digit, so one Shift+Right selects a, b and
        // c. The copy joins them with line breaks, and Backspace then deletes all three.
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("a\nb\nc"));
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(ed->text(), QString("1\n2\n3"));
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(carets->count(), 1);

        // Next occurrences of the word at the caret, then typing replaces each.
        ed->setText("cat cats cat dog cat");
        ed->setCaretPosition(1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        // "cat" stands as a whole word at 0, 9 and 17. The one inside "cats" at 4 is passed over,
        // which is why that word survives the typing.
        QCOMPARE(carets->count(), 3);
        QTest::keyClicks(view, "pig");
        QCOMPARE(ed->text(), QString("pig cats pig dog pig"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), QString("cat cats cat dog cat"));

        // Ctrl+click adds a caret; a plain click goes back to one.
        ed->setText("one\ntwo");
        ed->setCaretPosition(0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, ed->characterRect(5).center());
        QCOMPARE(carets->count(), 2);
        QTest::keyClicks(view, "_");
        QCOMPARE(ed->text(), QString("_one\nt_wo"));
        // Ctrl+click on a caret takes it away and leaves the others.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, ed->characterRect(1).center());
        QCOMPARE(carets->count(), 1);
        // The second caret was set at 5. The "_" typed at the first caret and its own "_" have
        // moved it on to 7, and it stays there when the first one is taken away.
        QCOMPARE(ed->caretPosition(), 7);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ed->characterRect(2).center());
        QCOMPARE(carets->count(), 1);
        // A Ctrl+click where the caret already is adds nothing, then or later.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, ed->characterRect(2).center());
        QTest::keyClicks(view, "ab");
        QCOMPARE(carets->count(), 1);
        // The letters appear once. Had the Ctrl+click left a second caret at the same place, each
        // key would have been typed twice.
        QCOMPARE(ed->text(), QString("_oabne\nt_wo"));
    }

    void theWritingAidsWorkAtEveryCaret()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        QPlainTextEdit *view = widgetOf(ed);
        ed->setFocus();
        const Qt::KeyboardModifiers three = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
        // A start tag's name renamed at three carets: each end tag follows once.
        const QString list = "<li>a</li>\n<li>b</li>\n<li>c</li>";
        ed->setText(list);
        ed->setCaretPosition(3);
        QTest::keyClick(view, Qt::Key_Down, three);
        QTest::keyClick(view, Qt::Key_Down, three);
        // The three carets stand behind "li", so two Backspaces empty the names and "dt" fills
        // them. The end tags have to follow through the empty name in between.
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, "dt");
        QCOMPARE(ed->text(), QString("<dt>a</dt>\n<dt>b</dt>\n<dt>c</dt>"));
        QTest::keyClicks(view, " x");
        // The space ends the name: from there on the typing is an attribute and must not be copied
        // into the end tag.
        QCOMPARE(ed->text(), QString("<dt x>a</dt>\n<dt x>b</dt>\n<dt x>c</dt>"));
        // The typing, then each Backspace.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), list);
        QTest::keyClick(view, Qt::Key_Escape);

        // Both names of a pair selected as occurrences: each is renamed once, by its own caret.
        ed->setText("<li>a</li>");
        ed->setCaretPosition(2);
        QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ed->extension<MultiCarets>()->count(), 2);
        QTest::keyClicks(view, "dd");
        // Two things could change the end tag's name here, its own caret and the renaming that
        // follows the start tag. Both at work would give a name like "dddd".
        QCOMPARE(ed->text(), QString("<dd>a</dd>"));
        QTest::keyClick(view, Qt::Key_Escape);

        // Abbreviations expand at every caret, each caret in its own markup.
        ed->setText("ul>li\nol>li.a");
        ed->setCaretPosition(5);
        QTest::keyClick(view, Qt::Key_Down, three);
        // Down puts the second caret at column 5 of "ol>li.a", before ".a". End brings it behind
        // the whole abbreviation, which is what has to be expanded.
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClicks(view, "x");
        // In the document's tag case, upper by default.
        QCOMPARE(ed->text(), QString("<UL>\n\t<LI>x</LI>\n</UL>\n<OL>\n\t<LI CLASS=\"a\">x</LI>\n</OL>"));
        // Two steps back: first the typed x, then the expansion at both carets.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), QString("ul>li\nol>li.a"));
    }

    void blockSelectionTypesOnEveryLine()
    {
        FrameFixture fx;
        HtmlEditor *ed = fx.ed();
        QPlainTextEdit *view = widgetOf(ed);
        ed->setText("one\n\ttwo\nsix\nx\nseven");
        ed->setCaretPosition(0);
        ed->setFocus();
        QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(fx.doc()->isChecked("mnuToolsBlockSelection"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClicks(view, "> ");
        // The block is five lines high and no columns wide, so the typing goes in at the start of
        // each line and replaces nothing.
        QCOMPARE(ed->text(), QString("> one\n> \ttwo\n> six\n> x\n> seven"));
        // Two columns wide from the top: the tab's eight columns and the short line give what they have.
        ed->setCaretPosition(2);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(ed->extension<MultiCarets>()->count(), 5);
        // The block covers the two columns after "> ". That takes "on" from the first line, the
        // whole tab from the second although it is wider, "si" from the third, the single x from
        // the fourth and "se" from the last.
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(ed->text(), QString("> e\n> two\n> x\n> \n> ven"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), QString("> one\n> \ttwo\n> six\n> x\n> seven"));
        // A drag draws the rectangle too, past the end of short lines.
        ed->setText("abcd\nab\nabcd");
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, ed->characterRect(1).center());
        // Built by hand to carry the left button as held down during the move; without it the move
        // would not be a drag.
        QMouseEvent drag(QEvent::MouseMove, QPointF(ed->characterRect(int(QString("abcd\nab\nabc").size())).center()),
                         view->viewport()->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drag);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                            ed->characterRect(int(QString("abcd\nab\nabc").size())).center());
        // The drag goes from column 1 of the first line to offset 11, column 3 of the third. The
        // middle line ends at column 2 and so gives just its "b".
        QCOMPARE(ed->extension<MultiCarets>()->carets().selected(ed->text()), QStringList({"bc", "b", "bc"}));
        QTest::keyClick(view, Qt::Key_Escape);
        // A line that ends left of the rectangle is padded to its column when typed into.
        ed->setText("abcd\nab\nabcd");
        ed->setCaretPosition(3);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        // Moving the block over the short line must not pad it yet: the space is added with the
        // first typed character, as the next check shows.
        QCOMPARE(ed->text(), QString("abcd\nab\nabcd"));
        QTest::keyClicks(view, "x");
        QCOMPARE(ed->text(), QString("abcxd\nab x\nabcxd"));
        QTest::keyClick(view, Qt::Key_Escape);
        // Off again: Shift+Down selects lines as before.
        QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        ed->setCaretPosition(0);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        // With block selection off, Shift+Down leaves one caret and a selection that runs on
        // through the line break.
        QCOMPARE(ed->extension<MultiCarets>()->count(), 1);
        QCOMPARE(ed->selectedText(), QString("abcxd\n"));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEditingView)
#include "tst_EditingView.moc"

#include "core/settings/SettingKeys.h"
#include "gui/dialogs/GoToLineDialog.h"
#include "support/FrameFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace SettingKeys;

namespace {

QPlainTextEdit *widgetOf(HtmlEditor *ed)
{
    return qobject_cast<QPlainTextEdit *>(ed->widget());
}

// The colour the widget would paint the character at offset in, or an invalid
// colour when it has none of its own.
QColor colourAt(HtmlEditor *ed, int offset)
{
    const QTextBlock block = widgetOf(ed)->document()->findBlock(offset);
    const int at = offset - block.position();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length)
            return r.format.foreground().color();
    return QColor();
}

// Lets the widget paint what it shows.
void paint(HtmlEditor *ed)
{
    widgetOf(ed)->viewport()->repaint();
    QCoreApplication::processEvents();
}

} // namespace

class TestEditingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markupIsColouredAndFollowsEdits()
    {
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
        ed->setSelectedText(QStringLiteral("<!--"));
        paint(ed);
        const QColor comment = colourAt(ed, bold + 4);
        QVERIFY(comment.isValid() && comment != tag);
        ed->select(0, 4);
        ed->setSelectedText(QString());
        paint(ed);
        QCOMPARE(colourAt(ed, bold), tag);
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
        const int last = int(page.size()) - 2;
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
        auto state = [&](DocumentWindow *w) {
            return item == QLatin1String("mnuViewSyntaxColors") ? w->editor()->syntaxColors()
                                                                : w->editor()->lineNumbers();
        };
        DocumentWindow *first = fx.doc();
        QVERIFY(state(first));
        QVERIFY(first->isChecked(item.toLatin1().constData()));
        trigger(first, item.toLatin1().constData());
        QVERIFY(!state(first));
        QCOMPARE(fx.settings.store().fetchSetting(Options, key), QStringLiteral("False"));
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
        onNextModal<GoToLineDialog>([](GoToLineDialog *d) {
            auto *field = d->findChild<QSpinBox *>(QStringLiteral("txtLine"));
            auto *ok = d->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            auto *edit = field->findChild<QLineEdit *>();
            QCOMPARE(field->value(), 3); // the caret's line
            QCOMPARE(field->maximum(), 151);
            // Nothing and 0 are no line; more digits than the last line are refused as typed.
            for (const char *typed : {"", "0"}) {
                edit->setText(QString::fromLatin1(typed));
                QVERIFY2(!ok->isEnabled(), typed);
            }
            edit->clear();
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
        QTRY_COMPARE(widgetOf(fx.ed())->extraSelections().size(), 2);
        QCOMPARE(widgetOf(fx.ed())->extraSelections().at(1).cursor.selectionStart(), 13);
        fx.ed()->select(9, 9);
        QTRY_COMPARE(widgetOf(fx.ed())->extraSelections().size(), 0);
    }
};

QTEST_MAIN(TestEditingView)
#include "tst_EditingView.moc"

/*
 * Checks that the program can be worked from the keyboard and read in full: menu access keys,
 * focus and typing in dialogs, names for assistive technology, and texts that fit their controls.
 * Menu tests send keys to whichever popup is open and look at the menu or the text that results.
 * Dialog tests first set a handler for the next modal dialog and then trigger the menu command, so
 * the handler acts while the dialog is open. The fitting tests show the windows and compare font
 * metrics with the real sizes of the controls.
 */
#include "support/FrameFixture.h"

#include "core/help/Tips.h"
#include "core/settings/SettingKeys.h"
#include "gui/commands/FileCommands.h"
#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/LinkDialogs.h"
#include "gui/find/FindDialog.h"
#include "gui/help/HelpDialogs.h"
#include "gui/menus/AccessKeyMenu.h"
#include "gui/shell/Splash.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace {

// Presses keys one by one on whatever menu is open, as a user does.
void pressInMenus(const QList<int> &keys)
{
    // The popup is looked up anew for each key, because a key may open a submenu that then takes
    // the following ones. When no menu is open the check leaves just this helper, and the caller
    // goes on to its own comparison.
    for (int key : keys) {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY2(popup, "no menu is open");
        QTest::keyClick(popup, Qt::Key(key));
    }
}

// Gives the title when a menu is really open. A title that is merely highlighted in the bar gives
// an empty string.
QString openMenuTitle(MainFrame &frame)
{
    QAction *a = frame.menuBar()->activeAction();
    return a && QApplication::activePopupWidget() ? a->text() : QString();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The key is the character after a single ampersand, in upper case. A doubled ampersand stands
    // for the character itself and is passed over, so "A && &B" gives B.
    void accessKeys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("first") << "&HTML"
                               << "H";
        QTest::newRow("inner") << "Tile &Horizontally"
                               << "H";
        QTest::newRow("literal ampersand first") << "A && &B"
                                                 << "B";
        QTest::newRow("none") << "Cascade"
                              << "";
        QTest::newRow("lower case") << "H&ead"
                                    << "E";
    }
    void accessKeys()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        const QChar k = AccessKeyMenu::accessKey(caption);
        // A null QChar turned into a QString would be one character long, not empty, so it is
        // translated before comparing.
        QCOMPARE(k.isNull() ? QString() : QString(k), key);
    }

    void altHOpensHtmlEveryTime()
    {
        FrameFixture f;
        QWidget *editor = f.ed()->widget();
        // Repeated because state left in the menu bar by one round could stop the next from
        // opening the menu.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(editor, Qt::Key_H, Qt::AltModifier);
            QCOMPARE(openMenuTitle(f.frame), QStringLiteral("&HTML"));
            // The first Escape closes the menu. The second goes to the bar itself, so that no
            // title stays highlighted for the next round.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::keyClick(f.frame.menuBar(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
    }

    // A letter shared by several entries moves the highlight from one to the next and needs Return
    // to choose. A letter that belongs to one entry acts at once, as the last keys of each row do
    // without a Return.
    void sharedLettersMoveBeforeTheyChoose_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("result");
        // F F Enter: Format, not Frames; H 3 there: Heading, H3.
        QTest::newRow("heading 3") << QList<int>{Qt::Key_F, Qt::Key_F, Qt::Key_Return, Qt::Key_H, Qt::Key_3}
                                   << "<H3>x</H3>";
        // T T Enter: Tables, not Top Level; H there: Header.
        QTest::newRow("table header") << QList<int>{Qt::Key_T, Qt::Key_T, Qt::Key_Return, Qt::Key_H} << "<TH>x</TH>";
    }
    void sharedLettersMoveBeforeTheyChoose()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, result);
        FrameFixture f;
        f.ed()->setText("x");
        // The x is selected so that the chosen command puts its tags around it.
        f.ed()->select(0, 1);
        QMenu *html = f.doc()->menus().menu(QStringLiteral("mnuHtml"));
        html->popup(QPoint(10, 10));
        QTRY_VERIFY(QApplication::activePopupWidget());
        // One press of a shared letter opens nothing.
        QTest::keyClick(html, Qt::Key_F);
        // Format and Frames share the F, so after one press the menu itself must still be the
        // active popup, with no submenu over it.
        QCOMPARE(QApplication::activePopupWidget(), html);
        QTest::keyClick(html, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Opened afresh, so that the trial press above does not count towards the key sequence.
        html->popup(QPoint(10, 10));
        QTRY_VERIFY(QApplication::activePopupWidget());
        pressInMenus(keys);
        // Waits, because the command may run after the key press has returned.
        QTRY_COMPARE(f.ed()->text(), result);
    }

    void colourBarsTakeTheKeyboard()
    {
        FrameFixture f;
        onNextModal<ColorDialog>([](ColorDialog *d) {
            // A widget can hold the focus only in the active window, so the dialog is activated
            // before setFocus().
            QApplication::setActiveWindow(d);
            d->redBar()->setFocus();
            QVERIFY(d->redBar()->hasFocus());
            QTest::keyClick(d->redBar(), Qt::Key_Right);
            QCOMPARE(d->redBar()->value(), 1);
            // Page Down moves by 10, from 1 to 11. Right and Left move by 1 and cancel out below.
            QTest::keyClick(d->redBar(), Qt::Key_PageDown);
            QCOMPARE(d->redBar()->value(), 11);
            QTest::keyClick(d->redBar(), Qt::Key_Right);
            QTest::keyClick(d->redBar(), Qt::Key_Left);
            QCOMPARE(d->redBar()->value(), 11);
            // 11 is 0B in hexadecimal. Green and blue are still 0.
            QCOMPARE(d->txtcode()->text(), QStringLiteral("#0B0000"));
            // Tab walks the bars in order, then on to the buttons.
            QTest::keyClick(d->redBar(), Qt::Key_Tab);
            QVERIFY(d->greenBar()->hasFocus());
            QTest::keyClick(d->greenBar(), Qt::Key_Tab);
            QVERIFY(d->blueBar()->hasFocus());
        });
        trigger(f.doc(), "mnuInsertColor");
    }

    void findTextIsSelectedSoTypingReplacesIt()
    {
        FrameFixture f;
        f.ed()->setText("say Hello");
        // "Hello" becomes the find text and must open selected: the typed x then replaces it,
        // where otherwise it would be added to it.
        f.ed()->select(4, 9);
        QString typed;
        onNextModal<FindDialog>([&typed](FindDialog *d) {
            QTest::keyClicks(d->findEdit(), QStringLiteral("x"));
            typed = d->findEdit()->text();
        });
        trigger(f.doc(), "mnuEditIndex", 8);
        QCOMPARE(typed, QStringLiteral("x"));
    }

    void typedEntriesKeepTheirCase()
    {
        FrameFixture f;
        f.ed()->setText(QString());
        onNextModal<ImageDialog>([](ImageDialog *d) {
            // The first round puts the lower-case name into the list of earlier entries, which the
            // second dialog then offers.
            d->imageCombo()->setEditText(QStringLiteral("img8.gif"));
            d->okButton()->click();
        });
        trigger(f.doc(), "mnuHtmlLinkIndex", 0);
        f.ed()->setText(QString());
        onNextModal<ImageDialog>([](ImageDialog *d) {
            QCOMPARE(d->imageCombo()->count(), 1);
            d->imageCombo()->setFocus();
            // The default completer of an editable QComboBox ignores case and completes in place,
            // so it could turn this into the stored "img8.gif". What was typed has to win.
            QTest::keyClicks(d->imageCombo()->lineEdit(), QStringLiteral("IMG8.GIF"));
            QCOMPARE(d->imageCombo()->currentText(), QStringLiteral("IMG8.GIF"));
            QTest::keyClick(d->imageCombo()->lineEdit(), Qt::Key_Return);
        });
        trigger(f.doc(), "mnuHtmlLinkIndex", 0);
        QCOMPARE(f.ed()->text(), QStringLiteral("<IMG SRC=\"IMG8.GIF\">"));
        // The newest entry comes first, and names that differ in case are kept as two entries.
        QCOMPARE(f.settings.store().fetchSetting(SettingKeys::InlineImages, "Item1"), QStringLiteral("IMG8.GIF"));
        QCOMPARE(f.settings.store().fetchSetting(SettingKeys::InlineImages, "Item2"), QStringLiteral("img8.gif"));

        f.ed()->setText(QString());
        onNextModal<HyperlinkDialog>([](HyperlinkDialog *d) {
            d->linkCombo()->setEditText(QStringLiteral("a.htm"));
            d->targetCombo()->setFocus();
            // The target box must keep the typed case as well.
            QTest::keyClicks(d->targetCombo()->lineEdit(), QStringLiteral("_TOP"));
            d->okButton()->click();
        });
        trigger(f.doc(), "mnuHtmlLinkIndex", 1);
        // Nothing was selected, so the two tags stand with no text between them.
        QCOMPARE(f.ed()->text(), QStringLiteral("<A HREF=\"a.htm\" TARGET=\"_TOP\"></A>"));
    }

    // accessibleName() returns just what was set on the widget itself. A label placed beside a
    // control, or made its buddy, would not satisfy these checks.
    void controlsAreNamedByTheirLabels()
    {
        FrameFixture f;
        HyperlinkDialog link(QString(), true, &f.frame);
        QCOMPARE(link.linkCombo()->accessibleName(), QStringLiteral("URL"));
        QCOMPARE(link.targetCombo()->accessibleName(), QStringLiteral("Target"));
        ImageDialog image(QString(), true, &f.frame);
        QCOMPARE(image.altTextEdit()->accessibleName(), QStringLiteral("Alternate Text"));
        QCOMPARE(image.alignCombo()->accessibleName(), QStringLiteral("Alignment"));
        AnchorDialog anchor(AnchorDialog::Target, QString(), true, &f.frame);
        QCOMPARE(anchor.nameCombo()->accessibleName(), QStringLiteral("Target Name"));
    }

    void everyTextFitsItsControl()
    {
        FrameFixture f;
        Tips::Generator tips;
        // The dialogs have the frame as parent and are owned here too. Being declared after the
        // frame, the vector is destroyed first, and each dialog leaves its parent before the frame
        // goes.
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.emplace_back(new HyperlinkDialog(QString(), true, &f.frame));
        dialogs.emplace_back(new ImageDialog(QString(), true, &f.frame));
        dialogs.emplace_back(new AnchorDialog(AnchorDialog::Local, QString(), true, &f.frame));
        dialogs.emplace_back(new AnchorDialog(AnchorDialog::Target, QString(), true, &f.frame));
        dialogs.emplace_back(new ColorDialog(QString(), &f.frame));
        dialogs.emplace_back(new FindDialog(f.ed(), &f.frame));
        dialogs.emplace_back(new TipsDialog(tips, &f.frame));
        dialogs.emplace_back(new AboutDialog(&f.frame));
        // Misfits are collected instead of failing at the first, so one run names them all.
        QStringList clipped;
        for (const auto &d : dialogs) {
            // Shown first, so that the sizes measured are the ones the user gets.
            d->show();
            if (d->width() < Prompts::widthForTitle(d->windowTitle()))
                clipped << d->windowTitle() + ": title";
            for (QLabel *l : d->findChildren<QLabel *>()) {
                // Labels that wrap are not bound to one line, and those that are empty or hold a
                // picture have no text to measure.
                if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
                    continue;
                QString text = l->text();
                // The ampersand marks the access key and is not drawn, so it must not add to the
                // width. A literal ampersand would be dropped too.
                text.remove('&');
                if (QFontMetrics(l->font()).horizontalAdvance(text) > l->contentsRect().width())
                    clipped << d->windowTitle() + ": " + text;
            }
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
                QString text = b->text();
                text.remove('&');
                // A margin of 8 pixels is taken off each button, so one 80 wide has room for 72. A
                // check box also loses the width of its icon size, allowing for the box in front
                // of the text.
                const int room = qobject_cast<QCheckBox *>(b) ? b->width() - b->iconSize().width() - 8 : b->width() - 8;
                if (QFontMetrics(b->font()).horizontalAdvance(text) > room)
                    clipped << d->windowTitle() + ": " + text;
            }
            d->hide();
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));

        // One font where the design has one: Find's labels, options and frame alike.
        FindDialog find(f.ed(), &f.frame);
        // The set keeps one entry for each different size among the bold labels, check boxes and
        // group boxes. Exactly one is expected, so finding no bold text at all would fail as well.
        QSet<qreal> sizes;
        for (QWidget *w : find.findChildren<QWidget *>())
            if ((qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QGroupBox *>(w))
                && w->font().bold())
                sizes.insert(w->font().pointSizeF());
        QCOMPARE(sizes.size(), 1);
    }

    void everyTipShowsWhole()
    {
        FrameFixture f;
        Tips::Generator tips;
        TipsDialog d(tips, &f.frame);
        d.show();
        // Tips are numbered from 1 up to and including Tips::Count.
        for (int n = 1; n <= Tips::Count; ++n) {
            d.showTip(n);
            QApplication::processEvents();
            // A scroll bar with maximum 0 has nowhere to go, which means the whole tip is in view.
            QVERIFY2(d.tipsText()->verticalScrollBar()->maximum() == 0, qPrintable("tip " + QString::number(n)));
        }
        QVERIFY(d.rect().contains(d.closeButton()->geometry()));
    }

    void readOnlyBoxesShowTheirWholeValue()
    {
        FrameFixture f;
        ColorDialog d(QString(), &f.frame);
        d.show();
        const QLineEdit *code = d.txtcode();
        // The 8 pixels leave room for the frame and margins of the box, so the text must be
        // clearly narrower than the control.
        QVERIFY(QFontMetrics(code->font()).horizontalAdvance(code->text()) + 8 < code->width());
        // Its label ends before the box begins.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->text() == "Code:")
                QVERIFY(l->geometry().right() < code->x());
    }

    void splashShowsAllItsText()
    {
        FreshSettings settings;
        Splash splash(60000, 60000);
        splash.show();
        QVERIFY(splash.width() >= Prompts::widthForTitle(splash.windowTitle()));
        const QVector<Splash::Text> &texts = splash.texts();
        QCOMPARE(texts.size(), 4);
        for (const Splash::Text &t : texts) {
            // The splash draws these texts itself, so no label can be measured. Each text is
            // checked against the box it is drawn in, and each box against the window.
            QVERIFY2(QFontMetrics(t.font).horizontalAdvance(t.text) <= t.box.width(), qPrintable(t.text));
            QVERIFY2(splash.rect().contains(t.box), qPrintable(t.text));
            // Texts on one line must not run into each other ("Author:" and its name).
            for (const Splash::Text &other : texts) {
                // Two texts share a row when their centres are less than half the smaller height
                // apart: with heights of 20 and 30, less than 10.
                const bool sameRow = std::abs(other.box.center().y() - t.box.center().y())
                                     < std::min(other.box.height(), t.box.height()) / 2;
                // The rectangle the letters really cover, from the left edge of the box. Boxes may
                // overlap as long as the drawn texts do not.
                const auto inked = [](const Splash::Text &x) {
                    return QRect(x.box.topLeft(),
                                 QSize(QFontMetrics(x.font).horizontalAdvance(x.text), x.box.height()));
                };
                // A text is not compared with itself. The test on the address comes first and lets
                // that pair pass.
                QVERIFY2(&other == &t || !sameRow || !inked(other).intersects(inked(t)),
                         qPrintable(t.text + " overlaps " + other.text));
            }
        }
        // The window paints its text, so assistive technology reads it from the window.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&splash);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("HTML Quendle! Welcome."));
        // The description has to carry the painted text, as there are no child labels to read it
        // from.
        QVERIFY2(a->text(QAccessible::Description).contains(QStringLiteral("The Quendle Team")),
                 qPrintable(a->text(QAccessible::Description)));
    }

    void filtersShowTheirPatternOnce()
    {
        // Qt takes the last bracketed part of a filter as its pattern. The first caption lists
        // extensions that differ from its pattern "*.htm*", so both are shown. In the other two
        // the pattern appears once.
        QCOMPARE(Prompts::qtFilters(FileCommands::OpenFilter),
                 (QStringList{"HTML Files (*.htm, *.html) (*.htm*)", "Text File (*.txt)", "All File (*.*)"}));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_Keyboard.moc"

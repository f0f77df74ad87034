/*
 * Puts the caret inside a tag, runs Edit Tag and checks that the right dialog opens filled from
 * the tag, and that only the changed values are written back. The dialogs are modal, so the
 * handler that reads, fills and closes one is registered with onNextModal before the command that
 * opens it. The last tests cover the colour codes found in a page and the commands that change the
 * case of tags.
 */
#include "support/FrameFixture.h"

#include "core/filetype/FileType.h"
#include "gui/assist/ColorSwatches.h"
#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/LinkDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>

namespace {

struct Fixture : FrameFixture {
    // The page with "|" as the caret, then F3 (or Edit Tag from the menu, once a
    // dialog has taken the activation the offscreen platform does not give back).
    void editTagAt(const QString &marked, bool byKey = false)
    {
        QString page = marked;
        // The text needs a "|". Its index is the caret position once it is removed: "O|ld" becomes
        // "Old" with the caret at 1.
        const int caret = int(page.indexOf(QLatin1Char('|')));
        page.remove(caret, 1);
        ed()->setText(page);
        ed()->setCaretPosition(caret);
        ed()->setFocus();
        if (byKey)
            QTest::keyClick(ed()->widget(), Qt::Key_F3);
        else
            trigger(doc(), "mnuToolsEditTag");
    }
};

} // namespace

class TestEditTag : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hyperlink()
    {
        Fixture f;
        onNextModal<HyperlinkDialog>([](HyperlinkDialog *d) {
            QCOMPARE(d->linkCombo()->currentText(), QStringLiteral("old.html"));
            QCOMPARE(d->targetCombo()->currentText(), QStringLiteral("_top"));
            d->linkCombo()->setEditText(QStringLiteral("new.html"));
            d->okButton()->click();
        });
        f.editTagAt(QStringLiteral("<A HREF=\"old.html\" TARGET=\"_top\" class=\"nav\">O|ld</A>"), true);
        // Only the link's value is replaced. The case of the names, the quotes, the unchanged
        // target and the class attribute, for which the dialog is given no value, stay as written.
        QCOMPARE(f.ed()->text(), QStringLiteral("<A HREF=\"new.html\" TARGET=\"_top\" class=\"nav\">Old</A>"));
        // Remembered as when inserting.
        bool offered = false;
        // A check inside the handler returns only from the handler, so the result is carried out
        // in a flag. It starts as false, so the test also fails if no dialog opens.
        onNextModal<HyperlinkDialog>([&offered](HyperlinkDialog *d) {
            offered = d->linkCombo()->itemText(0) == QStringLiteral("new.html");
            d->cancelButton()->click();
        });
        f.editTagAt(QStringLiteral("<a href=x.html>|x</a>"));
        QVERIFY(offered);
        QCOMPARE(f.ed()->text(), QStringLiteral("<a href=x.html>x</a>"));
    }

    void image()
    {
        Fixture f;
        // align is not in the tag yet and has to be written new. With the uppercase option off it
        // must come out in small letters.
        f.doc()->setChecked("mnuOptionsUppercase", -1, false);
        onNextModal<ImageDialog>([](ImageDialog *d) {
            QCOMPARE(d->imageCombo()->currentText(), QStringLiteral("a.gif"));
            QCOMPARE(d->altTextEdit()->text(), QStringLiteral("A & B"));
            QCOMPARE(d->alignCombo()->currentText(), QString());
            d->altTextEdit()->clear();
            d->alignCombo()->setCurrentIndex(1);
            d->okButton()->click();
        });
        f.editTagAt(QStringLiteral("<img width=2 src='a.gif' alt=\"A &amp; B\"| border=0>"));
        // The emptied alt text removes its attribute altogether, the new align goes to the end,
        // and width, src and border keep their form and order.
        QCOMPARE(f.ed()->text(), QStringLiteral("<img width=2 src='a.gif' border=0 align=right>"));
    }

    void anchors()
    {
        Fixture f;
        onNextModal<AnchorDialog>([](AnchorDialog *d) {
            // One dialog class serves both ends of a link, and the object name tells them apart:
            // frmLocal for an href to "#part1", frmTarget for the id or name itself. The "#" is
            // not shown in the dialog but is there again in the page.
            QCOMPARE(d->objectName(), QStringLiteral("frmLocal"));
            QCOMPARE(d->nameCombo()->currentText(), QStringLiteral("part1"));
            d->nameCombo()->setEditText(QStringLiteral("part2"));
            d->okButton()->click();
        });
        f.editTagAt(QStringLiteral("<a href=\"#part1\">to |part</a>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<a href=\"#part2\">to part</a>"));
        onNextModal<AnchorDialog>([](AnchorDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmTarget"));
            QCOMPARE(d->nameCombo()->currentText(), QStringLiteral("top2"));
            d->nameCombo()->setEditText(QStringLiteral("start"));
            d->okButton()->click();
        });
        f.editTagAt(QStringLiteral("<a id='top2' class=x|></a>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<a id='start' class=x></a>"));
    }

    void colour()
    {
        Fixture f;
        onNextModal<ColorDialog>([](ColorDialog *d) {
            // The three bars take the hex pairs of #3C6E9F. Only red is moved, so the result must
            // be #FF6E9F with the other two pairs intact.
            QCOMPARE(d->redBar()->value(), 0x3C);
            QCOMPARE(d->greenBar()->value(), 0x6E);
            QCOMPARE(d->blueBar()->value(), 0x9F);
            d->redBar()->setValue(0xFF);
            d->insertButton()->click();
        });
        f.editTagAt(QStringLiteral("<body bgcolor=\"#3C|6E9F\" text=black>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<body bgcolor=\"#FF6E9F\" text=black>"));
    }

    void nothingToEdit()
    {
        Fixture f;
        // The caret is inside a tag, but one without a dialog, so the answer is a status message
        // and no modal window.
        f.editTagAt(QStringLiteral("<p class=|x>text</p>"), true);
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("No dialog edits this tag."));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void colourSwatches()
    {
        Fixture f;
        const QString page = QStringLiteral("<style>\n  h1 { color: #336699 }\n</style>\n<p>#fff</p><font color=red>");
        f.ed()->setText(page);
        QApplication::processEvents(); // painted once: the colouring knows the lines' states
        // The codes must be found with syntax colouring on and then with it off, so finding them
        // may not depend on the colours being shown.
        for (const bool colours : {true, false}) {
            f.doc()->setSyntaxColors(colours);
            QStringList found;
            for (const auto &c : f.ed()->extension<ColorSwatches>()->codesIn(0, f.ed()->length()))
                found << page.mid(c.start, c.length);
            // "#fff" is missing on purpose: it is text of a paragraph, while the other two stand
            // in a style sheet and in a colour attribute.
            QCOMPARE(found, (QStringList{"#336699", "red"}));
        }
    }

    void tagCase()
    {
        Fixture f;
        f.ed()->setText(QStringLiteral("<P Class=\"A\">x</P>\n<!-- <B> -->\n<Svg viewBox=\"0 0 1 1\"></Svg>"));
        trigger(f.doc(), "mnuToolsTagLower");
        QCOMPARE(f.ed()->text(), QStringLiteral("<p class=\"A\">x</p>\n<!-- <B> -->\n<svg viewBox=\"0 0 1 1\"></svg>"));
        // The four are the start and end tags of P and Svg. The B inside the comment is neither
        // changed nor counted, and viewBox keeps its capital because SVG attribute names depend on
        // case.
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("4 tags changed."));
        QVERIFY(!f.doc()->tagsUppercase());
        // One undo step; only the selected lines.
        QTest::keyClick(f.ed()->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.ed()->text(), QStringLiteral("<P Class=\"A\">x</P>\n<!-- <B> -->\n<Svg viewBox=\"0 0 1 1\"></Svg>"));
        // The selection covers only "<P", yet the end tag on that line changes too: the command
        // works on whole lines. The Svg line lies outside and stays.
        f.ed()->select(0, 2);
        trigger(f.doc(), "mnuToolsTagUpper");
        QCOMPARE(f.ed()->text(), QStringLiteral("<P CLASS=\"A\">x</P>\n<!-- <B> -->\n<Svg viewBox=\"0 0 1 1\"></Svg>"));
        QVERIFY(f.doc()->tagsUppercase());
        // XML names are case-sensitive: left as they are.
        f.doc()->setFileType(FileType::Type::Xml);
        f.ed()->setText(QStringLiteral("<linearGradient/>"));
        trigger(f.doc(), "mnuToolsTagLower");
        QCOMPARE(f.ed()->text(), QStringLiteral("<linearGradient/>"));
        QCOMPARE(f.frame.statusBar()->currentMessage(),
                 QStringLiteral("Tag Case changes HTML tags only, not those of XML files."));
    }
};

QTEST_MAIN(TestEditTag)
#include "tst_EditTag.moc"

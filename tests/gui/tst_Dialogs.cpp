/*
 * Drives the editor's HTML dialogs, toolbar and right-button menu through a real frame, and checks
 * the text, the stored settings and the focus they leave behind. Each test builds its own fixture
 * on the stack, so text and settings start anew. A test that opens a modal dialog first registers
 * a handler, then triggers the menu entry or button. The handler fills in and answers the dialog
 * while the trigger is still running, so the checks after it see the finished result.
 */
#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include "core/dialogs/DialogPlacement.h"
#include "core/settings/SettingKeys.h"
#include "core/tags/HtmlCatalogue.h"
#include "gui/dialogs/ColorDialog.h"
#include "gui/dialogs/GoToLineDialog.h"
#include "gui/dialogs/LinkDialogs.h"
#include "gui/dialogs/WrapDialog.h"
#include "gui/editor/HtmlEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Starts with the word "home" selected: in "go home now" it takes up offsets 3 to 6, and the 7
// passed to select is the end, one past the last character. The expected texts below rest on this
// selection.
struct Fixture : FrameFixture {
    Fixture()
    {
        ed()->setText("go home now");
        ed()->select(3, 7);
    }
};

// Opens one of HTML > Hyperlink's dialogs (image, remote, local, target) and runs body on it.
template <typename D> void runLinkDialog(Fixture &f, int index, const std::function<void(D *)> &body)
{
    // The handler must be registered before the trigger. The callers check the document as soon as
    // this function returns, so the dialog has to be answered and gone by then.
    onNextModal<D>(body);
    trigger(f.doc(), "mnuHtmlLinkIndex", index);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each dialog's window stands where the rule puts it over a maximised frame
    // and over one moved and resized.
    void dialogsArePlacedOverTheFrame()
    {
        FrameFixture fx;
        for (const bool maximised : {true, false}) {
            if (maximised) {
                fx.frame.showMaximized();
            } else {
                // The first round left the frame maximised, so it goes back to normal before the
                // new geometry is set. The odd position and size keep a dialog from matching by
                // standing at a screen corner or centre.
                fx.frame.showNormal();
                fx.frame.setGeometry(137, 91, 700, 520);
            }
            // Lets the window's state and size changes arrive before the frame's geometry is read
            // for the expected position.
            QApplication::processEvents();
            // Functions rather than finished dialogs, so that each dialog is built only after the
            // frame has taken its place for this round, and only one exists at a time.
            const std::function<QDialog *()> makers[] = {
                [&] { return new HyperlinkDialog(QString(), false, &fx.frame); },
                [&] { return new ImageDialog(QString(), false, &fx.frame); },
                [&] { return new AnchorDialog(AnchorDialog::Local, QString(), false, &fx.frame); },
                [&] { return new AnchorDialog(AnchorDialog::Target, QString(), false, &fx.frame); },
                [&] { return new ColorDialog(QString(), &fx.frame); },
            };
            for (const auto &make : makers) {
                // The frame is the dialog's parent, but the pointer deletes the dialog first at
                // the end of each turn. Qt then takes it off the parent's list, so it is not
                // deleted twice.
                std::unique_ptr<QDialog> d(make());
                d->show();
                QApplication::processEvents();
                QCOMPARE(d->frameGeometry().topLeft(), centerOverFrame(fx.frame.frameGeometry(), d->size()));
                d->close();
            }
        }
    }

    void hyperlinkDialog()
    {
        Fixture f;
        runLinkDialog<HyperlinkDialog>(f, 1, [](HyperlinkDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Remote Hyperlink"));
            // No link has been stored yet under this fixture's settings, so the history starts
            // empty.
            QCOMPARE(d->linkCombo()->count(), 0);
            QCOMPARE(d->linkCombo()->currentText(), QString());
            QStringList targets;
            for (int i = 0; i < d->targetCombo()->count(); ++i)
                targets << d->targetCombo()->itemText(i);
            QCOMPARE(targets, (QStringList{"_top", "_parent", "_blank", "_self"}));
            QVERIFY(d->okButton()->isDefault());
            // The leading space is deliberate: the address must reach both the HREF and the
            // history exactly as typed, without trimming.
            d->linkCombo()->setEditText(" a.htm");
            d->targetCombo()->setEditText("myframe");
            d->okButton()->click();
            QCOMPARE(d->result(), int(QDialog::Accepted));
        });
        QCOMPARE(f.ed()->text(), QStringLiteral("go <A HREF=\" a.htm\" TARGET=\"myframe\">home</A> now"));

        // A second dialog, built but never shown, reads the history the first one stored. The old
        // link is offered in the list but not filled in as the current text.
        HyperlinkDialog again(QString(), false, &f.frame);
        QCOMPARE(again.linkCombo()->count(), 1);
        QCOMPARE(again.linkCombo()->itemText(0), QStringLiteral(" a.htm"));
        QCOMPARE(again.linkCombo()->currentText(), QString());
    }

    void emptyUrlGivesTheSkeletonAndSavesNothing()
    {
        Fixture f;
        f.ed()->setText(QString());
        // With no address, the alternative text and alignment are dropped too: only the bare tag
        // with an empty SRC goes in, and no empty entry may enter the image history.
        runLinkDialog<ImageDialog>(f, 0, [](ImageDialog *d) {
            d->altTextEdit()->setText("ignored");
            d->alignCombo()->setCurrentIndex(0);
            d->okButton()->click();
        });
        QCOMPARE(f.ed()->text(), QStringLiteral("<IMG SRC=\"\">"));
        QVERIFY(f.settings.store().fetchSection(SettingKeys::InlineImages).isEmpty());
    }

    void imageDialog()
    {
        Fixture f;
        // Tags come out in capitals until this option is switched, so the tag below is expected in
        // small letters. What the user typed keeps its case, as "Logo.GIF" shows.
        trigger(f.doc(), "mnuOptionsUppercase");
        runLinkDialog<ImageDialog>(f, 0, [](ImageDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Inline Image"));
            // Index -1 means no alignment is chosen at first, though three are on offer.
            QCOMPARE(d->alignCombo()->currentIndex(), -1);
            QCOMPARE(d->alignCombo()->count(), 3);
            QVERIFY(!d->alignCombo()->isEditable());
            d->imageCombo()->setEditText("Logo.GIF");
            d->altTextEdit()->setText("Our Logo");
            d->alignCombo()->setCurrentText("right");
            d->okButton()->click();
        });
        // The image goes in before the selection, at offset 3, and "home" stays; the link dialogs
        // wrap the selected word instead.
        QCOMPARE(f.ed()->text(), QStringLiteral("go <img src=\"Logo.GIF\" alt=\"Our Logo\" align=\"right\">home now"));
        QCOMPARE(f.settings.store().fetchSetting(SettingKeys::InlineImages, "Item1"), QStringLiteral("Logo.GIF"));
    }

    void cancelChangesNothing()
    {
        Fixture f;
        runLinkDialog<AnchorDialog>(f, 3, [](AnchorDialog *d) {
            QCOMPARE(d->cancelButton()->objectName(), QStringLiteral("Cancel"));
            d->nameCombo()->setEditText("new");
            d->cancelButton()->click();
            QCOMPARE(d->result(), int(QDialog::Rejected));
        });
        QCOMPARE(f.ed()->text(), QStringLiteral("go home now"));
        // A name typed and then cancelled must not be remembered either.
        QVERIFY(f.settings.store().fetchSection(SettingKeys::Targets).isEmpty());
        // Esc too.
        runLinkDialog<AnchorDialog>(f, 2, [](AnchorDialog *d) {
            d->nameCombo()->setEditText("x");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(f.ed()->text(), QStringLiteral("go home now"));
    }

    void anchorsKeepSeparateHistories()
    {
        Fixture f;
        runLinkDialog<AnchorDialog>(f, 3, [](AnchorDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Target."));
            d->nameCombo()->setEditText("top");
            d->okButton()->click();
        });
        QCOMPARE(f.ed()->text(), QStringLiteral("go <A NAME=\"top\">home</A> now"));
        f.ed()->setText("Start");
        f.ed()->select(0, 5);
        runLinkDialog<AnchorDialog>(f, 2, [](AnchorDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Local Hyperlink."));
            // "top" was stored a moment ago by the target dialog. An empty list here shows that
            // the local links do not share that history.
            QCOMPARE(d->nameCombo()->count(), 0);
            d->nameCombo()->setEditText("top");
            // Enter presses Ok from the name box.
            d->nameCombo()->setFocus();
            QTest::keyClick(d->nameCombo(), Qt::Key_Return);
        });
        // The name is typed without "#"; the local link adds it in the HREF, while the history
        // keeps the plain "top".
        QCOMPARE(f.ed()->text(), QStringLiteral("<A HREF=\"#top\">Start</A>"));
        AnchorDialog local2(AnchorDialog::Local, QString(), true, &f.frame);
        QCOMPARE(local2.nameCombo()->itemText(0), QStringLiteral("top"));
        AnchorDialog target2(AnchorDialog::Target, QString(), true, &f.frame);
        QCOMPARE(target2.nameCombo()->count(), 1);
    }

    void colorDialog()
    {
        Fixture f;
        onNextModal<ColorDialog>([](ColorDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Color Codes."));
            QCOMPARE(d->txtcode()->text(), QStringLiteral("#000000"));
            // Cancel is the default button, which is why Enter on a scroll bar, tried further
            // down, closes the dialog without inserting.
            QVERIFY(d->cancelButton()->isDefault());
            QCOMPARE(d->redBar()->maximum(), 255);
            QCOMPARE(d->redBar()->pageStep(), 10);
            // 15 and 16 lie on either side of the step to a second hex digit: 15 must be padded to
            // "0F", and 16 gives "10".
            d->redBar()->setValue(15);
            QCOMPARE(d->txtcode()->text(), QStringLiteral("#0F0000"));
            d->redBar()->setValue(16);
            QCOMPARE(d->txtcode()->text(), QStringLiteral("#100000"));
            // Red 255, green 128 and blue 0 give FF, 80 and 00, the "#FF8000" expected in the
            // text.
            d->redBar()->setValue(255);
            d->greenBar()->setValue(128);
            QCOMPARE(d->colorSwatch()->palette().color(QPalette::Window), QColor(255, 128, 0));
            d->insertButton()->click();
        });
        trigger(f.doc(), "mnuInsertColor");
        QCOMPARE(f.ed()->text(), QStringLiteral("go #FF8000home now"));
        QCOMPARE(f.settings.store().fetchSetting("Color Codes", "Green"), QStringLiteral("128"));
        onNextModal<ColorDialog>([](ColorDialog *d) {
            // The bars start from the values stored by the last insertion.
            QCOMPARE(d->redBar()->value(), 255);
            QCOMPARE(d->txtcode()->text(), QStringLiteral("#FF8000"));
            d->blueBar()->setValue(9);
            // Enter on a scroll bar closes without inserting or storing.
            d->blueBar()->setFocus();
            QTest::keyClick(d->blueBar(), Qt::Key_Return);
            QCOMPARE(d->result(), int(QDialog::Rejected));
        });
        trigger(f.doc(), "mnuInsertColor");
        QCOMPARE(f.ed()->text(), QStringLiteral("go #FF8000home now"));
        // Blue was moved to 9 but never inserted, so the store still holds the 0 from the first
        // dialog.
        QCOMPARE(f.settings.store().fetchSetting("Color Codes", "Blue"), QStringLiteral("0"));
    }

    void menuOpensTheDialogs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("image") << 0 << "HTML Quendle! Inline Image";
        QTest::newRow("remote") << 1 << "HTML Quendle! Remote Hyperlink";
        QTest::newRow("local") << 2 << "HTML Quendle! Local Hyperlink.";
        QTest::newRow("target") << 3 << "HTML Quendle! Target.";
    }
    void menuOpensTheDialogs()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        Fixture f;
        QString seen;
        // The handler only reads the title and enters nothing, so the document must come out
        // unchanged.
        onNextModal<QDialog>([&](QDialog *d) { seen = d->windowTitle(); });
        trigger(f.doc(), "mnuHtmlLinkIndex", index);
        QCOMPARE(seen, caption);
        QCOMPARE(f.ed()->text(), QStringLiteral("go home now"));
    }

    void toolbarLayout()
    {
        Fixture f;
        QStringList tips;
        for (QAction *a : f.frame.toolHtml()->actions())
            tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
        // Compared letter for letter and in order, with "|" for each separator, so a changed tip
        // or a moved button or group fails here.
        QCOMPARE(tips, (QStringList{"Header 1",         "Header 2",        "Header 3",        "|", "Bold",
                                    "Italic",           "Underline",       "Center",          "|", "Hotizontal Rule",
                                    "Comment",          "Line Break",      "Paragraph",       "|", "List Item",
                                    "Numbered List",    "Buleted List",    "Definition List", "|", "Inline Image",
                                    "Remote Hyperlink", "Local Hyperlink", "Target"}));
        for (QAction *a : f.frame.toolHtml()->actions())
            QVERIFY(a->isSeparator() || !a->icon().isNull());
    }

    void toolbarKeysMatchTheirMenuEntries()
    {
        Fixture f;
        for (const HtmlCatalogue::ToolButton &b : HtmlCatalogue::toolbar()) {
            // Passes over entries without a key, and those that open a dialog, which would need a
            // handler to answer it.
            if (b.key.isEmpty() || HtmlCatalogue::actions().at(b.row).op == TagOp::Dialog)
                continue;
            const MenuEntry *entry = nullptr;
            for (const MenuEntry &e : HtmlCatalogue::menu())
                if (e.arg == b.row && e.command == Command::HtmlCatalogue)
                    entry = &e;
            QVERIFY(entry);
            // Both ways start from the same three lines, all selected (five characters with the
            // two line breaks), so any difference comes from the command itself.
            f.ed()->setText("a\nb\nc");
            f.ed()->select(0, 5);
            f.doc()->menus().action(QString::fromLatin1(entry->name), entry->index)->trigger();
            const QString viaMenu = f.ed()->text();
            f.ed()->setText("a\nb\nc");
            f.ed()->select(0, 5);
            // Takes the focus away first; otherwise the check below would pass even if the button
            // never gave it back.
            f.ed()->widget()->clearFocus();
            f.frame.htmlToolButton(b.key)->trigger();
            QCOMPARE(f.ed()->text(), viaMenu);
            QVERIFY2(f.ed()->hasFocus(), qPrintable(b.key));
        }
        QCOMPARE(f.prompts.asked.size(), 2); // the definition list warned once for each way
    }

    void toolbarDialogCancelledGivesTheFocusBack()
    {
        Fixture f;
        f.ed()->widget()->clearFocus();
        onNextModal<ImageDialog>([](ImageDialog *d) { d->cancelButton()->click(); });
        f.frame.htmlToolButton("Image")->trigger();
        QCOMPARE(f.ed()->text(), QStringLiteral("go home now"));
        // The frame's focus goes back to the editor once the dialog has gone.
        QCOMPARE(f.frame.focusWidget(), f.ed()->widget());
    }

    void popupOnlyOnTheRightButton()
    {
        Fixture f;
        QWidget *viewport = qobject_cast<QPlainTextEdit *>(f.ed()->widget())->viewport();
        QString opened;
        auto watch = [&] {
            // The right press does not return while the menu is open, so the timer is set
            // beforehand. It fires inside the menu's own event loop, notes the name and closes the
            // menu, which lets the press return.
            QTimer::singleShot(0, [&] {
                if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    opened = m->objectName();
                    m->close();
                }
            });
        };
        watch();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(viewport, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(opened, QString());
        // A single-shot timer fires once, so it is set again for the right button.
        watch();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(opened, QStringLiteral("mnuHtml"));
    }

    void popupEntryRunsTheMenuCommand()
    {
        Fixture f;
        QWidget *viewport = qobject_cast<QPlainTextEdit *>(f.ed()->widget())->viewport();
        QTimer::singleShot(0, [&] {
            // The command runs only if a popup is really open, so the changed text also proves
            // that the menu appeared.
            if (QApplication::activePopupWidget())
                f.doc()->menus().action("mnuHtmlFormatIndex", 1)->trigger();
            // Asks for the popup afresh, since the command may have closed it. One still open must
            // be closed, or the mouse press below would not return.
            if (QWidget *m = QApplication::activePopupWidget())
                m->close();
        });
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(f.ed()->text(), QStringLiteral("go <!--home--> now"));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The class is declared in
// a source file, so its moc output has to be included after it.
QTEST_MAIN(TestDialogs)
#include "tst_Dialogs.moc"

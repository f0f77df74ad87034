/*
 * Types into a real editor and checks what the writing aids do: the completion list, added closing
 * tags and brackets, paired renaming, abbreviations and wrapping. Each test builds its own Fixture
 * with fresh settings, sends keys to the editor's widget and compares the text with "|" standing
 * at the caret. Keys go to the editor even while the list is open, so the tests also cover how the
 * editor hands Tab, Return, Down and Escape on to it. File type, caret position and the menu
 * switches decide which aid answers, so tests set these before typing.
 */
#include "support/FrameFixture.h"

#include "core/filetype/FileType.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/CompletionPopup.h"
#include "gui/dialogs/WrapDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// A lower-case document with the keyboard in its editor.
struct Fixture : FrameFixture {
    Fixture()
    {
        // The expected strings below are in lower case, and the case choice belongs to the
        // document, so a test that opens another window has to set it again.
        doc()->setChecked("mnuOptionsUppercase", -1, false);
        ed()->setFocus();
    }
    QWidget *widget() { return ed()->widget(); }
    void type(const QString &keys) { QTest::keyClicks(widget(), keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(widget(), k, mods); }
    // Looked up afresh at each call, because ed() follows the active document and a new window has
    // its own editor.
    CompletionPopup *popup() { return ed()->extension<CompletionAssist>()->popup(); }
    bool popupOpen() { return ed()->extension<CompletionAssist>()->isOpen(); }
    QString marked()
    {
        // Works on a copy, so the editor's text and undo steps stay untouched. With the caret at
        // 3, "<b></b>" reads "<b>|</b>".
        QString t = ed()->text();
        t.insert(ed()->caretPosition(), QLatin1Char('|'));
        return t;
    }
};

} // namespace

class TestWritingAssist : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void completionByKeys()
    {
        Fixture f;
        // Three letters are enough to open the list, with the best match already current, so Tab
        // can accept it without a Down first.
        f.type(QStringLiteral("<inp"));
        QVERIFY(f.popupOpen());
        QCOMPARE(f.popup()->list()->currentItem()->text(), QStringLiteral("input"));
        QCOMPARE(f.popup()->list()->accessibleName(), QStringLiteral("Completions"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.marked(), QStringLiteral("<input|"));
        QVERIFY(!f.popupOpen());
        f.type(QStringLiteral(" ty"));
        QVERIFY(f.popupOpen());
        f.key(Qt::Key_Tab);
        // Accepting an attribute also writes the equals sign and both quotes, and leaves the caret
        // between them, which is why the list of values can open at once.
        QCOMPARE(f.marked(), QStringLiteral("<input type=\"|\""));
        QVERIFY(f.popupOpen()); // the values of type
        f.type(QStringLiteral("chec"));
        f.key(Qt::Key_Return);
        // Return accepts as Tab does, because "chec" still changes to "checkbox". The caret stays
        // inside the closing quote.
        QCOMPARE(f.marked(), QStringLiteral("<input type=\"checkbox|\""));
        QVERIFY(!f.popupOpen());
        // Down moves, Escape closes and leaves the text alone.
        f.key(Qt::Key_End);
        f.type(QStringLiteral(" "));
        QVERIFY(f.popupOpen());
        // Read before Down is pressed: the list starts on row 0, so one Down must land on the text
        // of row 1.
        const QString second = f.popup()->list()->item(1)->text();
        f.key(Qt::Key_Down);
        QCOMPARE(f.popup()->list()->currentItem()->text(), second);
        f.key(Qt::Key_Escape);
        QVERIFY(!f.popupOpen());
        QCOMPARE(f.marked(), QStringLiteral("<input type=\"checkbox\" |"));
    }

    void enterIsALineBreakWhenNothingWouldChange()
    {
        Fixture f;
        f.type(QStringLiteral("<div"));
        QVERIFY(f.popupOpen());
        // The list is open, but the typed name is already complete and accepting it would leave
        // the text as it is. Return therefore closes nothing silently and reaches the editor as a
        // line break.
        f.key(Qt::Key_Return);
        QCOMPARE(f.marked(), QStringLiteral("<div\n|"));
    }

    void referencesAndComplete()
    {
        Fixture f;
        f.type(QStringLiteral("a&nbs"));
        QVERIFY(f.popupOpen());
        // Accepting a reference adds the semicolon that ends it, so "&nbs" becomes "&nbsp;".
        f.key(Qt::Key_Tab);
        QCOMPARE(f.marked(), QStringLiteral("a&nbsp;|"));
        // A character that cannot go on with the name closes the list and is typed.
        f.type(QStringLiteral(" <b"));
        QVERIFY(f.popupOpen());
        f.type(QStringLiteral("="));
        QVERIFY(!f.popupOpen());
        QCOMPARE(f.marked(), QStringLiteral("a&nbsp; <b=|"));
        // Ctrl+Space opens the list where it would not open by itself.
        f.ed()->setText(QStringLiteral("<a hr"));
        f.key(Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(f.popupOpen());
        QCOMPARE(f.popup()->list()->currentItem()->text(), QStringLiteral("href"));
        f.key(Qt::Key_Escape);
        f.ed()->setText(QStringLiteral("plain"));
        // The command asked for by hand answers in the status bar when there is nothing to offer,
        // where typing would just open no list.
        trigger(f.doc(), "mnuToolsComplete");
        QVERIFY(!f.popupOpen());
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("Nothing to complete here."));
    }

    void closingTagsAndUndo()
    {
        Fixture f;
        f.type(QStringLiteral("<ul>"));
        QCOMPARE(f.marked(), QStringLiteral("<ul>|</ul>"));
        // The closing tag is already there, so typing it moves the caret over the existing
        // characters instead of doubling them.
        f.type(QStringLiteral("</ul>"));
        QCOMPARE(f.marked(), QStringLiteral("<ul></ul>|"));
        f.ed()->setText(QString());
        f.type(QStringLiteral("<b>"));
        QCOMPARE(f.marked(), QStringLiteral("<b>|</b>"));
        // Undoing what was added leaves the caret after what was typed, so typing goes on.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.marked(), QStringLiteral("<b>|"));
        f.ed()->setText(QStringLiteral("<ul>\n\t<section>\n\t\tx"));
        f.ed()->setCaretPosition(f.ed()->length());
        // "</" is completed with the innermost open element: section is closed, not the ul around
        // it.
        f.type(QStringLiteral("</"));
        QCOMPARE(f.marked(), QStringLiteral("<ul>\n\t<section>\n\t\tx</section>|"));
        // The added "section>" is an undo step apart from the typed "</", so one Ctrl+Z takes back
        // the addition alone.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.marked(), QStringLiteral("<ul>\n\t<section>\n\t\tx</|"));
        f.ed()->setText(QStringLiteral("<ul>\n\t"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("<section>"));
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.marked(), QStringLiteral("<ul>\n\t<section>|"));
        // Shows that the caret after the undo is where typing goes on, behind the tag and not at
        // the start of the line.
        f.type(QStringLiteral("x"));
        QCOMPARE(f.marked(), QStringLiteral("<ul>\n\t<section>x|"));
    }

    void cssCompletionByKeys()
    {
        Fixture f;
        // The style element is left open on purpose: the text up to the caret already counts as
        // CSS.
        f.ed()->setText(QStringLiteral("<style>\np { "));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("dis"));
        QVERIFY(f.popupOpen());
        QCOMPARE(f.popup()->list()->currentItem()->text(), QStringLiteral("display"));
        f.key(Qt::Key_Tab);
        // Accepting a property writes the colon and a space, then opens the list of its values, as
        // an attribute does in markup.
        QCOMPARE(f.marked(), QStringLiteral("<style>\np { display: |"));
        QVERIFY(f.popupOpen()); // its values
        f.type(QStringLiteral("inline-b"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.marked(), QStringLiteral("<style>\np { display: inline-block|"));
        QVERIFY(!f.popupOpen());
        // Ctrl+E expands a CSS abbreviation there, a markup one outside.
        f.ed()->setText(QStringLiteral("<style>\np { bd1-s#000"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.key(Qt::Key_E, Qt::ControlModifier);
        // "bd" becomes border, "1" becomes 1px, "-s" becomes solid and the colour is kept; the
        // expansion ends with a semicolon.
        QCOMPARE(f.marked(), QStringLiteral("<style>\np { border: 1px solid #000;|"));
        f.ed()->setText(QStringLiteral("<style>\np {}\n</style>\nb"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.key(Qt::Key_E, Qt::ControlModifier);
        // The caret is past the closing style tag, so the same key reads "b" as an element name.
        QCOMPARE(f.marked(), QStringLiteral("<style>\np {}\n</style>\n<b>|</b>"));
        // Outside the style text the same letters open nothing.
        f.ed()->setText(QStringLiteral("<style>p{}</style>\n<p>"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("dis"));
        QVERIFY(!f.popupOpen());
    }

    void completionFollowsTheType()
    {
        Fixture f;
        // Gives an empty list when the popup is closed, so a comparison with expected names also
        // proves that it is open.
        const auto shown = [&f] {
            QStringList out;
            for (int i = 0; f.popupOpen() && i < f.popup()->list()->count(); ++i)
                out << f.popup()->list()->item(i)->text();
            return out;
        };
        // A PHP block is code: markup completes only around it.
        f.doc()->setFileType(FileType::Type::Php);
        // The block has no closing mark, so everything up to the caret is code and "<d" is a
        // comparison, not the start of a tag.
        f.ed()->setText(QStringLiteral("<?php if ($a "));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("<d"));
        QVERIFY(!f.popupOpen());
        f.ed()->setText(QStringLiteral("<?php x ?>"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("<d"));
        QVERIFY(f.popupOpen());
        f.key(Qt::Key_Escape);
        // XML offers the names the document uses, as written.
        f.doc()->setFileType(FileType::Type::Xml);
        f.ed()->setText(QStringLiteral("<svg><circle r=\"1\"/><Group xml:id=\"g\">\n"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("<"));
        // Sorted by character code with the case kept, hence the capital G ahead of the lower-case
        // names.
        QCOMPARE(shown(), (QStringList{"Group", "circle", "svg"}));
        f.type(QStringLiteral("ci"));
        f.key(Qt::Key_Tab);
        f.type(QStringLiteral(" "));
        // Attribute names are gathered from the whole document: xml:id is used on Group alone, yet
        // it is offered on circle.
        QCOMPARE(shown(), (QStringList{"r", "xml:id"}));
        f.key(Qt::Key_Escape);
        // Section 1 onwards is what follows the first line break, so just the line being typed is
        // compared.
        QCOMPARE(f.marked().section(QLatin1Char('\n'), 1), QStringLiteral("<circle |"));
    }

    void theSitesClassesAndIds()
    {
        // Declared before the Fixture, so it is destroyed after it and the folder exists for as
        // long as the window may read from it.
        QTemporaryDir dir;
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            // A failure here returns from the lambda alone; it is recorded, and the test slot
            // carries on.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // The class sits in a compound selector with a pseudo-class, so "menu-item" must come out
        // without ":hover".
        write(QStringLiteral("site.css"), ".nav { } ul .menu-item:hover { }");
        write(QStringLiteral("index.html"), "<div class=\"hero wide\" id=top></div>");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".hidden")));
        // A page in a dot folder is not to be read: "gone" must be missing from the classes
        // offered below.
        write(QStringLiteral(".hidden/old.html"), "<p class=gone>");
        Fixture f;
        // class="" offers what the page's style text and its linked sheets define.
        f.doc()->setFilePath(dir.filePath(QStringLiteral("page.html")));
        f.ed()->setText(QStringLiteral("<link rel=stylesheet href=site.css><style>.own{}</style><p class="));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("\""));
        QVERIFY(f.popupOpen());
        QStringList shown;
        for (int i = 0; i < f.popup()->list()->count(); ++i)
            shown << f.popup()->list()->item(i)->text();
        QCOMPARE(shown, (QStringList{"menu-item", "nav", "own"}));
        f.key(Qt::Key_Escape);

        // "." in the style sheet offers the classes the site's pages use, once they are read.
        f.doc()->setFilePath(dir.filePath(QStringLiteral("site.css")));
        f.doc()->setFileType(FileType::Type::Css);
        f.ed()->setText(QString());
        f.type(QStringLiteral("."));
        // Waits while events are processed, because the site's pages are read after the key press.
        // By the time "#t" is typed they are known, so that check needs no waiting.
        QTRY_VERIFY(f.popupOpen());
        shown.clear();
        for (int i = 0; i < f.popup()->list()->count(); ++i)
            shown << f.popup()->list()->item(i)->text();
        QCOMPARE(shown, (QStringList{"hero", "wide"}));
        f.key(Qt::Key_Escape);
        f.type(QStringLiteral(" #t"));
        QVERIFY(f.popupOpen());
        QCOMPARE(f.popup()->list()->currentItem()->text(), QStringLiteral("top"));
    }

    void closingBracketsByKeys()
    {
        Fixture f;
        f.doc()->setFileType(FileType::Type::Css);
        f.type(QStringLiteral("a {"));
        QCOMPARE(f.marked(), QStringLiteral("a {|}"));
        // The typed "}" passes over the added one, so the rule ends with a single bracket.
        f.type(QStringLiteral(" color: red; }"));
        QCOMPARE(f.marked(), QStringLiteral("a { color: red; }|"));
        // What was added is one step of its own.
        f.ed()->setText(QString());
        f.type(QStringLiteral("b {"));
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.marked(), QStringLiteral("b {|"));
        // The switch holds for every window and is kept.
        trigger(f.doc(), "mnuToolsCloseBrackets");
        QVERIFY(!f.doc()->isChecked("mnuToolsCloseBrackets"));
        // The fallback passed in is true, so getting false proves that the choice was written to
        // the store.
        QCOMPARE(SettingsStore::instance().fetchBool(SettingKeys::Tools, SettingKeys::CloseBrackets, true), false);
        f.ed()->setText(QString());
        f.type(QStringLiteral("c {"));
        QCOMPARE(f.marked(), QStringLiteral("c {|"));
        // Switches the brackets back on. The PHP case below depends on it, since it expects the
        // added closing quote.
        trigger(f.doc(), "mnuToolsCloseBrackets");

        // In a PHP block "<b>" is the code's text; around it, a tag.
        f.doc()->setFileType(FileType::Type::Php);
        f.ed()->setText(QString());
        f.type(QStringLiteral("<?php echo '<b>"));
        // The quote is paired but "<b>" gets no closing tag, because inside the block it is part
        // of a string.
        QCOMPARE(f.marked(), QStringLiteral("<?php echo '<b>|'"));
        f.ed()->setText(QStringLiteral("<?php x ?>"));
        f.ed()->setCaretPosition(f.ed()->length());
        f.type(QStringLiteral("<b>"));
        QCOMPARE(f.marked(), QStringLiteral("<?php x ?><b>|</b>"));
    }

    void pairedRenameIsOneUndoStep()
    {
        Fixture f;
        f.ed()->setText(QStringLiteral("<div>x</div>"));
        // Position 4 is right behind "div", so three Backspaces empty the name in both tags before
        // the new one is typed.
        f.ed()->setCaretPosition(4);
        f.key(Qt::Key_Backspace);
        f.key(Qt::Key_Backspace);
        f.key(Qt::Key_Backspace);
        f.type(QStringLiteral("section"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<section>x</section>"));
        f.key(Qt::Key_Z, Qt::ControlModifier);
        // One undo takes the last letter from both tags together. Were the partner's edit a
        // separate step, the tags would differ here.
        QCOMPARE(f.ed()->text(), QStringLiteral("<sectio>x</sectio>"));
        // A selected name typed over renames the partner too.
        f.ed()->select(1, 7);
        f.type(QStringLiteral("nav"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<nav>x</nav>"));
        // In a template, a tag inside a PHP block is code, no partner.
        f.doc()->setFileType(FileType::Type::Php);
        f.ed()->setText(QStringLiteral("<b><?php echo '</b>'; ?>x</b>"));
        f.ed()->setCaretPosition(2);
        f.type(QStringLiteral("i"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<bi><?php echo '</b>'; ?>x</bi>"));
    }

    void switchesHoldForEveryWindowAndAreStored()
    {
        Fixture f;
        trigger(f.doc(), "mnuToolsCloseTags");
        QVERIFY(!f.doc()->isChecked("mnuToolsCloseTags"));
        QCOMPARE(f.settings.store().fetchBool(SettingKeys::Tools, SettingKeys::CloseTags, true), false);
        f.type(QStringLiteral("<ul>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<ul>"));
        trigger(f.doc(), "mnuFileNew");
        // doc() now means the new window, which takes over the switched-off state. Pair renaming
        // is still on, as the two switches are independent.
        QVERIFY(!f.doc()->isChecked("mnuToolsCloseTags"));
        QVERIFY(f.doc()->isChecked("mnuToolsRenamePairs"));
        f.doc()->setChecked("mnuOptionsUppercase", -1, false);
        f.ed()->setFocus();
        f.type(QStringLiteral("<p>"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>"));
        trigger(f.doc(), "mnuToolsRenamePairs");
        f.ed()->setText(QStringLiteral("<b>x</b>"));
        f.ed()->setCaretPosition(2);
        f.type(QStringLiteral("i"));
        QCOMPARE(f.ed()->text(), QStringLiteral("<bi>x</b>"));
    }

    void expandAbbreviation()
    {
        Fixture f;
        f.type(QStringLiteral("\tul>li.item$*3"));
        f.key(Qt::Key_E, Qt::ControlModifier);
        // The tab before the abbreviation is repeated on each new line, with one more for the
        // children. "$" counts 1 to 3 over the copies, and the caret goes into the first empty
        // item.
        QCOMPARE(f.marked(), QStringLiteral("\t<ul>\n\t\t<li class=\"item1\">|</li>\n\t\t<li class=\"item2\"></li>\n"
                                            "\t\t<li class=\"item3\"></li>\n\t</ul>"));
        f.ed()->setText(QStringLiteral("<ul>\n  <li>a</li>\n  .x"));
        f.key(Qt::Key_E, Qt::ControlModifier);
        // No element is named, so the parent ul makes it an li. The line's two spaces are kept.
        QCOMPARE(f.marked(), QStringLiteral("<ul>\n  <li>a</li>\n  <li class=\"x\">|</li>"));
        f.doc()->setChecked("mnuOptionsUppercase", -1, true);
        f.ed()->setText(QStringLiteral("a:link"));
        f.key(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(f.marked(), QStringLiteral("<A HREF=\"http://|\"></A>"));
        // Refused input stays as it was: the first ends in a space, the second asks for 1001
        // copies. The order matters, as the status message checked below belongs to the last one.
        for (const char *refused : {"word ", "ul>li*1001"}) {
            f.ed()->setText(QString::fromLatin1(refused));
            f.key(Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(f.ed()->text(), QString::fromLatin1(refused));
        }
        QVERIFY(f.frame.statusBar()->currentMessage().contains(QStringLiteral("1000 copies")));
    }

    void wrapWithAbbreviation()
    {
        Fixture f;
        f.ed()->setText(QStringLiteral("one\ntwo"));
        f.ed()->select(0, 7);
        // Has to be set up before the trigger, which does not return until the modal dialog is
        // closed.
        onNextModal<WrapDialog>([](WrapDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Wrap with Abbreviation"));
            d->combo()->setEditText(QStringLiteral("ul>li*"));
            d->accept();
        });
        trigger(f.doc(), "mnuToolsWrap");
        // A "*" without a number makes one copy for each selected line.
        QCOMPARE(f.ed()->text(), QStringLiteral("<ul>\n\t<li>one</li>\n\t<li>two</li>\n</ul>"));
        // Without a selection the element at the caret is wrapped; the last entry is offered first.
        f.ed()->setText(QStringLiteral("<p>a <b>bold</b></p>"));
        // Position 9 is inside "bold", so the innermost element, b, is wrapped and not the p
        // around it.
        f.ed()->setCaretPosition(9);
        onNextModal<WrapDialog>([](WrapDialog *d) {
            // If this fails, it returns before accept(), and onNextModal closes the dialog that is
            // left.
            QCOMPARE(d->combo()->itemText(0), QStringLiteral("ul>li*"));
            d->combo()->setEditText(QStringLiteral("em"));
            d->accept();
        });
        trigger(f.doc(), "mnuToolsWrap");
        QCOMPARE(f.ed()->text(), QStringLiteral("<p>a <em><b>bold</b></em></p>"));
    }
};

QTEST_MAIN(TestWritingAssist)
#include "tst_WritingAssist.moc"

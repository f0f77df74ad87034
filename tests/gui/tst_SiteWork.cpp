/*
 * Drives a full main frame through its site features: sizing images, checking links, moving files
 * with their links, following links, searching, replacing and reopening documents. A typical test
 * writes a small site to disk, opens pages through SiteWork, triggers a menu command or key, and
 * compares editor text, status bar messages and files on disk with exact expected values. Work
 * that ends later is awaited through a signal spy or a retrying check, and questions to the user
 * are answered from a queue filled before the step that asks. Several tests give an open document
 * text that differs from its file, to prove that the editor's text is what counts.
 */
#include "gui/assist/ImagePeek.h"
#include "gui/commands/CommandDispatcher.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/PageCommands.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/site/FindInFilesDialog.h"
#include "gui/site/FolderPanel.h"
#include "gui/site/SearchResults.h"
#include "gui/site/SiteWork.h"
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Runs one search to its end. The spy is made before find() starts, so a quick searchDone cannot
// slip past. QVERIFY returns only from this helper: a search that takes over ten seconds is
// recorded as a failure, but the calling test goes on to its next line.
void search(SiteWork *site, const QString &folder, const QString &what)
{
    QSignalSpy done(site, &SiteWork::searchDone);
    site->findDialog()->present(folder, what);
    site->find();
    QVERIFY(done.wait(10000));
}

} // namespace

class TestSiteWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each picture's size comes from its file, read as the file is, whatever wrote it.
    void imageSizesComeFromTheirFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tag");   // the tag as written
        QTest::addColumn<QString>("after"); // the tag once Update Image Size ran
        QTest::newRow("png, new attributes in the document's case")
            << "logo.png"
            << "<img src=\"logo.png\" alt=\"Logo\">"
            << "<img src=\"logo.png\" alt=\"Logo\" WIDTH=120 HEIGHT=45>";
        // Each value keeps its place and its own quote marks: width="10" becomes width="640" and
        // height='20' becomes height='480', with SRC still between them.
        QTest::newRow("jpeg, values replaced in place") << "photo.jpg"
                                                        << "<IMG width=\"10\" SRC=\"photo.jpg\" height='20'>"
                                                        << "<IMG width=\"640\" SRC=\"photo.jpg\" height='480'>";
        QTest::newRow("gif") << "anim.gif"
                             << "<img src=anim.gif>"
                             << "<img src=anim.gif WIDTH=33 HEIGHT=17>";
        // The new attributes go before the slash that closes the tag, and the src keeps its "./"
        // as written.
        QTest::newRow("svg's intrinsic size") << "icon.svg"
                                              << "<img src=\"./icon.svg\"/>"
                                              << "<img src=\"./icon.svg\" WIDTH=64 HEIGHT=32/>";
        QTest::newRow("webp") << "pic.webp"
                              << "<img src=\"/img/pic.webp\">"
                              << "<img src=\"/img/pic.webp\" WIDTH=50 HEIGHT=40>";
    }
    // Qt Test runs this once for each row of the matching _data function, with a new fixture each
    // time.
    void imageSizesComeFromTheirFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, tag);
        QFETCH(QString, after);
        FrameFixture f;
        // The page in the site's root, a root-relative src from the folder panel's root.
        const QString root = f.path(QStringLiteral("site"));
        const QByteArray picture = readAll(QStringLiteral(QUENDLE_TEST_IMAGES) + QLatin1Char('/') + file);
        // The picture goes to two places because the rows name it in two ways: "logo.png" is found
        // beside the page, while "/img/pic.webp" is found in img under the panel's root.
        writeAll(root + QLatin1Char('/') + file, picture);
        writeAll(root + "/img/" + file, picture);
        f.frame.site()->folderPanel()->setRoot(root);
        f.frame.site()->folderPanel()->show();
        writeAll(root + "/page.html", "<p>\n" + tag.toUtf8() + "\n</p>\n");
        DocumentWindow *doc = f.frame.site()->openFile(root + "/page.html");
        QVERIFY(doc);
        HtmlEditor *ed = doc->editor();
        // One past the start of "src" is inside the img tag in every row. The search ignores case
        // because the jpeg row writes SRC.
        ed->setCaretPosition(int(ed->text().indexOf(QStringLiteral("src"), 0, Qt::CaseInsensitive)) + 1);
        trigger(doc, "mnuToolsImageSize");
        QCOMPARE(ed->text(), "<p>\n" + after + "\n</p>\n");
        // One undo step.
        QTest::keyClick(ed->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), "<p>\n" + tag + "\n</p>\n");
    }

    void imagesThatCannotBeSizedSayWhy()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        writeAll(root + "/logo.png", readAll(QStringLiteral(QUENDLE_TEST_IMAGES) + "/logo.png"));
        // The file stays empty, as the text of each case is set in the editor. Its path still
        // matters: a src of "gone.png" is looked up in the page's folder, which gives the path in
        // the expected message.
        writeAll(root + "/page.html", "");
        DocumentWindow *doc = f.frame.site()->openFile(root + "/page.html");
        HtmlEditor *ed = doc->editor();
        const QList<QPair<QString, QString>> cases{
            {"<img src=\"https://example.org/a.png\">", "The image is not on this computer: https://example.org/a.png"},
            {"<img src=\"gone.png\">", "No such file: " + root + "/gone.png"},
            {"<img alt=\"x\">", "The image has no src."},
            {"<p>text</p>", "No image at the caret: put it in an <img> tag, or select the images."},
        };
        for (const auto &[page, message] : cases) {
            ed->setText(page);
            // Position 3 suits all four pages. In the three img cases it is within the tag's name;
            // in "<p>text</p>" it is just after the "<p>", so no image is at the caret.
            ed->setCaretPosition(3);
            trigger(doc, "mnuToolsImageSize");
            QCOMPARE(f.frame.statusBar()->currentMessage(), message);
            // A refused command must leave the text untouched as well as say why.
            QCOMPARE(ed->text(), page);
        }
        // A selection sizes every image in it, one undo step; those that cannot be sized are named.
        ed->setText("<img src=\"logo.png\"><img src=\"gone.png\"><img src=logo.png>");
        ed->select(0, ed->length());
        trigger(doc, "mnuToolsImageSize");
        QCOMPARE(ed->text(), QString("<img src=\"logo.png\" WIDTH=120 HEIGHT=45><img src=\"gone.png\"><img "
                                     "src=logo.png WIDTH=120 HEIGHT=45>"));
        QCOMPARE(f.frame.statusBar()->currentMessage(),
                 "Sizes set for 2 of 3 images. No such file: " + root + "/gone.png");
        QTest::keyClick(ed->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), QString("<img src=\"logo.png\"><img src=\"gone.png\"><img src=logo.png>"));

        // The pointer over a picture's name shows it small with its sizes; a missing one says so.
        ImagePeek *peek = ed->extension<ImagePeek>();
        // The undo above brought back the first text, where the value logo.png begins at index 10,
        // so 12 is inside the file's name.
        const QString tip = peek->toolTip(12);
        QVERIFY2(tip.startsWith(QStringLiteral("<img src=\"data:image/png;base64,")), qPrintable(tip.left(80)));
        // The tip ends with the picture's size in pixels and its file's size in bytes. Both belong
        // to logo.png in the test images, so another picture there needs new numbers here.
        QVERIFY2(tip.endsWith(QStringLiteral("120 × 45 pixels, 451 bytes")), qPrintable(tip.right(80)));
        QCOMPARE(peek->toolTip(int(ed->text().indexOf("gone")) + 1), "No such file: " + root + "/gone.png");
        QCOMPARE(peek->toolTip(2), QString()); // on the tag's name
    }

    // Two links are broken: gone.html, and arrow.png, which the sheet in css looks for in img,
    // where only logo.png is written. The https link is counted as remote and not checked.
    void checkSiteLinksListsEachBrokenLink()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        writeAll(root + "/index.html", "<a href=\"about.html#team\">Team</a>\n<a href=\"gone.html\">x</a>\n"
                                       "<a href=\"https://example.org/\">w</a><img src=\"img/logo.png\" alt=\"\">\n");
        writeAll(root + "/about.html", "<h2 id=\"team\">Team</h2><a href=\"index.html#nowhere\">back</a>\n");
        // These three bytes are no real picture; the link check only needs the file to exist.
        writeAll(root + "/img/logo.png", "png");
        writeAll(root + "/css/site.css", "a { background: url(../img/arrow.png) }\n");
        // An open document is checked as it stands.
        DocumentWindow *open = f.frame.site()->openFile(root + "/about.html");
        // The file links to index.html#nowhere, an id index.html does not have. The editor's text
        // drops that fragment, so about.html must be absent from the results.
        open->editor()->setText("<h2 id=\"team\">Team</h2><a href=\"index.html\">back</a>\n");
        f.frame.site()->folderPanel()->setRoot(root);
        f.frame.site()->folderPanel()->show();
        SiteWork *site = f.frame.site();
        QSignalSpy done(site, &SiteWork::linksChecked);
        QTest::keyClick(open->editor()->widget(), Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(done.wait(10000));
        SearchResults *links = site->linkProblems();
        QCOMPARE(links->windowTitle(),
                 QStringLiteral("Link Problems: 2 broken links in 2 files (1 remote link not checked)"));
        links->list()->selectAll();
        QStringList rows = links->copyText().split('\n', Qt::SkipEmptyParts);
        // Sorted so that the comparison does not hang on the order in which files are reported.
        rows.sort();
        QCOMPARE(rows, QStringList({root + "/css/site.css:1:21: No such file: ../img/arrow.png",
                                    root + "/index.html:2:10: No such file: gone.html"}));
        // Enter on a row selects the link's value in its file.
        QTreeWidget *list = links->list();
        QTreeWidgetItem *row = nullptr;
        // The list is a tree with a top item for each file and its findings as children, so the
        // row wanted is the first child under index.html.
        for (int t = 0; t < list->topLevelItemCount(); ++t)
            if (list->topLevelItem(t)->text(0).contains("index.html"))
                row = list->topLevelItem(t)->child(0);
        QVERIFY(row);
        list->setCurrentItem(row);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        DocumentWindow *index = site->documentFor(root + "/index.html");
        QVERIFY(index);
        QCOMPARE(index->editor()->selectedText(), QString("gone.html"));
    }

    // Renames about.html in the panel and follows the three links that lead to it: two in the
    // closed news/item.html, one relative and one from the root, and one in the open index.html.
    // The page's own link to index.html still holds, as the page stays in the same folder.
    void linksFollowARenameInTheFolderPanel()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        // A closed page in Latin-1 with CR LF breaks, an open one, a sheet and the page that moves.
        const QByteArray closed =
            "<p>Caf\xE9</p>\r\n<a href=\"../about.html#team\">Team</a>\r\n<a href=\"/about.html\">x</a>\r\n";
        writeAll(root + "/news/item.html", closed);
        writeAll(root + "/index.html", "<a href=\"about.html\">About</a> <a href=\"other.html\">o</a>\n");
        writeAll(root + "/about.html", "<h2 id=\"team\">Team</h2><a href=\"index.html\">home</a>\n");
        SiteWork *site = f.frame.site();
        DocumentWindow *index = site->openFile(root + "/index.html");
        DocumentWindow *about = site->openFile(root + "/about.html");
        FolderPanel *panel = site->folderPanel();
        panel->setRoot(root);
        panel->show();
        QTreeView *view = panel->view();
        // The panel's model fills in after setRoot, so the test waits for the three entries news,
        // about.html and index.html before it looks for a row.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
        QModelIndex entry;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            if (view->model()->index(r, 0, view->rootIndex()).data().toString() == "about.html")
                entry = view->model()->index(r, 0, view->rootIndex());
        QVERIFY(entry.isValid());
        // The question comes up inside setData, so its answer has to be queued first.
        f.prompts.answerMessage(QMessageBox::Yes);
        // As a typed rename ends.
        QVERIFY(view->model()->setData(entry, QStringLiteral("team.html")));
        QCOMPARE(f.prompts.asked.last().message.text, QStringLiteral("Update 3 links in 2 files?"));
        QVERIFY(QFile::exists(root + "/team.html") && !QFile::exists(root + "/about.html"));
        // The closed file: only the link values changed, its encoding and breaks as they were.
        QCOMPARE(
            readAll(root + "/news/item.html"),
            QByteArray("<p>Caf\xE9</p>\r\n<a href=\"../team.html#team\">Team</a>\r\n<a href=\"/team.html\">x</a>\r\n"));
        // The open one: one edit, undone by one Ctrl+Z; the moved document follows its file.
        QCOMPARE(index->editor()->text(), QString("<a href=\"team.html\">About</a> <a href=\"other.html\">o</a>\n"));
        // The open document must take the new path, or a later save would write about.html again.
        QCOMPARE(about->filePath(), root + "/team.html");
        QTest::keyClick(index->editor()->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(index->editor()->text(), QString("<a href=\"about.html\">About</a> <a href=\"other.html\">o</a>\n"));
        QCOMPARE(f.frame.statusBar()->currentMessage(), QString("3 links in 2 files changed."));

        // Cancel leaves the file where it was; No moves it and leaves the links.
        f.prompts.answerMessage(QMessageBox::Cancel);
        // The closed news/item.html still links to team.html, so both moves below have links to
        // ask about. After Cancel the call returns false and nothing has moved.
        QVERIFY(!site->moveWithLinks(root + "/team.html", root + "/us.html"));
        QVERIFY(QFile::exists(root + "/team.html"));
        f.prompts.answerMessage(QMessageBox::No);
        QVERIFY(site->moveWithLinks(root + "/team.html", root + "/us.html"));
        QVERIFY(QFile::exists(root + "/us.html"));
        // After No the page is us.html, yet the closed file still names team.html.
        QVERIFY(readAll(root + "/news/item.html").contains("team.html"));
    }

    // Follows a link of each kind from one page: a page with a fragment, a picture, a web address,
    // a fragment in the same page and a file that does not exist.
    void openLinkedFileGoesWhereTheLinkLeads()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        writeAll(root + "/about.html", "<h1>About</h1>\n<section id=\"team\">\n<p>Us</p>\n</section>\n");
        writeAll(root + "/logo.png", readAll(QStringLiteral(QUENDLE_TEST_IMAGES) + "/logo.png"));
        writeAll(root + "/index.html",
                 "<a href=\"about.html#team\">Team</a> <img src=\"logo.png\"> <a href=\"https://example.org/\">x</a> "
                 "<a href=\"#end\">e</a><a href=\"no.html\">n</a><p id=\"end\">");
        QList<QUrl> launched;
        // Takes the place of the launcher, so addresses are recorded here instead of being opened
        // on the desktop. Returning true reports success.
        f.frame.commands().page().setLauncher([&](const QUrl &url) {
            launched << url;
            return true;
        });
        DocumentWindow *index = f.frame.site()->openFile(root + "/index.html");
        HtmlEditor *ed = index->editor();
        // Puts the caret two characters into the first place where the value occurs, so a value
        // passed here must not occur earlier in the page.
        const auto caretIn = [&](const QString &value) { ed->setCaretPosition(int(ed->text().indexOf(value)) + 2); };
        caretIn("about.html");
        QTest::keyClick(ed->widget(), Qt::Key_F4);
        DocumentWindow *about = f.frame.documents().activeDocument();
        QVERIFY(about != index);
        QCOMPARE(about->filePath(), root + "/about.html");
        // The fragment #team puts the caret at the start of the tag that carries the id, not at
        // the id itself.
        QCOMPARE(about->editor()->caretPosition(), int(about->editor()->text().indexOf("<section")));
        // An open file is activated, not opened again.
        const int windows = int(f.frame.documents().windows().size());
        // The caret in index.html has not moved since the F4 above, so the menu command follows
        // the same link again.
        f.frame.documents().activate(index);
        trigger(index, "mnuToolsOpenLinked");
        QCOMPARE(int(f.frame.documents().windows().size()), windows);
        QCOMPARE(f.frame.documents().activeDocument(), about);

        f.frame.documents().activate(index);
        caretIn("logo.png");
        trigger(index, "mnuToolsOpenLinked");
        caretIn("https:");
        trigger(index, "mnuToolsOpenLinked");
        // The picture goes to the launcher as a file URL and the web address goes as written.
        // Neither opens an editor window, and the order is that of the two triggers.
        QCOMPARE(launched, QList<QUrl>({QUrl::fromLocalFile(root + "/logo.png"), QUrl("https://example.org/")}));
        caretIn("#end");
        trigger(index, "mnuToolsOpenLinked");
        QCOMPARE(ed->caretPosition(), int(ed->text().indexOf("<p id")));
        caretIn("no.html");
        trigger(index, "mnuToolsOpenLinked");
        QCOMPARE(f.frame.statusBar()->currentMessage(), "No such file: " + root + "/no.html");
    }

    // The five matches are three in a.html, where "Needle" counts too because case is ignored, one
    // in sub/b.htm and one in the open document. The png and the file in the .hidden folder hold
    // the word but must not be counted.
    void resultsOpenTheirPlaceAndCopyAsGrep()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        writeAll(root + "/a.html", "<p>\tone needle</p>\r\n<p>needle, Needle</p>\r\n");
        writeAll(root + "/sub/b.htm", "no\nno\n  needle\n");
        // The length is given because a plain literal would end at the first NUL: six letters and
        // two NULs make 8.
        writeAll(root + "/sub/skip.png", QByteArray("needle\0\0", 8));
        writeAll(root + "/.hidden/c.html", "needle");
        // An open document is searched as it stands, not as its file is.
        writeAll(root + "/open.html", "old text");
        DocumentWindow *open = f.frame.site()->openFile(root + "/open.html");
        QVERIFY(open);
        open->editor()->setText(QStringLiteral("x needle"));

        SiteWork *site = f.frame.site();
        search(site, root, QStringLiteral("needle"));
        SearchResults *results = site->results();
        QCOMPARE(results->windowTitle(), QStringLiteral("Search Results: 5 matches in 3 files"));
        // Counts read as English does.
        const QList<QPair<QString, QString>> counts{{QStringLiteral("one needle"), QStringLiteral("1 match in 1 file")},
                                                    {QStringLiteral("</p>"), QStringLiteral("2 matches in 1 file")}};
        for (const auto &[what, title] : counts) {
            search(site, root, what);
            QCOMPARE(results->windowTitle(), QStringLiteral("Search Results: ") + title);
        }
        search(site, root, QStringLiteral("needle"));
        QTreeWidget *list = results->list();
        QTRY_VERIFY(list->hasFocus());
        list->selectAll();
        QStringList rows = results->copyText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Columns count characters from 1 and a tab counts as one: "<p>", the tab and "one " take
        // eight, so needle is at 9. Text keeps its leading blanks but not the CR of its line end.
        QStringList expected({root + "/a.html:1:9: <p>\tone needle</p>", root + "/a.html:2:4: <p>needle, Needle</p>",
                              root + "/a.html:2:12: <p>needle, Needle</p>", root + "/open.html:1:3: x needle",
                              root + "/sub/b.htm:3:3:   needle"});
        // Files come in the order their searches end; rows in a file in order.
        rows.sort();
        expected.sort();
        QCOMPARE(rows, expected);

        // Enter on a row opens its file with the hit selected.
        QTreeWidgetItem *row = nullptr;
        for (int t = 0; t < list->topLevelItemCount(); ++t)
            if (list->topLevelItem(t)->text(0).contains(QStringLiteral("a.html")))
                row = list->topLevelItem(t)->child(2);
        QVERIFY(row);
        list->setCurrentItem(row);
        QTest::keyClick(list, Qt::Key_Return);
        DocumentWindow *doc = f.doc();
        QCOMPARE(doc->filePath(), root + "/a.html");
        QCOMPARE(doc->editor()->selectedText(), QStringLiteral("Needle"));
        QCOMPARE(doc->editor()->caretLine(), 2);
        // Once more: the same document, not a second one.
        const int windows = int(f.frame.documents().windows().size());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(int(f.frame.documents().windows().size()), windows);
    }

    // Uses a panel of its own, outside the frame, so its signals can be counted with nothing else
    // reacting to them.
    void folderPanelRenamesByKeys()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        writeAll(root + "/old.html", "x");
        FolderPanel panel;
        QSignalSpy opened(&panel, &FolderPanel::openRequested);
        QSignalSpy renamed(&panel, &FolderPanel::renamed);
        panel.setRoot(root);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *view = panel.view();
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
        QTest::keyClick(view, Qt::Key_F2);
        // F2 opens an editor inside the view, which shows as the focus moving to another widget.
        // That widget receives the keys that follow.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != view);
        QWidget *editor = QApplication::focusWidget();
        // Selects the whole name, extension included, so the typed text replaces all of it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("new.html"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(root + "/new.html"));
        QCOMPARE(renamed.size(), 1);
        // The Enter ended the rename and opened nothing; the next one opens the file.
        QTest::qWait(50);
        QCOMPARE(opened.size(), 0);
        // The focus must be back in the view before the second Enter, or the key would not test
        // the view's own handling.
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), root + "/new.html");
    }

    // "old" occurs twice in latin.html and once in the open document, which gives "3 matches in 2
    // files". Closed files are rewritten on disk, while open documents are changed only in their
    // editor.
    void replaceAllChangesFilesAndDocuments()
    {
        FrameFixture f;
        const QString root = f.path(QStringLiteral("site"));
        // The bytes E9 and 81 and the CR LF are there to show that everything outside the matches
        // comes back byte for byte.
        const QByteArray latin = QByteArray("<meta charset=windows-1252>caf\xE9 \x81 old\r\nold");
        writeAll(root + "/latin.html", latin);
        writeAll(root + "/same.html", "nothing here\n");
        writeAll(root + "/open.html", "old file\n");
        QFile::setPermissions(root + "/latin.html",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        // The mode is read back after being set, so the later comparison is between two values
        // reported by the same call.
        const QFileDevice::Permissions mode = QFile::permissions(root + "/latin.html");
        DocumentWindow *open = f.frame.site()->openFile(root + "/open.html");
        QVERIFY(open);
        // "new" is as long as "old", so the text before the caret keeps its length and 8 is still
        // the right place afterwards.
        open->editor()->setCaretPosition(8); // after "old file"

        f.prompts.answerMessage(QMessageBox::Yes); // the question
        f.prompts.answerMessage(QMessageBox::Ok);  // the summary
        QSignalSpy done(f.frame.site(), &SiteWork::replaceDone);
        f.frame.site()->findDialog()->present(root, QStringLiteral("old"));
        f.frame.site()->findDialog()->setReplacement(QStringLiteral("new"));
        f.frame.site()->replaceAll();
        QVERIFY(done.wait(10000));
        const auto &asked = f.prompts.asked;
        // Guards the index below, which counts from the end so that earlier prompts do not matter.
        QVERIFY(asked.size() >= 2);
        QCOMPARE(asked[asked.size() - 2].message.text, QStringLiteral("Replace 3 matches in 2 files?"));
        QCOMPARE(asked.last().message.text, QStringLiteral("2 files changed."));

        QCOMPARE(readAll(root + "/latin.html"), QByteArray("<meta charset=windows-1252>caf\xE9 \x81 new\r\nnew"));
        QCOMPARE(QFile::permissions(root + "/latin.html"), mode);
        QCOMPARE(readAll(root + "/same.html"), QByteArray("nothing here\n"));
        // The open document changed, undoably, the caret where it was; its file waits for Save.
        QCOMPARE(open->editor()->text(), QStringLiteral("new file\n"));
        QCOMPARE(open->editor()->caretPosition(), 8);
        QCOMPARE(readAll(root + "/open.html"), QByteArray("old file\n"));
        QTest::keyClick(open->editor()->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(open->editor()->text(), QStringLiteral("old file\n"));
    }

    // Builds its frames by hand, since one fixture frame cannot show a restart. The settings are
    // declared first and outlive all three frames, so what one stores on closing is there for the
    // next.
    void documentsReopenAtStart()
    {
        FreshSettings settings;
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        QStringList files;
        for (const char *name : {"one.html", "two.html", "three.html"}) {
            files << dir.filePath(QString::fromLatin1(name));
            writeAll(files.last(), "line 1\nline 2\nline 3\nline 4\n");
        }
        {
            MainFrame frame;
            frame.show();
            for (const QString &p : files)
                QVERIFY(frame.site()->openFile(p));
            // Opens two.html a second time to make it the active document, which is what the next
            // start has to restore.
            DocumentWindow *two = frame.site()->openFile(files[1]);
            two->editor()->setCaretPosition(14); // line 3
            QVERIFY(frame.close());
        }
        // Removed between the two runs, so the second start finds a remembered file that no longer
        // exists.
        QVERIFY(QFile::remove(files[0]));
        MainFrame again;
        again.show();
        QList<DocumentWindow *> windows = again.documents().windows();
        QStringList paths;
        for (DocumentWindow *w : windows)
            paths << w->filePath();
        QCOMPARE(paths, QStringList({files[1], files[2]})); // no Untitled, the missing one left out
        QCOMPARE(again.documents().activeDocument()->filePath(), files[1]);
        QCOMPARE(again.documents().activeDocument()->editor()->caretLine(), 3);
        QVERIFY(again.statusBar()->currentMessage().contains(QStringLiteral("one.html")));
        // The missing file may be named in the status bar only; a message box at start would fail
        // here.
        for (const auto &a : prompts.asked)
            QVERIFY(a.kind != QStringLiteral("message"));

        // Switched off: the designed start with one Untitled document.
        trigger(again.documents().activeDocument(), "mnuToolsReopenDocuments");
        QVERIFY(again.close());
        MainFrame plain;
        plain.show();
        QCOMPARE(plain.documents().windows().size(), 1);
        QVERIFY(plain.documents().windows().first()->filePath().isEmpty());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp needs its generated code in
// the same unit.
QTEST_MAIN(TestSiteWork)
#include "tst_SiteWork.moc"

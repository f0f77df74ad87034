/*
 * Checks how references are pulled out of HTML and CSS text, how each one resolves to a path, and
 * how links are checked and rewritten when files move. The Qt Test slots that end in _data fill a
 * table, and the slot of the same name runs once per row. Extraction tests turn their results into
 * short strings through listed, which also compares every value's recorded range with the text.
 * The site check writes a real folder tree to a temporary directory, while the resolve and move
 * tests work on path strings under /site alone.
 */
#include "core/site/References.h"
#include "core/site/SiteLinks.h"

#include <QtTest>

namespace {

// The words are the ones the expected lists begin with, so a changed word here fails every row
// that uses that kind. CssUrl prints as "url" and CssImport as "import", which keeps the two CSS
// forms apart in a failure message.
const char *kindName(References::Kind k)
{
    switch (k) {
    case References::Kind::Href:
        return "href";
    case References::Kind::Src:
        return "src";
    case References::Kind::Srcset:
        return "srcset";
    case References::Kind::Poster:
        return "poster";
    case References::Kind::Data:
        return "data";
    case References::Kind::Action:
        return "action";
    case References::Kind::CssUrl:
        return "url";
    case References::Kind::CssImport:
        return "import";
    }
    // Reached only by a value that matches no case. With no default label, a compiler that checks
    // switches over enums can point here when a kind is added.
    return "?";
}

// "kind value" for each, and a check that each value stands where it says.
QStringList listed(const QString &text, const QVector<References::Reference> &refs)
{
    QStringList out;
    for (const References::Reference &r : refs) {
        out << QString::fromLatin1(kindName(r.kind)) + QLatin1Char(' ') + r.value;
        // The range is half open, so its length is end minus start, and blanks around the value
        // inside it are allowed. A value holding "&" is passed over because it may have been
        // decoded: "x=1&amp;y=2" in the text is "x=1&y=2" in the value, and the two would never be
        // equal.
        if (!r.value.contains(QLatin1Char('&')) && text.mid(r.start, r.end - r.start).trimmed() != r.value)
            out << QStringLiteral("misplaced: ") + text.mid(r.start, r.end - r.start);
    }
    return out;
}

} // namespace

class TestReferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("found");
        // Double-quoted, single-quoted and bare values are all read. The alt text looks like a
        // file name but yields nothing, because the attribute decides, not the value.
        QTest::newRow("attributes") << R"(<a href="a.html">x</a><img src='i.png' alt="a.png"><form action=go.php>)"
                                    << QStringList{"href a.html", "src i.png", "action go.php"};
        // A comma ends a candidate after its descriptor, even with no blank behind it, as in
        // "2x,c.png". Inside the address it belongs to the name, so "w,1.png" stays one value.
        QTest::newRow("srcset candidates one by one")
            << R"(<img srcset="s.png 1x, b.png 2x,c.png"><source srcset="w,1.png 100w">)"
            << QStringList{"srcset s.png", "srcset b.png", "srcset c.png", "srcset w,1.png"};
        // The base element also has an href, yet the expected list stops after the style sheet's.
        QTest::newRow("poster, object data, link, no base")
            << R"(<video poster="p.jpg"></video><object data="m.svg"></object><link rel=stylesheet href="s.css"><base href="/x/">)"
            << QStringList{"poster p.jpg", "data m.svg", "href s.css"};
        // Blanks and quotes inside url( ) are not part of the value, and a url in a CSS comment is
        // not counted. Results come in document order, the style element's before the style
        // attribute's.
        QTest::newRow("style text and attributes")
            << "<style>@import 'base.css';\nbody { background: url( \"bg.png\" ) } /* url(no.png) */</style>"
               "<p style=\"background:url(dot.gif)\">"
            << QStringList{"import base.css", "url bg.png", "url dot.gif"};
        // Of four addresses only the last is real markup; the others are text in a comment, a
        // script string and a PHP block.
        QTest::newRow("comments, scripts and declarations make none")
            << R"(<!-- <img src="c.png"> --><script>x = '<img src="s.png">'</script><?php echo '<a href="p.php">' ?><a href="y">)"
            << QStringList{"href y"};
        // The value is what the address means, so "&amp;" becomes "&", while the empty src gives
        // no entry at all.
        QTest::newRow("character references decoded, empty values skipped")
            << R"(<a href="a.html?x=1&amp;y=2"><img src="">)" << QStringList{"href a.html?x=1&y=2"};
        // Element and attribute names match in any case, but the value keeps its own, since paths
        // may depend on it.
        QTest::newRow("case of names") << R"(<A HREF="Up.HTML"><IMG SRC=Pic.PNG>)"
                                       << QStringList{"href Up.HTML", "src Pic.PNG"};
    }
    void inPage()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, found);
        QCOMPARE(listed(page, References::inPage(page)), found);
    }

    void inStyleSheet()
    {
        // An @import written with url( ) is listed once, as an import and not also as a url. The
        // function name matches in capitals, a quoted name may hold a blank, "url(" inside a
        // string is plain text, and the "#i" stays in the value.
        const QString css = "@import url(\"a.css\") screen;\n@import \"b.css\";\n.x { background: url(c.png), "
                            "URL('d e.png'); }\n.y { content: \"url(\" }\n/* @import 'z.css'; */ .z{mask:url(m.svg#i)}";
        QCOMPARE(listed(css, References::inStyleSheet(css)),
                 QStringList({"import a.css", "import b.css", "url c.png", "url d e.png", "url m.svg#i"}));
    }

    // "|" is the offset; the value found there, empty for none.
    void at_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("styleSheet");
        QTest::addColumn<QString>("value");
        QTest::newRow("in a value") << R"(<p><a class="x" href="abo|ut.html#team">About</a>)" << false
                                    << "about.html#team";
        // The offset just behind the last character still belongs to the value, so a caret at the
        // closing quote finds it.
        QTest::newRow("at its end") << R"(<img src="logo.png|">)" << false << "logo.png";
        QTest::newRow("on the attribute's name") << R"(<img sr|c="logo.png">)" << false << "";
        QTest::newRow("in the text") << R"(<a href="a.html">Ab|out</a>)" << false << "";
        // Only the candidate under the offset is returned, without its descriptor and without its
        // neighbour a.png.
        QTest::newRow("a srcset candidate") << R"(<img srcset="a.png 1x, b|.png 2x">)" << false << "b.png";
        // A ">" inside quotes does not end the tag, so the src behind it is still found.
        QTest::newRow("a > in another value first") << R"(<img alt="a > b" src="c|.png">)" << false << "c.png";
        // The flag is false here although the offset is in CSS: it tells whether the whole text is
        // a style sheet, and a page's own style text is found without it.
        QTest::newRow("css in a page") << "<style>\nbody { background: url(bg|.png) }\n</style>" << false << "bg.png";
        QTest::newRow("a style attribute") << R"-(<div style="background: url('d|ot.gif')">)-" << false << "dot.gif";
        QTest::newRow("a style sheet") << "a { }\n@import \"ba|se.css\";" << true << "base.css";
    }
    void at()
    {
        QFETCH(QString, marked);
        QFETCH(bool, styleSheet);
        QFETCH(QString, value);
        // Once the marker is removed, its index is the offset of the character that followed it.
        const int offset = int(marked.indexOf('|'));
        QString text = marked;
        text.remove(offset, 1);
        const auto r = References::at(text, offset, styleSheet);
        // No reference and an empty value compare alike, because a null QString equals an empty
        // one.
        QCOMPARE(r ? r->value : QString(), value);
    }

    void fragmentTargets()
    {
        // The first two "team" ids are decoys, one in a comment and one in a script string. The
        // result is the offset of the "<" that opens the element, not of its attribute.
        const QString page = R"(<!-- <p id="team"> --><script>'<b id="team">'</script>)"
                             R"(<a name="top">x</a><section class="a" ID="team"><h2 id="Team">)";
        QCOMPARE(References::fragmentTarget(page, "team"), int(page.indexOf("<section")));
        // Ids are compared with their letter case, so "Team" finds the h2 and not the section,
        // although the attribute name may be written ID.
        QCOMPARE(References::fragmentTarget(page, "Team"), int(page.indexOf("<h2")));
        QCOMPARE(References::fragmentTarget(page, "top"), int(page.indexOf("<a ")));
        QCOMPARE(References::fragmentTarget(page, "none"), -1);
        QCOMPARE(References::fragmentTarget(page, ""), -1);
    }

    // A small site with every kind of broken link and the good ones beside them.
    void siteLinks()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // Parent folders are made first, since opening a file does not create them. The file
        // closes when the lambda returns, so its bytes are on disk before any check reads them. A
        // failed QVERIFY leaves only the lambda.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QDir().mkpath(QFileInfo(root + "/" + name).absolutePath());
            QFile f(root + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write("about.html", "<h1 id=\"team\">Team</h1><a name=\"old\"></a>");
        write("img/logo.png", "png");
        write("css/site.css",
              "body { background: url(../img/logo.png) }\n.x { background: url(\"../img/gone.png\") }\n");
        // The first line ends in a carriage return and a newline, the others in a newline alone,
        // and both count as one line break. "#here" comes before its element and is still good,
        // "#top" and "#" need no element, and a link to an existing folder passes.
        const QString index = "<a href=\"about.html#team\">ok</a> <a href=\"about.html#old\">ok</a>\r\n"
                              "<a href=\"about.html#nobody\">x</a> <a href=\"missing.html\">x</a>\n"
                              "<img src=\"img/Logo.png\"> <a href=\"../outside.html\">x</a>\n"
                              "<link rel=stylesheet href=\"/css/site.css\"><a href=\"https://example.org/\">w</a>"
                              "<a href=\"//cdn.example.org/x.js\">w</a><a href=\"mailto:a@b.org\">m</a>\n"
                              "<a href=\"#here\">x</a><a href=\"#top\">t</a><a href=\"#\">t</a><p id=\"here\">"
                              "<a href=\"#nowhere\">x</a><a href=\"img/\">folder</a>";
        write("index.html", index.toUtf8());
        SiteLinks::Disk disk;
        const auto found = [&](const QString &name, const QString &text) {
            QStringList out;
            const SiteLinks::Result r = SiteLinks::check(root + "/" + name, text, root, disk);
            for (const SiteSearch::Hit &h : r.problems) {
                out << QString("%1:%2 %3").arg(h.line).arg(h.column).arg(h.message);
                // Enter selects the link's value: its place in its line is the offset's.
                const int lineStart = int(text.lastIndexOf('\n', h.offset - 1)) + 1;
                // The in-line place counts from zero, so it equals the offset less the line's
                // start. A quote inside the selected stretch would mean that it runs past the
                // value.
                if (h.offset - lineStart != h.inLine || text.mid(h.offset, h.length).contains('"'))
                    out << "misplaced";
            }
            // Added after the problems, so every expected list ends with the remote count.
            out << QString("remote %1").arg(r.remote);
            return out;
        };
        // The count of two is the https link and the scheme-relative one; the mailto link is
        // neither counted nor reported.
        QCOMPARE(found("index.html", index),
                 QStringList({"2:10 No element has the id \"nobody\" in about.html", "2:44 No such file: missing.html",
                              "3:11 No such file: img/Logo.png (there is logo.png, in other letter case, which the "
                              "server tells apart)",
                              "3:35 The link leads out of the site's folder: ../outside.html",
                              "5:81 No element has the id \"nowhere\" in this page", "remote 2"}));
        QFile css(root + "/css/site.css");
        QVERIFY(css.open(QIODevice::ReadOnly));
        // Links in a sheet start from the sheet's own folder, so "../img/logo.png" in css/ is
        // found.
        QCOMPARE(found("css/site.css", QString::fromUtf8(css.readAll())),
                 QStringList({"2:23 No such file: ../img/gone.png", "remote 0"}));
        // An open page's unsaved text is where its ids are read.
        SiteLinks::Disk withOpen({{root + "/about.html", "<h2 id=\"nobody\">"}});
        // The file on disk has no such id, so the name can only come from the text handed over for
        // that path.
        QVERIFY(withOpen.targets(root + "/about.html").contains("nobody"));
        QCOMPARE(SiteLinks::summary(1, 1, 0),
                 QString("Link Problems: 1 broken link in 1 file (0 remote links not checked)"));
        QCOMPARE(SiteLinks::summary(3, 2, 5),
                 QString("Link Problems: 3 broken links in 2 files (5 remote links not checked)"));
    }

    // A rename or a move in the site at /site: one file's text before and after.
    void linksFollowAMove_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Only the file name changes: the leading "./" or "/", the query with its "&amp;" and the
        // fragment stay as written. "aboutus.html" merely starts alike, and the example.org
        // address belongs to another site.
        QTest::newRow("a renamed page, every way it is written")
            << "/site/index.html"
            << "/site/about.html"
            << "/site/team.html"
            << R"(<a href="about.html#team">a</a><a href="./about.html?x=1&amp;y=2">b</a><a href="/about.html">c</a>)"
               R"(<a href="aboutus.html">d</a><a href="https://example.org/about.html">e</a><a href="#about">f</a>)"
            << R"(<a href="team.html#team">a</a><a href="./team.html?x=1&amp;y=2">b</a><a href="/team.html">c</a>)"
               R"(<a href="aboutus.html">d</a><a href="https://example.org/about.html">e</a><a href="#about">f</a>)";
        // The file is given under its old path. "../img/a.png" means /site/img/a.png from docs,
        // which from archive/2024 is "../../img/a.png". Root-relative and fragment-only links do
        // not depend on the folder and stay.
        QTest::newRow("a page that moved writes its own links from its new place")
            << "/site/docs/page.html"
            << "/site/docs/page.html"
            << "/site/archive/2024/page.html"
            << R"(<img src="../img/a.png"><a href="other.html">o</a><a href="#top">t</a><link href="/css/s.css">)"
            << R"(<img src="../../img/a.png"><a href="../../docs/other.html">o</a><a href="#top">t</a><link href="/css/s.css">)";
        QTest::newRow("a folder renamed: links into it, from a sheet too")
            << "/site/css/site.css"
            << "/site/img"
            << "/site/images"
            << ".a { background: url(../img/b.png) } .b { background: url(../fonts/f.woff) }"
            << ".a { background: url(../images/b.png) } .b { background: url(../fonts/f.woff) }";
        // Both ends of "b.html" move together, so it needs no edit. "../docs/c.html" names the old
        // folder and comes out as plain "c.html".
        QTest::newRow("inside a renamed folder, links among its files stay")
            << "/site/docs/a.html"
            << "/site/docs"
            << "/site/documentation"
            << R"(<a href="b.html">b</a><a href="../index.html">i</a><a href="../docs/c.html">c</a>)"
            << R"(<a href="b.html">b</a><a href="../index.html">i</a><a href="c.html">c</a>)";
        // The escaped value has to be decoded to match the folder "my pics", and the new name is
        // escaped again when written.
        QTest::newRow("escapes kept escaped, srcset candidates each")
            << "/site/index.html"
            << "/site/my pics"
            << "/site/our pics"
            << R"(<img src="my%20pics/a.png" srcset="my%20pics/a.png 1x, other/b.png 2x">)"
            << R"(<img src="our%20pics/a.png" srcset="our%20pics/a.png 1x, other/b.png 2x">)";
    }
    void linksFollowAMove()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QString text = before;
        // Edits are applied in the order given, with no correction for earlier ones. "team.html"
        // is one character shorter than "about.html", so an edit must not shift the text that a
        // later edit in the list points to.
        for (const SiteLinks::Edit &e : SiteLinks::moveEdits(file, before, from, to, "/site"))
            text.replace(e.start, e.end - e.start, e.text);
        QCOMPARE(text, after);
        QCOMPARE(SiteLinks::moved("/site/docs/a.html", "/site/docs", "/site/d"), QString("/site/d/a.html"));
        // Sharing the first letters is not enough: "docsx" is not inside "docs", so the path comes
        // back unchanged.
        QCOMPARE(SiteLinks::moved("/site/docsx/a.html", "/site/docs", "/site/d"), QString("/site/docsx/a.html"));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fragment");
        // The enum travels as int, which a test table can hold without registering a type.
        const int local = int(References::Target::Where::Local);
        const int remote = int(References::Target::Where::Remote);
        const int inPage = int(References::Target::Where::InPage);
        const int nothing = int(References::Target::Where::Nothing);
        QTest::newRow("relative") << "about.html#team" << local << "/site/docs/about.html"
                                  << "team";
        // From /site/docs, ".." leads to /site; the query is dropped and "%20" becomes a blank,
        // giving a path that can be looked up on disk.
        QTest::newRow("dot and parent") << "./../img/a%20b.png?v=2" << local << "/site/img/a b.png"
                                        << "";
        QTest::newRow("root-relative") << "/css/s.css" << local << "/site/css/s.css"
                                       << "";
        QTest::newRow("file URL") << "file:///tmp/x.html#a%20b" << local << "/tmp/x.html"
                                  << "a b";
        QTest::newRow("web") << "https://example.org/a.png" << remote << ""
                             << "";
        QTest::newRow("scheme-relative") << "//cdn.example.org/a.js" << remote << ""
                                         << "";
        // Remote covers anything with a scheme other than the file one seen above, not web
        // addresses alone, and leaves path and fragment empty.
        QTest::newRow("mail") << "mailto:a@example.org" << remote << ""
                              << "";
        QTest::newRow("fragment alone") << "#top" << inPage << ""
                                        << "top";
        QTest::newRow("empty") << "  " << nothing << ""
                               << "";
        // A scheme is a letter followed by letters, digits, "+", "-" or ".", so "v1.2" before the
        // colon counts as one and the value is no local file name.
        QTest::newRow("digits and dots can make a scheme") << "v1.2:notes.html" << remote << ""
                                                           << "";
    }
    void resolve()
    {
        QFETCH(QString, value);
        QFETCH(int, where);
        QFETCH(QString, path);
        QFETCH(QString, fragment);
        const References::Target t = References::resolve(value, "/site/docs", "/site");
        QCOMPARE(int(t.where), where);
        QCOMPARE(t.path, path);
        QCOMPARE(t.fragment, fragment);
        // Without a site root, root-relative values resolve in the document's folder.
        if (value == "/css/s.css")
            QCOMPARE(References::resolve(value, "/site/docs", QString()).path, QString("/site/docs/css/s.css"));
    }
};

// Runs the slots without an application object, as no event loop is needed. The moc include must
// follow because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestReferences)
#include "tst_References.moc"

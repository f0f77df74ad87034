/*
 * Checks how a file's type is found from its name or, failing that, from its text, and how the
 * checks for XML, JSON and CSS report problems. Lines and columns count from 1 and are compared
 * exactly. The XML and JSON tests look at the first problem only, the CSS test at the complete
 * list in order. The last test covers the blanking of PHP blocks, which must not move the text
 * around them.
 */
#include "core/check/TypeChecks.h"
#include "core/filetype/FileType.h"

#include <QtTest>

using FileType::Type;
// QTest stores table cells as QVariant, and this makes the enum usable as a column type.
Q_DECLARE_METATYPE(FileType::Type)

class TestFileType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Type>("type");
        const auto row = [](const char *tag, const char *name, const char *text, Type type) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(text) << type;
        };
        // The name settles it, whatever the text.
        row("html", "index.html", "plain words", Type::Html);
        row("htm in capitals", "INDEX.HTM", "", Type::Html);
        // The XML declaration in the text would point to XML, but the extension has already
        // decided.
        row("xhtml is HTML, not XML", "page.xhtml", "<?xml version='1.0'?>", Type::Html);
        row("shtml", "page.shtml", "", Type::Html);
        row("php", "index.php", "<p>x</p>", Type::Php);
        row("phtml", "view.phtml", "", Type::Php);
        row("css", "basic.css", "<p>", Type::Css);
        row("js", "api.js", "", Type::JavaScript);
        row("mjs", "mod.mjs", "", Type::JavaScript);
        row("cjs", "mod.cjs", "", Type::JavaScript);
        row("json is not JavaScript", "package.json", "", Type::Json);
        row("svg", "logo.svg", "", Type::Xml);
        row("xml", "feed.xml", "", Type::Xml);
        row("txt stays text", "notes.txt", "<!DOCTYPE html>", Type::PlainText);
        // A name that says nothing: the content does.
        row("no extension, a page", "README", "\n  <!DOCTYPE html><html>", Type::Html);
        row("no extension, php", "template", "<?php echo 1; ?>", Type::Php);
        row("unknown extension, xml", "data.qqq", "<?xml version=\"1.0\"?><root/>", Type::Xml);
        // An XML declaration alone gives XML, as in the row above. Here an html element follows
        // it, and that counts for more.
        row("xhtml by content", "page.qqq", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\">", Type::Html);
        row("svg by content", "drawing", "<svg viewBox=\"0 0 1 1\"></svg>", Type::Xml);
        row("nothing settles it", "LICENSE", "Permission is hereby granted", Type::PlainText);
        row("empty", "", "", Type::PlainText);
    }
    void detect()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(Type, type);
        // Comparing the names instead of the enum values makes a failure readable.
        QCOMPARE(FileType::name(FileType::detect(name, text)), FileType::name(type));
    }

    // Each type's check finds its first error at its place; "" for none.
    void checks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // line:column, or empty
        const int xml = int(Type::Xml);
        const int json = int(Type::Json);
        QTest::newRow("xml well formed") << xml << "<?xml version=\"1.0\"?>\n<svg><g/></svg>"
                                         << "";
        QTest::newRow("xml unclosed element") << xml << "<svg>\n  <g>\n</svg>"
                                              << "3:1";
        QTest::newRow("xml two roots") << xml << "<a/>\n<b/>"
                                       << "2:1";
        QTest::newRow("json fine") << json << "{\"a\": [1, 2]}"
                                   << "";
        // The é takes two bytes in UTF-8 but one place in the text. A byte offset used as it is
        // would land one column too far, at 2:3 instead of 2:2, where the quote before b stands.
        QTest::newRow("json missing comma, after accents") << json << "{\"é\": 1\n \"b\": 2}"
                                                           << "2:2";
        // The fault is placed at the bracket, the fourth character, where another value was
        // expected after the comma.
        QTest::newRow("json trailing comma") << json << "[1,]"
                                             << "1:4";
    }
    void checks()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, found);
        // Every row is either XML or JSON; anything that is not XML goes to the JSON check, so a
        // further type needs its own branch here.
        const auto problems = Type(type) == Type::Xml ? TypeChecks::xml(text) : TypeChecks::json(text);
        QCOMPARE(problems.isEmpty(), found.isEmpty());
        if (!problems.isEmpty()) {
            QCOMPARE(QStringLiteral("%1:%2").arg(problems.first().line).arg(problems.first().column), found);
            QVERIFY(!problems.first().message.isEmpty());
        }
    }

    // Every problem of a style sheet, "line:column message", "(w)" for a warning.
    void cssCheck_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("found");
        // A collection of things that could be mistaken for errors: a brace inside a string or a
        // comment, a custom property, a vendor prefix, a semicolon inside url() and a rule nested
        // in another.
        QTest::newRow("sound sheet")
            << "@charset \"utf-8\";\n@import url(a.css);\n:root { --gap: 4px; }\n"
               "@media (min-width: 40em) { a:hover, .x[title='}'] { color: red; -webkit-box-flex: 1; } }\n"
               "@keyframes k { from { opacity: 0 } to { opacity: 1 } }\n"
               "@font-face { font-family: X; src: url(data:x;y) } /* } { */ p { & b { margin: 0 } }"
            << QStringList{};
        // The closing brace belongs to the inner b, so the first brace, at column 3, is the one
        // left open.
        QTest::newRow("unclosed brace at its place")
            << "a { color: red;\n\nb { }" << QStringList{"1:3 This { is never closed."};
        QTest::newRow("brace closing nothing") << "a { }\n}" << QStringList{"2:1 This } closes nothing."};
        // The string swallows the closing brace, so the rule stays open as well. The problems come
        // in the order of their places and not in the order in which they can be known, as the
        // brace is certain only at the end.
        QTest::newRow("unclosed string and comment")
            << "a { content: 'x; }\n/* note"
            << QStringList{"1:3 This { is never closed.", "1:14 This string is never closed.",
                           "2:1 This comment is never closed."};
        // The inner pair (2px) is complete, so the bracket of calc at column 16 is the one
        // reported. The brace after it still closes the rule, and no second problem follows from
        // it.
        QTest::newRow("brackets") << "a { width: calc(1px + (2px) ; } b { x: ] }"
                                  << QStringList{"1:16 This ( is never closed.", "1:40 This ] closes nothing."};
        // Property names are compared without regard to case, so Margin repeats margin. The custom
        // property --a is also set twice, but that is not reported.
        QTest::newRow("unknown names, empty value, twice")
            << "@medai x { }\np {\n  colr: red;\n  color: ;\n  margin: 0; Margin: 1px;\n  --a: 1; --a: 2;\n  top }"
            << QStringList{"1:1 @medai is not a known at-rule. (w)", "3:3 colr is not a known property. (w)",
                           "4:3 color has no value.", "5:14 Margin is set twice in this rule. (w)",
                           "7:3 A declaration needs a \":\" and a value."};
    }
    void cssCheck()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, found);
        QStringList got;
        // Message and suffix go into one arg() call, so a percent sign with a digit in the message
        // is not taken for a place to fill.
        for (const auto &p : TypeChecks::css(sheet))
            got << QStringLiteral("%1:%2 %3%4")
                       .arg(p.line)
                       .arg(p.column)
                       .arg(p.message, p.kind == PageProblems::Kind::Warning ? QStringLiteral(" (w)") : QString());
        QCOMPARE(got, found);
        QVERIFY(TypeChecks::noCheckReason(Type::Css).isEmpty());
    }

    // Every character of a block turns into a space and line breaks stay, so a problem found in
    // the blanked page has the same line and column in the real one. A block that is never closed
    // is blanked to the end.
    void phpBlocksAreBlankedInPlace()
    {
        const QString page = QStringLiteral("<p><?php echo 1;\n  $x = '<b>'; ?></p><?= $y ?>\n<?php open");
        const QString blanked = TypeChecks::phpBlanked(page);
        QCOMPARE(blanked.size(), page.size());
        QCOMPARE(blanked, QStringLiteral("<p>             \n                </p>         \n          "));
        QVERIFY(TypeChecks::noCheckReason(Type::Html).isEmpty());
        QCOMPARE(TypeChecks::noCheckReason(Type::JavaScript),
                 QStringLiteral("There is no check for JavaScript files."));
    }
};

QTEST_GUILESS_MAIN(TestFileType)
#include "tst_FileType.moc"

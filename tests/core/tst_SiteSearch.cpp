/*
 * Tests folder search from end to end: choosing files on disk, reading them as text, finding and
 * replacing matches, and encoding the changed text back to bytes; the saved session has its own
 * test. Files are built in a QTemporaryDir, so the slots share no state and can run in any order.
 * Data flows from walk to read, whose document text goes to a Matcher, and encodeBack then needs
 * both the document read and the new text. A slot whose name ends in _data fills the table for the
 * slot of the same name without it, which Qt runs once per row.
 */
#include "core/site/Session.h"
#include "core/site/SiteSearch.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace SiteSearch;

namespace {

// Makes the paths independent of the random temporary folder name. Order is kept, so comparing the
// result also checks the order in which files were found.
QStringList relative(const QString &root, const QStringList &files)
{
    QStringList out;
    for (const QString &f : files)
        out << QDir(root).relativeFilePath(f);
    return out;
}

} // namespace

class TestSiteSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One tree holds a case for each reason to take or leave a file, and the same options object
    // is then loosened step by step to show which option decides what.
    void walkTakesWhatASearchShouldRead()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        writeAll(root + "/index.html", "<p>x</p>");
        // The capitals matter: this file must match the pattern *.css, so type patterns ignore
        // case.
        writeAll(root + "/style.CSS", "p{}");
        writeAll(root + "/notes.md", "not a type asked for");
        writeAll(root + "/a/page.htm", "x");
        writeAll(root + "/a/b/deep.html", "x");
        writeAll(root + "/.git/config.html", "hidden folder");
        writeAll(root + "/.hidden.html", "hidden file");
        // 2000 bytes is over the limit of 1000 set below, so this file is first left out and
        // counted as skipped, then taken once the limit is raised.
        writeAll(root + "/big.html", QByteArray(2000, 'x'));
        // Following this link would find deep.html again as a/b/up/b/deep.html and so on without
        // end. The expected list holds it once.
        QVERIFY(QFile::link(root + "/a", root + "/a/b/up"));             // a loop
        QVERIFY(QFile::link(root + "/index.html", root + "/link.html")); // a link to a file
        QVERIFY(QFile::link(root + "/nowhere", root + "/broken.html"));
        // Opening a pipe for reading blocks until something writes to it, so the walk has to turn
        // it away by its file type and not by trying to read it.
        QVERIFY(::mkfifo(QFile::encodeName(root + "/pipe.html").constData(), 0600) == 0);

        WalkOptions o;
        // The blank after the first semicolon is deliberate: *.htm has to match without it.
        o.patterns = typePatterns(QStringLiteral("*.html; *.htm;*.css"));
        o.maxBytes = 1000;
        const Walk all = walk(root, o);
        // Files of a folder come before those of its subfolders, and the upper-case extension does
        // not move style.CSS out of place.
        QCOMPARE(relative(root, all.files),
                 QStringList({"index.html", "link.html", "style.CSS", "a/page.htm", "a/b/deep.html"}));
        // Only files that match the patterns but can't be used are counted. The hidden ones and
        // notes.md, which has another type, leave the number alone.
        QCOMPARE(all.skipped, 3); // big, broken link, pipe

        o.subfolders = false;
        QCOMPARE(relative(root, walk(root, o).files), QStringList({"index.html", "link.html", "style.CSS"}));
        // With every type allowed and the higher limit, the top folder gives index.html,
        // link.html, style.CSS, notes.md and big.html. Hidden files, the broken link and the pipe
        // stay out even for "*".
        o.patterns = typePatterns(QStringLiteral("*"));
        o.maxBytes = DocumentFile::LargeFileBytes;
        QCOMPARE(walk(root, o).files.size(), 5);
    }

    void readingSkipsWhatIsNoText()
    {
        QTemporaryDir dir;
        // The length is passed because the bytes contain zeros; without it QByteArray would stop
        // at the first one and the file would hold plain text.
        writeAll(dir.filePath("bin.html"), QByteArray("GIF89a\0\0\1", 9));
        // Also full of zero bytes, but the UTF-16 mark at the start makes it text. A check for
        // binary content must therefore look for the mark first.
        writeAll(dir.filePath("u16.html"), QByteArray("\xFF\xFEh\0i\0", 6));
        Skip why = Skip::None;
        QVERIFY(!read(dir.filePath("bin.html"), &why));
        QCOMPARE(why, Skip::Binary);
        QVERIFY(!read(dir.filePath("missing.html"), &why));
        QCOMPARE(why, Skip::Unreadable);
        const auto text = read(dir.filePath("u16.html"), &why);
        QVERIFY(text);
        QCOMPARE(text->text, QStringLiteral("hi"));
        // A plain pattern the bytes cannot hold needs no decoding.
        const Matcher m(Query{QStringLiteral("zz"), true, false, false});
        // Filled by read when a matcher is passed: it tells a file that was left out for having no
        // match from one that could not be read.
        bool noHit = false;
        QVERIFY(!read(dir.filePath("u16.html"), &why, &m, &noHit) || !noHit); // UTF-16 is always decoded
        writeAll(dir.filePath("a.html"), "abc");
        QVERIFY(!read(dir.filePath("a.html"), &why, &m, &noHit));
        QVERIFY(noHit);
        // No match is not a reason to report a file as skipped, so the reason stays None although
        // nothing was returned.
        QCOMPARE(why, Skip::None);
    }

    // Hits are written as line:column, both counted from 1. The flags are added up, so 3 means
    // whole word with case and 5 means regex with case.
    void matching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("flags"); // 1 case, 2 whole word, 4 regex
        QTest::addColumn<QStringList>("hits");
        // The text mixes \r\n, \r and \n, and each counts as one line break. A tab is one column,
        // and so is the clef, although it takes two UTF-16 units: the cat after it is at 3:8, not
        // 3:9.
        const QString text = QStringLiteral("Cat cat\r\n\tcatalog concat CAT\rx.cat 𝄞cat\n(cat)");
        QTest::newRow("plain, any case") << text << "cat" << 0
                                         << QStringList{"1:1", "1:5", "2:2", "2:13", "2:17", "3:3", "3:8", "4:2"};
        QTest::newRow("case") << text << "cat" << 1 << QStringList{"1:5", "2:2", "2:13", "3:3", "3:8", "4:2"};
        // Drops catalog (2:2) and concat (2:13). A dot, a bracket and the clef are not word
        // characters, so the hits beside them stay.
        QTest::newRow("whole word") << text << "cat" << 2 << QStringList{"1:1", "1:5", "2:17", "3:3", "3:8", "4:2"};
        QTest::newRow("whole word and case") << text << "CAT" << 3 << QStringList{"2:17"};
        QTest::newRow("plain text is not a pattern") << text << "x.cat" << 0 << QStringList{"3:1"};
        // The \b rules out catalog but not concat, where the match ends with the word. Case is on,
        // so Cat and CAT are out.
        QTest::newRow("regex") << text << "c[a-z]t\\b" << 5 << QStringList{"1:5", "2:13", "3:3", "3:8", "4:2"};
        // The pattern runs over \r\n into the next line, and the hit is reported where it begins.
        QTest::newRow("regex across a line break") << text << "cat\\r\\n\\t" << 4 << QStringList{"1:5"};
    }

    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, flags);
        QFETCH(QStringList, hits);
        const Matcher m(Query{pattern, bool(flags & 1), bool(flags & 2), bool(flags & 4)});
        QVERIFY(m.isValid());
        QStringList got;
        // mid() stops at the end of lineText, so for the hit "cat\r\n\t" the right side is just
        // "cat", which is still the start of the whole hit.
        for (const Hit &h : m.find(text)) {
            got << QStringLiteral("%1:%2").arg(h.line).arg(h.column);
            // A hit across lines shows its first line.
            QVERIFY(text.mid(h.offset, h.length).startsWith(h.lineText.mid(h.inLine, h.length)));
            QVERIFY(!h.lineText.contains(QLatin1Char('\r')) && !h.lineText.contains(QLatin1Char('\n')));
        }
        QCOMPARE(got, hits);
    }

    void invalidPatternSaysWhere()
    {
        const Matcher m(Query{QStringLiteral("a(b"), false, false, true});
        QVERIFY(!m.isValid());
        QVERIFY(m.error().contains(QStringLiteral("at character")));
        // The text equals the pattern, yet nothing is found: an invalid regex gives no hits and is
        // not tried as plain text.
        QVERIFY(m.find(QStringLiteral("a(b")).isEmpty());
        // An empty query is invalid too, so it can't match at every position.
        QVERIFY(!Matcher(Query{}).isValid());
    }

    void replacement_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        const QString text = QStringLiteral("<b>one</b> <b>two</b>");
        // Without regex the replacement is taken literally, so $1 and \1 come out as typed.
        QTest::newRow("plain") << "<b>" << false << "<strong>$1\\1"
                               << "<strong>$1\\1one</b> <strong>$1\\1two</b>";
        QTest::newRow("groups") << "<b>(\\w+)</b>" << true << "<em>\\1</em>"
                                << "<em>one</em> <em>two</em>";
        // The match is "<b>one": $2 gives one, ${1} gives b and $0 the whole match; the closing
        // tag lies outside it and stays.
        QTest::newRow("dollar groups") << "<(b)>(\\w+)" << true << "$2${1}$0"
                                       << "oneb<b>one</b> twob<b>two</b>";
        // $$ gives one dollar sign and a doubled backslash gives one backslash, so the 1 after
        // each is plain text. $& is the whole match.
        QTest::newRow("escapes") << "o(n)e" << true << "$$1\\\\1$&"
                                 << "<b>$1\\1one</b> <b>two</b>";
        QTest::newRow("missing group stays") << "(o)ne" << true << "\\2$9"
                                             << "<b>\\2$9</b> <b>two</b>";
        // The pattern has three groups, so $12 can't be group 12. It is read as $1 followed by the
        // digit 2, giving t2.
        QTest::newRow("longest group that exists") << "(t)(w)(o)" << true << "$12"
                                                   << "<b>one</b> <b>t2</b>";
        // Group 2 exists but matched nothing, so it becomes empty, unlike a group the pattern
        // doesn't have, which stays as typed.
        QTest::newRow("group that took no part is empty") << "(one)(x)?" << true << "[$2${2}\\2]"
                                                          << "<b>[]</b> <b>two</b>";
    }

    void replacement()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        // Starts at -1 so that the last check fails if replaced never sets it.
        int count = -1;
        QCOMPARE(Matcher(Query{pattern, true, false, regex})
                     .replaced(QStringLiteral("<b>one</b> <b>two</b>"), replacement, &count),
                 result);
        QVERIFY(count > 0);
    }

    void replacedFilesKeepEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("UTF-8, mixed line breaks")
            << QByteArray("<meta charset=utf-8>\r\ncaf\xC3\xA9 old\nold\r\xE2\x82\xAC")
            << QByteArray("<meta charset=utf-8>\r\ncaf\xC3\xA9 new\nnew\r\xE2\x82\xAC");
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBFold\r\n") << QByteArray("\xEF\xBB\xBFnew\r\n");
        // The explicit 14 keeps the zero bytes. The last two bytes are the euro sign, which must
        // come back in the same byte order.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEo\0l\0d\0\r\0\n\0\xAC\x20", 14)
                                   << QByteArray("\xFF\xFEn\0e\0w\0\r\0\n\0\xAC\x20", 14);
        // Byte 0x81 has no character in Windows-1252. It must survive decoding and encoding
        // unchanged, or replacing one word would damage another part of the file.
        QTest::newRow("Windows-1252 with an unmapped byte")
            << QByteArray("<meta charset=windows-1252>caf\xE9 \x81 old \x80")
            << QByteArray("<meta charset=windows-1252>caf\xE9 \x81 new \x80");
    }

    void replacedFilesKeepEveryOtherByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        writeAll(dir.filePath("f.html"), bytes);
        const auto file = read(dir.filePath("f.html"));
        QVERIFY(file);
        const QString changed =
            Matcher(Query{QStringLiteral("old"), true, false, false}).replaced(file->text, QStringLiteral("new"));
        QCOMPARE(encodeBack(*file, changed).value_or(QByteArray("(unfit)")), expected);
        QCOMPARE(encodeBack(*file, file->text).value_or(QByteArray()), bytes);
    }

    void sessionRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state/session.json"));
        // Neither the file nor its folder exists yet. Reading gives an empty list, and the write
        // below has to create the folder.
        QCOMPARE(Session::read(path).documents.size(), 0);
        Session::List list;
        // The second entry has no path and is dropped when the list is saved and read back. The
        // active index, 2, must then move to 1.
        list.documents = {{"/a.html", 10, 3, Session::WindowState::Maximized, QRect()},
                          {"", 0, 0, Session::WindowState::Normal, QRect()},
                          {"/b c.html", 0, 0, Session::WindowState::Normal, QRect(5, 6, 300, 200)}};
        list.active = 2;
        QVERIFY(Session::write(path, list));
        const Session::List back = Session::read(path);
        QCOMPARE(back.documents.size(), 2);
        QCOMPARE(back.documents[0].caret, 10);
        QCOMPARE(back.documents[0].firstLine, 3);
        QCOMPARE(back.documents[0].state, Session::WindowState::Maximized);
        QCOMPARE(back.documents[1].path, QStringLiteral("/b c.html"));
        QCOMPARE(back.documents[1].geometry, QRect(5, 6, 300, 200));
        QCOMPARE(back.active, 1); // still the same document
        writeAll(path, "{ not json");
        QCOMPARE(Session::read(path).documents.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSiteSearch)
#include "tst_SiteSearch.moc"

/*
 * Tests the spelling code around the dictionary: which words of a page or source file are checked,
 * which dictionary a language gets, how suggestions are ordered, and how the user's own words are
 * stored. SpellingText turns text into words with a position, a length and a language, and the
 * tests compare these in page order. Scans can also start from checkpoints left by an earlier
 * scan, which must not change the result. No real dictionary is needed, since the installed ones
 * are passed as lists and a fake speller answers from a table.
 */
#include "core/spelling/PersonalWords.h"
#include "core/spelling/Speller.h"
#include "core/spelling/SpellingLanguage.h"
#include "core/spelling/SpellingText.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each word as "word" or "word/lang", and its source text when that differs from the word.
QStringList describe(const QString &page, const QVector<SpellingText::Word> &words)
{
    QStringList out;
    for (const auto &w : words) {
        QString s = w.word;
        // Start and length refer to the page as written, so for a word with decoded references
        // this is longer than the word: café covers the 11 characters of caf&eacute;.
        const QString source = page.mid(w.start, w.length);
        if (source != w.word)
            s += QStringLiteral("=") + source;
        if (!w.lang.isEmpty())
            s += QStringLiteral("/") + w.lang;
        out << s;
    }
    return out;
}

// The table holds the wrong words with their suggestions. A word that isn't in it counts as
// correct and has no suggestions.
class FakeSpeller : public Speller
{
public:
    QHash<QString, QStringList> table;
    bool isCorrect(const QString &word) const override { return !table.contains(word); }
    QStringList suggestions(const QString &word) const override { return table.value(word); }
    QString wordCharacters() const override { return {}; }
};

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsChecked_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("words");
        // The pages hold accents and curly quotes as UTF-8 bytes, hence fromUtf8. The name must be
        // unique enough to find the row in a failure report.
        const auto row = [](const char *name, const char *page, const QStringList &words) {
            QTest::newRow(name) << QString::fromUtf8(page) << words;
        };
        row("text between tags, not markup", "<p class=\"intro\">Teh <b>quick</b> brwon</p>",
            {"Teh", "quick", "brwon"});
        // Only attributes a reader sees or hears are read: alt, title, placeholder and aria-label,
        // whether quoted with ", with ' or not at all. src, data-x and value are left alone.
        row("read attributes only",
            "<img src=\"cat.png\" alt=\"A cat\" title='Recieve' data-x=\"nope\"><input placeholder=Name "
            "aria-label=\"Search here\" value=\"typed\">",
            {"A", "cat", "Recieve", "Name", "Search", "here"});
        // content is read only if the same tag names itself a description, in any case and with or
        // without quotes.
        row("meta description only",
            "<meta name=\"keywords\" content=\"alpha\"><meta NAME=Description content=\"Good page\">",
            {"Good", "page"});
        // &nbsp; separates words like a blank, and &amp; is no part of a word. The source is kept
        // so that a correction can replace the whole reference.
        row("references decoded, their source kept", "caf&eacute; na&iuml;ve&nbsp;art &amp; &#x41;bc",
            {"café=caf&eacute;", "naïve=na&iuml;ve", "art", "Abc=&#x41;bc"});
        // The tags inside the script's string must not end the skipping; only the closing script
        // tag does.
        row("script, style, comments, declarations",
            "<!DOCTYPE html><!-- hidden wrod --><script>var wrod = '<p>x</p>';</script><STYLE>p{colr:red}</STYLE>"
            "<?php echo $wrod ?>after",
            {"after"});
        // Only ?> ends a block, not the > in a comparison or in ->. A block never closed runs to
        // the end of the page.
        row("php blocks with > in their code", "<?php if ($a > 1) { echo 'wrod'; } ?>one<?= $b->x ?>two<?php open",
            {"one", "two"});
        // Everything inside such an element is skipped, nested tags included, and checking resumes
        // after its closing tag.
        row("technical elements and what they hold",
            "<p>Run <code>lsblk <b>-f</b></code> or <pre>mkdir x</pre><kbd>Ctrl</kbd><samp>err</samp><var>n</var> "
            "done</p>",
            {"Run", "or", "done"});
        row("addresses, files, digits, capitals",
            "See https://exmple.org/a www.exmple.org me@exmple.org mailto:x index.html ./docs/a README.md "
            "mp3 2nd HTML NASA's I ok.",
            {"See", "I", "ok"});
        // Apostrophes and hyphens count only between letters. At the edges they are quotes or
        // dashes and are cut off, so students' loses its last character.
        row("apostrophes and hyphens inside words", "don't rock’n’roll well-known -dash- 'quoted' students'",
            {"don't", "rock’n’roll", "well-known", "dash", "quoted", "students"});
        // Closing an element brings back the language of the one around it: encore is fr again
        // after the i, and hello is en. An img has no content, but its lang applies to its own alt
        // text. After the closing html tag no language is left.
        row("lang nests and closes",
            "<html lang=\"en\"><p lang=fr>bonjour <i lang=\"de-AT\">Servus</i> encore</p><p>hello</p>"
            "<img lang=es alt=\"hola\"></html>after",
            {"bonjour/fr", "Servus/de-AT", "encore/fr", "hello/en", "hola/es", "after"});
        // The second p closes the first, so two must not inherit fr.
        row("a paragraph left open ends at the next", "<p lang=fr>un<p>two", {"un/fr", "two"});
        row("a < that starts no tag is text", "a < b, 1<3 and <-x <b <i>ok</i>", {"a", "b", "and", "x", "b", "ok"});
        // A tag refused at a "<" refuses every "<" inside its names; the "<" that refused it is read.
        row("a < inside refused names is text", "<a lang.<c d <i title=\"Wrod\">x</i> tail <a b.<c",
            {"a", "lang", "c", "d", "Wrod", "x", "tail", "a", "b", "c"});
        // An "=" before the refusing "<" makes it a value for a tag read from inside: that one stands.
        row("a tag inside a refused one can stand", "<a b=x<y= <i title=\"Wrod\">x</i> <a b=c.<d <p>e",
            {"a", "b", "x", "Wrod", "x", "a", "b", "c", "d", "e"});
        // br has no closing tag and x-y closes itself. If either were kept open, Wort would be
        // taken as fr.
        row("void and self-closed elements push nothing", "<div lang=de><br lang=fr><x-y lang=fr/>Wort</div>",
            {"Wort/de"});
    }

    void wordsChecked()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, words);
        QCOMPARE(describe(page, SpellingText::words(page)), words);
    }

    // XML is spelled in its text content; its attributes are data.
    void xmlTextContentOnly()
    {
        const QString svg = QStringLiteral("<svg><title>Teh map</title><g title=\"brwon\"><text>wrod</text></g></svg>");
        // The last argument, false, switches attribute reading off. The call below leaves it at
        // its default and finds brwon as well, in source order.
        QCOMPARE(describe(svg, SpellingText::words(svg, {}, 0, int(svg.size()), nullptr, nullptr, false)),
                 (QStringList{"Teh", "map", "wrod"}));
        QCOMPARE(describe(svg, SpellingText::words(svg)), (QStringList{"Teh", "map", "brwon", "wrod"}));
        QCOMPARE(FileType::traits(FileType::Type::Xml).spelled, FileType::Spelled::TextContent);
    }

    // In code a reader sees comments and strings; names, keywords and values are no words.
    void wordsOfCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("words");
        // The selector, the property names and the value red are skipped, while the comment and
        // the quoted content are read.
        QTest::newRow("css") << int(FileType::Type::Css)
                             << "/* the colour of\n teh links */ div.relbar ul { color: red; content: 'see more'; }"
                             << QStringList{"the", "colour", "of", "teh", "links", "see", "more"};
        // The string '#results' is an argument for code and gives no word. In the template string
        // the part in ${} is cut out and the text on both sides is read.
        QTest::newRow("javascript") << int(FileType::Type::JavaScript)
                                    << "// check teh list\nconst n = document.querySelector('#results');\n"
                                       "setTimeout(() => alert(`hello ${name} wrold`), 10); /* done */"
                                    << QStringList{"check", "teh", "list", "hello", "wrold", "done"};
    }
    void wordsOfCode()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(QStringList, words);
        QStringList found;
        for (const auto &w : SpellingText::wordsOfCode(code, Lexers::forType(FileType::Type(type)))) {
            // Code has no references to decode, so the word must be the exact text at its
            // position.
            QCOMPARE(code.mid(w.start, w.length), w.word);
            found << w.word;
        }
        QCOMPARE(found.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    }

    void dictionaryWordCharacters()
    {
        // German takes "." inside a word, English does not.
        const QString page = QStringLiteral("<p lang=de>z.B. hier</p><p lang=en>e.g. here</p>");
        // The callback is asked for the extra word characters of a language. With "." allowed, z.B
        // stays one word but loses its last dot, as that isn't inside the word; in English e.g.
        // falls into e and g.
        const auto words = SpellingText::words(
            page, [](const QString &lang) { return lang == QLatin1String("de") ? QStringLiteral(".") : QString(); });
        QCOMPARE(describe(page, words), QStringList({"z.B/de", "hier/de", "e/en", "g/en", "here/en"}));
    }

    void aScanPickedUpAtACheckpointFindsWhatAWholeScanFinds()
    {
        // Long enough for several checkpoints, with languages and skipped parts open across them.
        QString page = QStringLiteral("<html lang=en><body>");
        // The branches overlap on purpose of the page's shape: the pre opened at i = 16 is not
        // closed at 17, because 17 % 7 == 3 takes the first branch and opens a div inside it. A
        // scan picked up there has to know both the open elements and their languages.
        for (int i = 0; i < 3000; ++i)
            page += (i % 7 == 3)
                        ? QStringLiteral("<div lang=fr><p title=\"Titre %1\">bonjour &eacute;t&eacute; %1\n").arg(i)
                    : (i % 11 == 5) ? QStringLiteral("<pre>code here\n")
                    : (i % 11 == 6) ? QStringLiteral("more code</pre></div>\n")
                                    : QStringLiteral("<p>Plain words and <b>bold</b> ones, line %1.</p>\n").arg(i);
        QVector<SpellingText::Checkpoint> checkpoints;
        // The whole scan is the reference, and it also fills the checkpoints used below.
        const auto all = SpellingText::words(page, {}, 0, int(page.size()), nullptr, &checkpoints);
        QVERIFY(checkpoints.size() >= 3);
        for (const int from : {0, 1000, 40000, 70001, int(page.size()) - 500}) {
            const int to = qMin(int(page.size()), from + 3000);
            // Becomes the last checkpoint at or before the range, which relies on the checkpoints
            // being in page order. It stays null if there is none. One after the start would miss
            // words.
            const SpellingText::Checkpoint *start = nullptr;
            for (const auto &c : checkpoints)
                if (c.at <= from)
                    start = &c;
            QStringList expected, got;
            // A word belongs to the range in which it starts, so one that begins just before the
            // end is expected whole, and one that begins exactly at the end is not.
            for (const auto &w : all)
                if (w.start >= from && w.start < to)
                    expected << QStringLiteral("%1@%2/%3").arg(w.word).arg(w.start).arg(w.lang);
            for (const auto &w : SpellingText::words(page, {}, from, to, start))
                got << QStringLiteral("%1@%2/%3").arg(w.word).arg(w.start).arg(w.lang);
            // Two empty lists would compare equal and prove nothing.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(got, expected);
        }
    }

    // The desktop locale matters only where the page leaves something open: the region, or the
    // language itself.
    void language_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dictionary");
        const QStringList some = {"de_AT", "de_CH", "de_DE", "en_GB", "en_US", "fr"};
        // Locale C names no region, so the main one of the language is taken, although en_GB comes
        // first in the list.
        QTest::newRow("language alone takes its main") << "en" << some << "C"
                                                       << "en_US";
        QTest::newRow("language alone, desktop region") << "en" << some << "en_GB.UTF-8"
                                                        << "en_GB";
        QTest::newRow("region exact") << "de-AT" << some << "C"
                                      << "de_AT";
        // There is no de_LU. The main region de_DE is chosen, not de_AT, which is first in the
        // list.
        QTest::newRow("region missing falls back") << "de-LU" << some << "C"
                                                   << "de_DE";
        QTest::newRow("case and underscores") << "DE_ch" << some << "C"
                                              << "de_CH";
        QTest::newRow("script subtag skipped") << "de-Latn-AT" << some << "C"
                                               << "de_AT";
        QTest::newRow("dictionary without region") << "fr-CA" << some << "C"
                                                   << "fr";
        // A language the page names but nobody installed gives no dictionary. It doesn't fall back
        // to English, which would mark every word as wrong.
        QTest::newRow("no dictionary for it") << "es" << some << "C"
                                              << "";
        // The encoding and the modifier after @ are cut off before the locale is compared.
        QTest::newRow("no lang: desktop locale") << "" << some << "de_CH.UTF-8@euro"
                                                 << "de_CH";
        QTest::newRow("no lang, no locale: English") << "" << some << "C"
                                                     << "en_US";
        // Neither the locale nor en_US is installed, so another English region serves. Without any
        // English, as in the next row, the result is empty and German is not used.
        QTest::newRow("no lang, locale not installed: English") << "" << QStringList{"de_DE", "en_GB"} << "pl_PL"
                                                                << "en_GB";
        QTest::newRow("no lang, no English") << "" << QStringList{"de_DE"} << "pl_PL"
                                             << "";
        QTest::newRow("nothing installed") << "en" << QStringList{} << "en_US"
                                           << "";
        // Neither the main region nor the locale's is there, so the one region installed is used.
        QTest::newRow("only another region") << "de" << QStringList{"de_BE"} << "C"
                                             << "de_BE";
    }

    void language()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, installed);
        QFETCH(QString, locale);
        QFETCH(QString, dictionary);
        QCOMPARE(SpellingLanguage::dictionaryFor(lang, installed, locale), dictionary);
    }

    void languageNames()
    {
        QCOMPARE(SpellingLanguage::displayName(QStringLiteral("de_DE")), QStringLiteral("German (Germany)"));
        QCOMPARE(SpellingLanguage::displayName(QStringLiteral("de_BE")), QStringLiteral("German (Belgium)"));
        QCOMPARE(SpellingLanguage::displayName(QStringLiteral("fr")), QStringLiteral("French"));
        // An unknown code comes back unchanged, so there is still something to show.
        QCOMPARE(SpellingLanguage::displayName(QStringLiteral("xx_YY")), QStringLiteral("xx_YY"));
        // Takes the page's form of the tag with a hyphen and puts it in lower case, as package
        // names are.
        QCOMPARE(SpellingLanguage::packageFor(QStringLiteral("de-AT")), QStringLiteral("hunspell-de-at"));
        QCOMPARE(SpellingLanguage::packageFor(QStringLiteral("fr")), QStringLiteral("hunspell-fr"));
    }

    void suggestionsCapitalisedFirst()
    {
        FakeSpeller s;
        // The speller knows the mainly wanted word, the, only for the lower-case spelling.
        // suggestionsFor has to ask for both forms.
        s.table.insert(QStringLiteral("Teh"), {"Tech", "Ted", "Tea", "Eh", "Tee", "Te"});
        s.table.insert(QStringLiteral("teh"), {"the", "tech", "ted"});
        // The comes from the lower-case entry and is capitalised to fit the word. Tech and Ted are
        // in both entries but appear once, and the list ends at five, so Tee and Te fall away.
        QCOMPARE(Spelling::suggestionsFor(QStringLiteral("Teh"), s), QStringList({"The", "Tech", "Ted", "Tea", "Eh"}));
        QCOMPARE(Spelling::suggestionsFor(QStringLiteral("teh"), s), QStringList({"the", "tech", "ted"}));
        s.table.insert(QStringLiteral("NASAx"), {"NASA"});
        // Here the lower-case form has no entry, and the capitals of the suggestion are kept as
        // they are.
        QCOMPARE(Spelling::suggestionsFor(QStringLiteral("NASAx"), s), QStringList({"NASA"}));
    }

    void personalWords()
    {
        QTemporaryDir dir;
        // The folder sub doesn't exist: reading gives an empty list, and the first add creates the
        // folder.
        const QString path = dir.filePath(QStringLiteral("sub/words"));
        QVERIFY(PersonalWords::read(path).isEmpty());
        QVERIFY(PersonalWords::add(path, QStringLiteral("Quendle")));
        // The blanks around the word are removed before it is stored.
        QVERIFY(PersonalWords::add(path, QStringLiteral(" naïveté ")));
        // Adding a known word succeeds without storing it a second time, as the list below shows.
        QVERIFY(PersonalWords::add(path, QStringLiteral("Quendle")));
        // The file holds one word per line, so a line break inside a word would make two entries.
        // A word of blanks only is refused as well.
        QVERIFY(!PersonalWords::add(path, QStringLiteral("two\nlines")));
        QVERIFY(!PersonalWords::add(path, QStringLiteral("  ")));
        QCOMPARE(PersonalWords::read(path), QStringList({"Quendle", "naïveté"}));
        // A hand-edited file keeps its lines; a last line without a break gets one.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# mine\r\n\nalpha");
        // Closing writes out what QFile still buffers; without it add could read an empty file.
        f.close();
        QVERIFY(PersonalWords::add(path, QStringLiteral("beta")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The comment, its \r\n and the empty line are unchanged. Only the break after alpha is
        // new, without which the file would end in alphabeta.
        QCOMPARE(f.readAll(), QByteArray("# mine\r\n\nalpha\nbeta\n"));
        // A folder in the way: refused with a reason, nothing written.
        const QString blocked = dir.filePath(QStringLiteral("file/words"));
        // A plain file takes the name the folder would need, so the folder can't be created and
        // add has to fail.
        QFile plain(dir.filePath(QStringLiteral("file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QString why;
        QVERIFY(!PersonalWords::add(blocked, QStringLiteral("x"), &why));
        QVERIFY(!why.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_Spelling.moc"

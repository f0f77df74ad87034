/*
 * Checks that page bytes are read in the right encoding and written back unchanged. The first
 * table goes through DocumentFile, which also keeps the byte order mark and line ends in its
 * format; the later tests call TextEncoding directly for detection, decoding and encoding. The
 * common measure is the round trip: decode, encode under the reported name, compare with the
 * original bytes. Guessing for undeclared pages is set up once, before the first test.
 */
#include "core/documents/DocumentFile.h"
#include "core/documents/TextEncoding.h"
#include "gui/platform/CharsetGuess.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

// Makes the input bytes with Qt's own encoder, so the code being tested doesn't produce its own
// test data. The conversion to QByteArray happens in the return statement, while the encoder still
// exists.
QByteArray in(const char *name, const QString &text)
{
    QStringEncoder e(name);
    return e.encode(text);
}

// Ordinary prose, repeated three times where it is used, so that a guess has enough letters to go
// by.
const QString kRussian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                        "Широкая электрификация южных губерний даст мощный толчок подъёму "
                                        "сельского хозяйства. ");
const QString kJapanese = QStringLiteral("日本語のページです。これは文字コードの判定のための文章です。"
                                         "いろはにほへとちりぬるを、わかよたれそつねならむ。");

} // namespace

class TestTextEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other test functions, so the rows without a declaration find
    // the guessing in place.
    void initTestCase() { CharsetGuess::install(); }

    void pagesOpenInTheirEncodingAndSaveBackExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("text"); // empty: not checked
        const QString page = QStringLiteral("<p>Grüße €</p>\n");
        QTest::newRow("UTF-8") << page.toUtf8() << QByteArray("UTF-8") << false << page;
        // The mark appears in the bytes but not in the expected text; the bom flag alone records
        // it.
        QTest::newRow("UTF-8 BOM") << "\xEF\xBB\xBF" + page.toUtf8() << QByteArray("UTF-8") << true << page;
        QTest::newRow("UTF-16 LE BOM") << "\xFF\xFE" + in("UTF-16LE", page) << QByteArray("UTF-16LE") << true << page;
        QTest::newRow("UTF-16 BE BOM") << "\xFE\xFF" + in("UTF-16BE", page) << QByteArray("UTF-16BE") << true << page;
        // The length is given because the literal holds NUL bytes, at which it would otherwise be
        // cut. The first two bytes equal the UTF-16 LE mark, so the longer mark has to be
        // recognised first.
        QTest::newRow("UTF-32 LE BOM, not UTF-16 LE and a NUL")
            << QByteArray("\xFF\xFE\x00\x00", 4) + in("UTF-32LE", page) << QByteArray("UTF-32LE") << true << page;
        // 0x80, 0x93 and 0x94 are control codes in real ISO-8859-1 but the euro and curly quotes
        // in Windows-1252. The row also ends in CRLF, so it covers the line ends on the way back.
        QTest::newRow("Windows-1252 undeclared")
            << QByteArray("<p>\x93Smart\x94 quotes, \x80 5, caf\xE9</p>\r\n") << QByteArray("windows-1252") << false
            << QStringLiteral("<p>“Smart” quotes, € 5, café</p>\r\n");
        QTest::newRow("Windows-1251 by meta charset")
            << QByteArray("<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8\xE2\xE5\xF2</p>")
            << QByteArray("windows-1251") << false << QStringLiteral("<meta charset=\"windows-1251\"><p>Привет</p>");
        QTest::newRow("KOI8-R by http-equiv")
            << QByteArray(
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">\xF0\xD2\xC9\xD7\xC5\xD4")
            << QByteArray("KOI8-R") << false
            << QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">Привет");
        QTest::newRow("ISO-8859-2 by meta")
            << QByteArray("<meta charset=iso-8859-2>\xB1\xB6") << QByteArray("ISO-8859-2") << false
            << QStringLiteral("<meta charset=iso-8859-2>ąś");
        // Web pages that say latin1 are read as Windows-1252, as browsers do; 0x80 is the euro
        // only there.
        QTest::newRow("latin1 means Windows-1252")
            << QByteArray("<meta charset=latin1>\x80") << QByteArray("windows-1252") << false
            << QStringLiteral("<meta charset=latin1>€");
        QTest::newRow("Shift_JIS by meta")
            << QByteArray("<meta charset=shift_jis>\x93\xFA\x96\x7B\x8C\xEA") << QByteArray("Shift_JIS") << false
            << QStringLiteral("<meta charset=shift_jis>日本語");
        QTest::newRow("EUC-JP by meta") << QByteArray("<meta charset=euc-jp>\xC6\xFC\xCB\xDC\xB8\xEC")
                                        << QByteArray("EUC-JP") << false
                                        << QStringLiteral("<meta charset=euc-jp>日本語");
        // The page declares gb2312, but the reported name is GB18030, which contains it.
        QTest::newRow("GB18030 by meta (gb2312)")
            << QByteArray("<meta charset=gb2312>\xD6\xD0\xCE\xC4") << QByteArray("GB18030") << false
            << QStringLiteral("<meta charset=gb2312>中文");
        QTest::newRow("Windows-1251 undeclared, guessed")
            << in("windows-1251", kRussian.repeated(3)) << QByteArray("windows-1251") << false << kRussian.repeated(3);
        QTest::newRow("Shift_JIS undeclared, guessed")
            << in("Shift_JIS", kJapanese.repeated(3)) << QByteArray("Shift_JIS") << false << kJapanese.repeated(3);
        // 0xE9 followed by a space is not valid UTF-8, so the declaration is given up and the
        // bytes are read as Windows-1252.
        QTest::newRow("a declaration that lies")
            << QByteArray("<meta charset=utf-8><p>caf\xE9 \x80</p>") << QByteArray("windows-1252") << false
            << QStringLiteral("<meta charset=utf-8><p>café €</p>");
        // The two bytes are é in UTF-8. Had the commented-out meta counted, they would read as two
        // KOI8-R characters.
        QTest::newRow("a meta inside a comment does not count")
            << QByteArray("<!-- <meta charset=koi8-r> --><p>\xC3\xA9</p>") << QByteArray("UTF-8") << false
            << QStringLiteral("<!-- <meta charset=koi8-r> --><p>é</p>");
    }
    // Decodes a row, checks what was recognised, then encodes the text with the very format that
    // decode returned. The last comparison therefore fails if the format has lost the mark, the
    // encoding or the line ends.
    void pagesOpenInTheirEncodingAndSaveBackExactly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, bom);
        QFETCH(QString, text);
        const DocumentFile::Decoded d = DocumentFile::decode(bytes);
        QCOMPARE(d.format.encoding, encoding);
        QCOMPARE(d.format.bom, bom);
        QString expected = text;
        // Decoded text holds plain newlines only, while the row's bytes may have CRLF; the format
        // must remember which it was, since the encoded bytes are compared with the originals.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(d.text, expected);
        // Saved as it was read (an edited document goes this way too).
        const DocumentFile::Encoded e = DocumentFile::encode(d.text, d.format);
        // Minus one means that the encoding could hold the whole text.
        QCOMPARE(e.firstUnfit, -1);
        QCOMPARE(e.bytes, bytes);
    }

    // Undeclared pages with only a few bytes of 128 or more: too little for
    // the detector alone.  An empty name: the letters must be right, the name
    // may be any that reads them so.
    void shortUndeclaredPagesReadRight_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("text");
        // The second argument is the encoding that the bytes are written in, the third the name
        // that detection must report. They differ where the name is left open.
        const auto row = [](const char *name, const char *encoding, const char *expected, const QString &text) {
            QTest::newRow(name) << in(encoding, text) << QByteArray(expected) << text;
        };
        row("Estonian, ISO-8859-15", "ISO-8859-15", "ISO-8859-15",
            QStringLiteral("<p>Täna on ilus ilm ja me läheme õue. Šokolaad ja žürii on võõrsõnad.</p>"));
        row("French with œ, ISO-8859-15", "ISO-8859-15", "ISO-8859-15",
            QStringLiteral("<p>Le cœur a ses raisons. Une œuvre complète.</p>"));
        // æ, ø and å have the same bytes in ISO-8859-1, ISO-8859-15 and Windows-1252, so nothing
        // in the page tells the names apart.
        row("Danish, ISO-8859-15", "ISO-8859-15", "",
            QStringLiteral("<p>Vi ses på fredag ved søen. Hun købte æbler og blåbær til kagen.</p>"));
        row("Spanish, ISO-8859-15", "ISO-8859-15", "",
            QStringLiteral("<p>El niño comió una manzana en el jardín. ¿Dónde está la estación?</p>"));
        // Latin-9's own characters where Windows-1252 has rare symbols.
        row("Danish with euro, ISO-8859-15", "ISO-8859-15", "ISO-8859-15",
            QStringLiteral("<p>Prisen er 25 € for en kage, og vi ses på fredag ved søen.</p>"));
        // The euro is 0xA4 in ISO-8859-15, where Windows-1252 has the currency sign ¤. That one
        // byte decides the name, so here it is checked.
        row("Spanish with euro, ISO-8859-15", "ISO-8859-15", "ISO-8859-15",
            QStringLiteral("<p>El niño pagó 5 € en la estación.</p>"));
        row("Croatian, ISO-8859-2", "ISO-8859-2", "ISO-8859-2",
            QStringLiteral("<p>Čovjek je došao kući i sjeo za stol. Žena je pričala o šumi.</p>"));
        // The same sentence as the row before. The two encodings agree on č and ć but not on š and
        // Ž: š is 0xB9 in ISO-8859-2 and 0x9A in Windows-1250.
        row("Croatian, Windows-1250", "windows-1250", "windows-1250",
            QStringLiteral("<p>Čovjek je došao kući i sjeo za stol. Žena je pričala o šumi.</p>"));
        row("Polish, ISO-8859-2", "ISO-8859-2", "ISO-8859-2",
            QStringLiteral("<p>Zażółć gęślą jaźń. Łódź jest piękna.</p>"));
        row("Czech, Windows-1250", "windows-1250", "windows-1250",
            QStringLiteral("<p>Příliš žluťoučký kůň úpěl ďábelské ódy.</p>"));
        // Another script, as the detector reads it.
        row("Russian, Windows-1251", "windows-1251", "windows-1251", QStringLiteral("<p>Привет, как дела?</p>"));
        row("Japanese, Shift_JIS", "Shift_JIS", "Shift_JIS", QStringLiteral("<p>日本語のページ</p>"));
        row("Korean, UHC", "windows-949", "windows-949",
            QStringLiteral("<p>오늘은 날씨가 좋습니다. 우리는 공원에 가서 산책을 했습니다. "
                           "그리고 친구들과 함께 점심을 먹었습니다.</p>"));
        // Western pages stay Windows-1252, whatever the detector makes of them.
        row("French", "windows-1252", "windows-1252", QStringLiteral("<p>Le café est très bon, dit-il à l’été.</p>"));
        row("German", "windows-1252", "windows-1252", QStringLiteral("<p>Schöne Grüße aus München – bis bald!</p>"));
        row("English with quotes and euro", "windows-1252", "windows-1252",
            QStringLiteral("<p>“Smart” quotes cost €5 at the café.</p>"));
        row("Portuguese", "windows-1252", "windows-1252", QStringLiteral("<p>A ação não é fácil, mas é possível.</p>"));
        row("one accent", "windows-1252", "windows-1252", QStringLiteral("<p>Café</p>"));
        // The accent is 0xB4, which is Ž in ISO-8859-15. Read that way the page would say "DonŽt".
        row("acute accent for an apostrophe", "windows-1252", "windows-1252", QStringLiteral("<p>Don´t stop.</p>"));
        // ¼ and ½ are 0xBC and 0xBD, the places of Œ and œ in ISO-8859-15, so a preference for
        // that encoding must not go so far as to turn fractions into letters.
        row("fractions and degrees", "windows-1252", "windows-1252",
            QStringLiteral("<p>Add 1½ cups at 180° for ¼ hour.</p>"));
    }
    void shortUndeclaredPagesReadRight()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, text);
        const TextEncoding::Detected d = TextEncoding::detect(bytes);
        QCOMPARE(d.text, text);
        if (!encoding.isEmpty())
            QCOMPARE(d.name, encoding);
        // Even where the name is left open it has to be one that gives the same bytes back.
        QCOMPARE(TextEncoding::encode(d.text, d.name).bytes, bytes);
    }

    void aLargeFileThatTurnsOutOtherwisePastTheSampleStillReads()
    {
        // Shift_JIS in the part the detector sees; bytes no Shift_JIS holds far after it.
        QByteArray bytes = in("Shift_JIS", QStringLiteral("<p>日本語のページ</p>"));
        // The filler puts the bad bytes 70 KB further on. 0xFF is neither a lead nor a trail byte
        // in Shift_JIS, so a choice made from the start alone can't decode the whole file.
        bytes += QByteArray(70 * 1024, 'x') + QByteArray("\x85\xFF\xFF");
        const TextEncoding::Detected d = TextEncoding::detect(bytes);
        // Neither name nor text is pinned here; what counts is that no byte is lost.
        QCOMPARE(TextEncoding::encode(d.text, d.name).bytes, bytes);
    }

    void everyByteSurvivesTheWindows1252Path()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // The result is optional, since decoding can fail; it is checked before it is used.
        const auto text = TextEncoding::decode(all, TextEncoding::Windows1252);
        QVERIFY(text);
        QCOMPARE(TextEncoding::encode(*text, TextEncoding::Windows1252).bytes, all);
        // An edit elsewhere keeps them too, the five bytes without a character included.
        QCOMPARE(TextEncoding::encode(QStringLiteral("x") + *text, TextEncoding::Windows1252).bytes, "x" + all);
        // One byte gives one character, so the byte value is also the index into the text.
        QCOMPARE(text->at(0x80), QChar(0x20AC));
        QCOMPARE(text->at(0x93), QChar(0x201C));
    }

    void undecodableBytesOfASingleByteEncodingStayBytes()
    {
        // ISO-8859-8 leaves 0xBF and 0xFB..0xFC without a character.
        const QByteArray bytes("<p>\xBF\xE0\xFB</p>");
        const auto text = TextEncoding::decode(bytes, "ISO-8859-8");
        QVERIFY(text);
        // A replacement character would look the same for each bad byte, and the original could
        // not be written back.
        QVERIFY(!text->contains(QChar::ReplacementCharacter));
        QCOMPARE(TextEncoding::encode(*text, "ISO-8859-8").bytes, bytes);
    }

    void charactersAnEncodingCannotHold()
    {
        const QString text = QStringLiteral("€ and Ж and 日");
        const auto e = TextEncoding::encode(text, TextEncoding::Windows1252);
        // Counts from zero: € is 0, "and" fills 2 to 4, Ж is 6. The euro fits Windows-1252, and
        // only the first misfit is reported, not 日 after it.
        QCOMPARE(e.firstUnfit, 6);
        // References are decimal code points, U+0416 being 1046, and are written just for what
        // doesn't fit; the euro stays a character.
        QCOMPARE(TextEncoding::withReferences(text, TextEncoding::Windows1252),
                 QStringLiteral("€ and &#1046; and &#26085;"));
        // The emoji takes two QChars, a surrogate pair, but must become one reference with the
        // full code point.
        QCOMPARE(TextEncoding::withReferences(QStringLiteral("😀"), "Shift_JIS"), QStringLiteral("&#128512;"));
        QCOMPARE(TextEncoding::encode(text, "UTF-16LE").firstUnfit, -1);
    }

    void displayNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utf-8") << QByteArray("UTF-8") << false << "UTF-8";
        QTest::newRow("utf-8 bom") << QByteArray("UTF-8") << true << "UTF-8 BOM";
        QTest::newRow("1252") << QByteArray("windows-1252") << false << "Windows-1252";
        QTest::newRow("utf-16") << QByteArray("UTF-16LE") << true << "UTF-16 LE BOM";
        QTest::newRow("sjis") << QByteArray("Shift_JIS") << false << "Shift_JIS";
    }
    // The stored name is the one used for encoding; the shown name may differ in case and spacing
    // and has the mark added, as in "UTF-16 LE BOM" for UTF-16LE.
    void displayNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, bom);
        QFETCH(QString, shown);
        QCOMPARE(TextEncoding::displayName(name, bom), shown);
    }
};

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_TextEncoding.moc"

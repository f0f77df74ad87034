/*
 * Checks the data behind the dialogs: history lists kept in settings, HTML built around a selected
 * text, and colour codes with their stored channels. Tests that need settings open a SettingsStore
 * on a path not used before, so nothing saved by one test or row can show up in another. The
 * history tests look at a list in two ways, through loadHistoryList as a user would see it and
 * through items() as it is stored.
 */
#include "core/dialogs/ColorCode.h"
#include "core/dialogs/HistoryList.h"
#include "core/dialogs/LinkMarkup.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace HistoryList;

namespace {

// Reads the ten raw entries past loadHistoryList, which leaves some of them out. The fallback text
// tells a key that is missing from one that is stored empty.
QStringList items(const SettingsStore &s, const QString &section)
{
    QStringList out;
    for (int i = 1; i <= 10; ++i)
        out << s.fetchSetting(section, SettingKeys::item(i), QStringLiteral("<absent>"));
    return out;
}

} // namespace

class TestDialogData : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before each use, so the first file is 1.ini and two calls never give the same path.
    int m_n = 0;
    QString freshPath() { return m_dir.filePath(QString::number(++m_n) + ".ini"); }

private Q_SLOTS:
    void history_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("shown");
        // Saved in the order u1 to u10, and each save goes to the front, so the list then reads
        // u10 down to u1.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QString("u%1").arg(i);
        QTest::newRow("nothing") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("eleventh drops the oldest")
            << (ten + QStringList{"u11"}) << QStringList{"u11", "u10", "u9", "u8", "u7", "u6", "u5", "u4", "u3", "u2"};
        // u7 stands at position 4 of u10..u1.
        QTest::newRow("from position 4 to the front")
            << (ten + QStringList{"u7"}) << QStringList{"u7", "u10", "u9", "u8", "u6", "u5", "u4", "u3", "u2", "u1"};
        QTest::newRow("from position 10 stands once")
            << (ten + QStringList{"u1"}) << QStringList{"u1", "u10", "u9", "u8", "u7", "u6", "u5", "u4", "u3", "u2"};
        // Entries that differ only in case are two entries: saving home.htm does not remove
        // Home.htm, it only pushes it to second place.
        QTest::newRow("letter case counts")
            << QStringList{"Home.htm", "home.htm"} << QStringList{"home.htm", "Home.htm"};
        QTest::newRow("blanks kept") << QStringList{" a "} << QStringList{" a "};
        QTest::newRow("None is stored but never shown") << QStringList{"x", "None", "y"} << QStringList{"y", "x"};
    }
    void history()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, shown);
        SettingsStore s(freshPath());
        // The list is built by repeated saves to the same store, so the last element of saved is
        // expected at the front of shown.
        for (const QString &e : saved)
            saveHistoryList(s, "Remote Hyperlinks", e);
        QCOMPARE(loadHistoryList(s, "Remote Hyperlinks"), shown);
    }

    // One save into an empty section fills all ten keys, the unused nine with empty text. items()
    // would show <absent> for a key that was not written.
    void firstSaveWritesTenKeys()
    {
        SettingsStore s(freshPath());
        saveHistoryList(s, "Targets", "a");
        QCOMPARE(items(s, "Targets"), (QStringList{"a", "", "", "", "", "", "", "", "", ""}));
        QCOMPARE(s.fetchSection("Targets").size(), 10);
    }

    void noneStopsTheDuplicateScan()
    {
        SettingsStore s(freshPath());
        // Each save goes to the front, so this order of saves leaves a at position 1 and c at
        // position 4.
        for (const char *e : {"c", "None", "b", "a"})
            saveHistoryList(s, "Targets", e);
        // a, b, None, c: the scan from the back meets None before a, so a is added anew.
        saveHistoryList(s, "Targets", "a");
        QCOMPARE(items(s, "Targets").mid(0, 5), (QStringList{"a", "a", "b", "None", "c"}));
    }

    // Only two of the ten keys exist here, as in a section that saveHistoryList did not write. The
    // y at position 2 is not found as a duplicate: x and y move down by one and the new y goes in
    // front, giving y, x, y.
    void foreignSectionWithoutItem9()
    {
        SettingsStore s(freshPath());
        s.storeSetting("Targets", "Item1", "x");
        s.storeSetting("Targets", "Item2", "y");
        saveHistoryList(s, "Targets", "y");
        QCOMPARE(loadHistoryList(s, "Targets"), (QStringList{"y", "x", "y"}));
    }

    // An empty first entry ends the list for the reader, so Item2 stays unseen although it is
    // stored.
    void emptyItem1HidesTheRest()
    {
        SettingsStore s(freshPath());
        s.storeSetting("Targets", "Item1", "");
        s.storeSetting("Targets", "Item2", "hidden");
        QVERIFY(loadHistoryList(s, "Targets").isEmpty());
    }

    // The names for writing and for reading must lead to the same list, while the list of targets
    // stays untouched by it.
    void localHyperlinksOneSection()
    {
        SettingsStore s(freshPath());
        saveHistoryList(s, SettingKeys::LocalHyperlinksWrite, "top");
        QCOMPARE(loadHistoryList(s, SettingKeys::LocalHyperlinksRead), QStringList{"top"});
        QVERIFY(loadHistoryList(s, SettingKeys::Targets).isEmpty());
    }

    // The number of fields depends on the kind: two for link, three for image, one for local and
    // target. markup() indexes them without a check, so a new row must bring as many as its kind
    // uses.
    void markup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("link, target, upper")
            << "link" << QStringList{"a.htm", "_top"} << true << "<A HREF=\"a.htm\" TARGET=\"_top\">home</A>";
        // The upper flag changes tag and attribute names only; the address A.htm keeps its
        // capital. The empty target leaves out its attribute altogether.
        QTest::newRow("link, lower") << "link" << QStringList{"A.htm", ""} << false << "<a href=\"A.htm\">home</a>";
        QTest::newRow("link, empty url ignores target")
            << "link" << QStringList{"", "_top"} << true << "<A HREF=\"\">home</A>";
        QTest::newRow("image, all fields") << "image" << QStringList{"a.gif", "Logo", "left"} << true
                                           << "<IMG SRC=\"a.gif\" ALT=\"Logo\" ALIGN=\"left\">home";
        QTest::newRow("image, align only, lower")
            << "image" << QStringList{"a.gif", "", "center"} << false << "<img src=\"a.gif\" align=\"center\">home";
        // Without an address the other fields are dropped too, but the SRC attribute itself stays,
        // empty.
        QTest::newRow("image, empty url") << "image" << QStringList{"", "Logo", "left"} << true << "<IMG SRC=\"\">home";
        QTest::newRow("local") << "local" << QStringList{"top"} << true << "<A HREF=\"#top\">home</A>";
        // The # is put in front of whatever is given, so a name that already has one ends up with
        // two.
        QTest::newRow("local doubles #") << "local" << QStringList{"#top"} << false << "<a href=\"##top\">home</a>";
        QTest::newRow("local, empty") << "local" << QStringList{""} << true << "<A HREF=\"#\">home</A>";
        QTest::newRow("target") << "target" << QStringList{"Top"} << true << "<A NAME=\"Top\">home</A>";
        QTest::newRow("target, empty, lower") << "target" << QStringList{""} << false << "<a name=\"\">home</a>";
    }
    void markup()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, fields);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        const QString s = QStringLiteral("home");
        QString got;
        if (kind == "link")
            got = LinkMarkup::hyperlink(fields[0], fields[1], s, upper);
        else if (kind == "image")
            got = LinkMarkup::image(fields[0], fields[1], fields[2], s, upper);
        else if (kind == "local")
            got = LinkMarkup::localHyperlink(fields[0], s, upper);
        else
            got = LinkMarkup::target(fields[0], s, upper);
        QCOMPARE(got, expected);
    }

    // Each channel becomes two capital hex digits. The last two rows stand on either side of the
    // step from one digit to two: 15 is F and needs a leading zero, 16 is 10 and does not.
    void colorCodes_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("code");
        QTest::newRow("black") << 0 << 0 << 0 << "#000000";
        QTest::newRow("orange") << 255 << 128 << 0 << "#FF8000";
        QTest::newRow("small") << 10 << 11 << 12 << "#0A0B0C";
        QTest::newRow("15 red") << 15 << 0 << 0 << "#0F0000";
        QTest::newRow("16 red") << 16 << 0 << 0 << "#100000";
    }
    void colorCodes()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(QString, code);
        QCOMPARE(ColorCode::formatColorCode(r, g, b), code);
    }

    // An empty store gives no colour at all. Once the keys exist a colour comes back, and a
    // channel that cannot be used counts as 0 by itself: lots is no number, 300 is above 255 and
    // 12.5 is not whole.
    void storedColours()
    {
        SettingsStore s(freshPath());
        QVERIFY(!ColorCode::load(s));
        ColorCode::store(s, {255, 128, 0});
        QCOMPARE(s.fetchSetting("Color Codes", "Red"), QStringLiteral("255"));
        const auto c = ColorCode::load(s);
        QVERIFY(c);
        QCOMPARE(c->green, 128);
        s.storeSetting("Color Codes", "Green", "lots");
        s.storeSetting("Color Codes", "Blue", "300");
        s.storeSetting("Color Codes", "Red", "12.5");
        const auto bad = ColorCode::load(s);
        QVERIFY(bad);
        QCOMPARE(bad->red, 0);
        QCOMPARE(bad->green, 0);
        QCOMPARE(bad->blue, 0);
    }
};

QTEST_APPLESS_MAIN(TestDialogData)
#include "tst_DialogData.moc"

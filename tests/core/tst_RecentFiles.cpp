/*
 * Checks the list of recently opened files, which is kept as numbered keys in one section of a
 * SettingsStore. Adding a name puts it first, removes an earlier copy of it and drops what no
 * longer fits in four places. entries reads the list back from the store, newest first, and stops
 * at an empty first entry.
 */
#include "core/documents/RecentFiles.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRecentFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first") << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("newest first") << QStringList{"A", "B"} << QStringList{"B", "A"};
        QTest::newRow("five keep four") << QStringList{"1", "2", "3", "4", "5"} << QStringList{"5", "4", "3", "2"};
        // Before the last step the list is A, B, C, D. C moves from third place to the front, and
        // only the names that were above it shift down.
        QTest::newRow("reopen C") << QStringList{"D", "C", "B", "A", "C"} << QStringList{"C", "A", "B", "D"};
        QTest::newRow("reopen D") << QStringList{"D", "C", "B", "A", "D"} << QStringList{"D", "A", "B", "C"};
        QTest::newRow("reopen A") << QStringList{"D", "C", "B", "A", "A"} << QStringList{"A", "B", "C", "D"};
        // Names differing only in case are two files, as on a case-sensitive file system.
        QTest::newRow("case counts") << QStringList{"/x/a.htm", "/x/A.htm"} << QStringList{"/x/A.htm", "/x/a.htm"};
        QTest::newRow("same twice") << QStringList{"A", "A"} << QStringList{"A"};
        QTest::newRow("second moves up") << QStringList{"A", "B", "A"} << QStringList{"A", "B"};
    }
    void add()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        // A new folder for each row keeps the names of one row out of the next.
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("s.ini"));
        for (const QString &name : added)
            RecentFiles::addRecentFile(store, name);
        QCOMPARE(RecentFiles::entries(store), expected);
        // Only the four numbered keys are ever written.
        for (const auto &e : store.fetchSection(SettingKeys::RecentFiles))
            QVERIFY(QStringList({"RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4"}).contains(e.first));
    }

    void emptyFirstEntryHidesTheList()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("s.ini"));
        QVERIFY(RecentFiles::entries(store).isEmpty());
        // An empty value in the first key counts as an empty list, even though the second key
        // holds a name.
        store.storeSetting(SettingKeys::RecentFiles, "RecentFile1", QString());
        store.storeSetting(SettingKeys::RecentFiles, "RecentFile2", "B");
        QVERIFY(RecentFiles::entries(store).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestRecentFiles)
#include "tst_RecentFiles.moc"

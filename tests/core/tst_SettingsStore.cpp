/*
 * Checks that settings survive a round trip to disk, odd text, damaged files, locks that cannot be
 * taken and several processes writing at once. Most tests store through one SettingsStore and read
 * through a second one on the same path, because the first also remembers values in memory and
 * would hide a failed write. The program has two roles: main normally runs the tests, but with
 * --writer it becomes a writer process that the concurrency tests start and kill. The problem
 * handler and the environment are shared by the whole process, so tests that change them set them
 * back.
 */
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include <csignal>

// The test binary doubles as a second editor process for the concurrency cases.
static int runWriter(const QString &path, const QString &prefix, int count)
{
    // One store serves the whole run and each key is a separate storeSetting call, so two writers
    // get many chances to cut in on each other. Each value has the fixed length 200, which lets a
    // reader detect a shortened one.
    SettingsStore store(path);
    for (int i = 0; i < count; ++i)
        store.storeSetting(QStringLiteral("Shared"), prefix + QString::number(i), QString(200, QLatin1Char('x')));
    return 0;
}

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder is shared by all tests of this object, so each test picks its own file name. The
    // rows of one table reuse the same file.
    QString path(const QString &name = QStringLiteral("settings.ini")) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void emptyStoreGivesDefaults()
    {
        // Neither the file nor its folder exists. Reading must cope with that and fall back to the
        // caller's default, or to an empty string if none is given.
        SettingsStore s(path(QStringLiteral("missing/none.ini")));
        QCOMPARE(s.fetchSetting(QStringLiteral("Options"), QStringLiteral("Uppercase"), QStringLiteral("True")),
                 QStringLiteral("True"));
        QCOMPARE(s.fetchSetting(QStringLiteral("Options"), QStringLiteral("Uppercase")), QString());
        QVERIFY(s.fetchSection(QStringLiteral("Recent Files")).isEmpty());
        QCOMPARE(s.fetchBool(QStringLiteral("Options"), QStringLiteral("Word Wrap"), true), true);
    }

    void emptyValueIsNotAbsent()
    {
        SettingsStore s(path(QStringLiteral("empty.ini")));
        s.storeSetting(QStringLiteral("Remote Hyperlinks"), QStringLiteral("Item2"), QString());
        // A stored empty string is a value, so the default None must not replace it. Only a key
        // that was never written, like Item3 below, gives the default.
        QCOMPARE(s.fetchSetting(QStringLiteral("Remote Hyperlinks"), QStringLiteral("Item2"), QStringLiteral("None")),
                 QString());
        // This store has to read the file, so it shows that the empty value reached the disk as
        // well.
        SettingsStore again(s.filePath());
        QCOMPARE(
            again.fetchSetting(QStringLiteral("Remote Hyperlinks"), QStringLiteral("Item2"), QStringLiteral("None")),
            QString());
        QCOMPARE(
            again.fetchSetting(QStringLiteral("Remote Hyperlinks"), QStringLiteral("Item3"), QStringLiteral("None")),
            QStringLiteral("None"));
    }

    void namesIgnoreCase()
    {
        SettingsStore s(path(QStringLiteral("case.ini")));
        s.storeSetting(SettingKeys::LocalHyperlinksWrite, QStringLiteral("Item1"), QStringLiteral("top"));
        // The value written under one section constant is read through the other, and with a key
        // in another case. Both must lead to the same entry.
        QCOMPARE(s.fetchSetting(SettingKeys::LocalHyperlinksRead, QStringLiteral("ITEM1")), QStringLiteral("top"));
        s.storeSetting(SettingKeys::LocalHyperlinksRead, QStringLiteral("item1"), QStringLiteral("bottom"));
        const auto section = SettingsStore(s.filePath()).fetchSection(QStringLiteral("local hyperlinks"));
        // The second write replaced the first entry instead of adding one that differs only in
        // case.
        QCOMPARE(section.size(), 1);
        QCOMPARE(section.first().second, QStringLiteral("bottom"));
    }

    void firstWriteOrderKept()
    {
        SettingsStore s(path(QStringLiteral("order.ini")));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile1"), QStringLiteral("A"));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile2"), QStringLiteral("A"));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile1"), QStringLiteral("B"));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile4"), QStringLiteral("D"));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile3"), QStringLiteral("C"));
        s.storeSetting(SettingKeys::RecentFiles, QStringLiteral("RecentFile1"), QStringLiteral("E"));
        // A key keeps the place of its first write. RecentFile4 was stored before RecentFile3 and
        // stays ahead of it, and the later writes to RecentFile1 change its value but not its
        // position.
        const auto entries = SettingsStore(s.filePath()).fetchSection(SettingKeys::RecentFiles);
        QStringList keys, values;
        for (const auto &e : entries)
            keys << e.first, values << e.second;
        QCOMPARE(keys, (QStringList{"RecentFile1", "RecentFile2", "RecentFile4", "RecentFile3"}));
        QCOMPARE(values, (QStringList{"E", "A", "D", "C"}));
    }

    void booleans_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("FALSE") << "FALSE" << true << false;
        // Only the words true and false are understood, in any case. Text such as yes or 1 leaves
        // the caller's default standing, so the result can go either way.
        QTest::newRow("garbage keeps default on") << "yes" << true << true;
        QTest::newRow("garbage keeps default off") << "1" << false << false;
        QTest::newRow("empty keeps default") << "" << true << true;
    }
    void booleans()
    {
        QFETCH(QString, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        SettingsStore s(path(QStringLiteral("bool.ini")));
        s.storeSetting(QStringLiteral("Options"), QStringLiteral("Uppercase"), stored);
        QCOMPARE(s.fetchBool(QStringLiteral("Options"), QStringLiteral("Uppercase"), defaultValue), expected);
    }

    void awkwardTextRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // The file holds one entry to a line, so breaks within a value must be escaped. All three
        // kinds have to come back unchanged.
        QTest::newRow("newlines") << "Key"
                                  << "line one\nline two\r\nthree\r";
        // The name contains the characters that separate names, values, sections and comments, and
        // none of them may be read as such.
        QTest::newRow("delimiters") << "a=b[c];d#"
                                    << "x = [y]; z # w";
        QTest::newRow("quotes") << "Item1"
                                << "<a href=\"#top\">'</a>";
        QTest::newRow("non-ascii") << "Schlüssel"
                                   << "Grüße, 東京, ✓";
        // Blanks around names and values are trimmed in a hand-edited file, so the ones that
        // belong to the text need protection when written.
        QTest::newRow("edge blanks") << " padded "
                                     << "  two leading, one trailing ";
        QTest::newRow("backslashes") << "Path"
                                     << "C:\\new\\u0041\\\\ end\\";
        QTest::newRow("controls") << "Ctl" << QString::fromUtf8("tab\there nul") + QChar(0) + QStringLiteral("x\x01");
        QTest::newRow("looks like a section") << "[Options]"
                                              << "[Options]";
        // Half an emoji, as a cut of pasted text can hold; a whole one beside it stays whole.
        QTest::newRow("lone surrogates") << QString(QChar(0xd83d)) + QStringLiteral("k")
                                         << QStringLiteral("a") + QChar(0xde00) + QChar(0xd83d)
                                                + QStringLiteral("\U0001F600") + QChar(0xd83d);
    }
    void awkwardTextRoundTrips()
    {
        // The name goes through the same escaping as the value, so each row tests both.
        QFETCH(QString, name);
        QFETCH(QString, value);
        SettingsStore s(path(QStringLiteral("awkward.ini")));
        s.storeSetting(QStringLiteral("Sec]tion"), name, value);
        // A second section follows the awkward one. If a break or bracket leaked out unescaped,
        // this entry would be damaged or end up in the wrong place.
        s.storeSetting(QStringLiteral("Options"), QStringLiteral("After"), QStringLiteral("kept"));
        SettingsStore again(s.filePath());
        QCOMPARE(again.fetchSetting(QStringLiteral("Sec]tion"), name, QStringLiteral("absent")), value);
        QCOMPARE(again.fetchSetting(QStringLiteral("Options"), QStringLiteral("After")), QStringLiteral("kept"));
    }

    void damagedFilesGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("uppercase");
        // The length is given because the data contains a NUL, where a plain literal would be cut
        // off.
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00\x01garbage\n===\n[[[\n", 17) << "default";
        QTest::newRow("all NULs") << QByteArray(4096, '\0') << "default";
        // The last line has no equals sign, so it gives no entry, not even an empty one.
        QTest::newRow("truncated mid-line") << QByteArray("[Options]\nUpperc") << "default";
        // Without a section header before it, the key belongs to no section and is not found under
        // Options.
        QTest::newRow("key before any section") << QByteArray("Uppercase=False\n") << "default";
        // Comment lines, Windows line ends and blanks around names are accepted. The value is
        // trimmed too, but its case is kept.
        QTest::newRow("hand edited") << QByteArray("; mine\r\n[ options ]\r\n  uppercase =  false \r\n") << "false";
        // A bad line costs only itself. The junk and the line without a name are skipped, and the
        // entry after them still counts.
        QTest::newRow("good line after junk")
            << QByteArray("\x01\x02junk\n[Options]\n=x\nUppercase=False\n") << "False";
    }
    void damagedFilesGiveDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, uppercase);
        const QString p = path(QStringLiteral("damaged.ini"));
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        SettingsStore s(p);
        QCOMPARE(s.fetchSetting(QStringLiteral("Options"), QStringLiteral("Uppercase"), QStringLiteral("default")),
                 uppercase);
        // Writing over a damaged file works and leaves a readable one.
        QVERIFY(s.storeSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap"), QStringLiteral("False")));
        // A new store reads the file back, so the check does not rest on what the first one
        // remembers.
        QCOMPARE(SettingsStore(p).fetchSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap")),
                 QStringLiteral("False"));
    }

    void unreadablePathDoesNotCrash()
    {
        // A directory where the file should be: reads give defaults, writes report failure.
        const QString p = path(QStringLiteral("adir"));
        QVERIFY(QDir().mkpath(p));
        SettingsStore s(p);
        QCOMPARE(s.fetchSetting(QStringLiteral("Options"), QStringLiteral("Uppercase"), QStringLiteral("True")),
                 QStringLiteral("True"));
        // The result tells whether the value reached the disk, not whether it was accepted.
        QVERIFY(!s.storeSetting(QStringLiteral("Options"), QStringLiteral("Uppercase"), QStringLiteral("False")));
        // The value is still remembered for this run.
        QCOMPARE(s.fetchSetting(QStringLiteral("Options"), QStringLiteral("Uppercase")), QStringLiteral("False"));
    }

    void writeLeavesNoTemporaryFiles()
    {
        // A folder of its own, since the files of other tests would show up in the listing below.
        QTemporaryDir dir;
        SettingsStore s(dir.filePath(QStringLiteral("s.ini")));
        for (int i = 0; i < 5; ++i)
            s.storeSetting(QStringLiteral("A"), QString::number(i), QStringLiteral("v"));
        // Hidden files are listed as well, so a leftover with a leading dot would be found. The
        // store is still alive here, which means the lock file must also be gone after each write
        // and not just at the end.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.ini"});
    }

    void twoWritersLoseNothing()
    {
        const QString p = path(QStringLiteral("shared.ini"));
        QProcess a, b;
        // The writers are this same program, started again with the arguments that main looks for.
        const QString self = QCoreApplication::applicationFilePath();
        a.start(self, {QStringLiteral("--writer"), p, QStringLiteral("a"), QStringLiteral("60")});
        b.start(self, {QStringLiteral("--writer"), p, QStringLiteral("b"), QStringLiteral("60")});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        const auto entries = SettingsStore(p).fetchSection(QStringLiteral("Shared"));
        // Each process writes 60 keys with its own prefix, a0 to a59 and b0 to b59. All 120
        // survive only if every write takes in what the other process has put on disk since,
        // instead of saving its own view over it.
        QCOMPARE(entries.size(), 120);
    }

    void killedWriterLeavesAWholeFile()
    {
        const QString p = path(QStringLiteral("killed.ini"));
        const QString self = QCoreApplication::applicationFilePath();
        for (int round = 0; round < 6; ++round) {
            QProcess w;
            // The count is set high so that the writer is still busy when the kill comes.
            w.start(self, {QStringLiteral("--writer"), p, QStringLiteral("k"), QStringLiteral("100000")});
            QVERIFY(w.waitForStarted());
            // The wait grows from 40 to 225 milliseconds over the six rounds, so the kill lands at
            // different points of the writing.
            QTest::qWait(40 + 37 * round);
            ::kill(pid_t(w.processId()), SIGKILL);
            // The process has to be gone before the file is read, or it could still change.
            w.waitForFinished();
            QFile f(p);
            // The kill may come before the first write has finished. Then there is no file, which
            // is a valid outcome and leaves nothing to check.
            if (!f.exists())
                continue;
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Whatever moment the kill hit, the file is a complete earlier version.
            QVERIFY2(bytes.endsWith("\n\n"), "file was cut short");
            // A proper ending alone would not reveal a damaged middle, so the length of each value
            // is checked too. The number of entries depends on timing and is not tested.
            const auto entries = SettingsStore(p).fetchSection(QStringLiteral("Shared"));
            for (int i = 0; i < entries.size(); ++i)
                QCOMPARE(entries.at(i).second.size(), 200);
        }
    }

    void aLockThatCannotBeTakenIsReportedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // The folder occupies the name of the lock file, so no lock can be created there until it
        // is removed.
        QDir().mkpath(path + ".lock"); // a folder where the lock file goes
        QStringList reported;
        // The handler is static and serves every store in the process.
        SettingsStore::setProblemHandler([&reported](const QString &why) { reported << why; });
        SettingsStore s(path);
        QVERIFY(!s.storeSetting("Options", "Word Wrap", "False"));
        QVERIFY(!s.storeSetting("Options", "Uppercase", "False"));
        // Cleared while reported still exists, because the handler holds a reference to that local
        // and would otherwise outlive it.
        SettingsStore::setProblemHandler({});
        // Both writes failed, but the user is told of the same trouble only once.
        QCOMPARE(reported.size(), 1);
        // Both values stay for this run, and reach the disk with the next change that can be written.
        QCOMPARE(s.fetchSetting("Options", "Word Wrap"), QStringLiteral("False"));
        QCOMPARE(s.fetchSetting("Options", "Uppercase"), QStringLiteral("False"));
        QDir(path + ".lock").removeRecursively();
        // This write stores a third key, yet it must also carry the two values that were refused
        // before. The fresh store below finds Word Wrap on disk.
        QVERIFY(s.storeSetting("Options", "Statusbar", "True"));
        QCOMPARE(SettingsStore(path).fetchSetting("Options", "Word Wrap"), QStringLiteral("False"));
    }

    void aChangeRefusedByABusyLockIsWrittenAtTheEnd()
    {
        // Another editor holds the lock for longer than a change waits.
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // The test takes the lock under the name the store uses, the settings path with .lock
        // added, so the two really compete.
        QLockFile other(path + ".lock");
        QVERIFY(other.lock());
        {
            // The inner block sets the moment when the store is destroyed, as that is when the
            // refused change gets its last try.
            SettingsStore s(path);
            QVERIFY(!s.storeSetting("Options", "Word Wrap", "False"));
            // Another store finds nothing on disk, so up to here the change lives only in the
            // memory of s.
            QCOMPARE(SettingsStore(path).fetchSetting("Options", "Word Wrap"), QString());
            // The lock has to be free before the block ends, or the destructor of s could not
            // write either.
            other.unlock();
        }
        QCOMPARE(SettingsStore(path).fetchSetting("Options", "Word Wrap"), QStringLiteral("False"));
    }

    void aReadOnlySettingsFileIsReported()
    {
        // File permissions do not stop root, so the write below would succeed and the test would
        // fail for no good reason.
        if (::geteuid() == 0)
            QSKIP("root writes read-only files");
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        QVERIFY(SettingsStore(path).storeSetting("Options", "Word Wrap", "True"));
        // Only the file is made read-only and its folder stays writable. A store that puts a new
        // file in place of the old one could still do so, but this must count as a refusal.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        int reported = 0;
        SettingsStore::setProblemHandler([&reported](const QString &) { ++reported; });
        QVERIFY(!SettingsStore(path).storeSetting("Options", "Word Wrap", "False"));
        SettingsStore::setProblemHandler({});
        // The temporary store is destroyed before the handler is cleared, so another try at the
        // end of its life must not report a second time.
        QCOMPARE(reported, 1);
    }

    void largeSectionsKeepTheLastValueOfEachKey()
    {
        QByteArray data = "[Big]\n";
        // The 20000 lines use 5000 different keys, so each key comes four times. Key7 gets 7,
        // 5007, 10007 and at last 15007.
        for (int i = 0; i < 20000; ++i)
            data += "Key" + QByteArray::number(i % 5000) + "=" + QByteArray::number(i) + "\n";
        // parse works on bytes directly, so this test needs neither a file nor a lock.
        const auto sections = SettingsStore::parse(data);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections[0].entries.size(), 5000);
        QCOMPARE(sections[0].entries[7].second, QStringLiteral("15007"));
        // The index holds names in lower case and gives the position in entries. It has to agree
        // with the list, where Key7 stays at 7 despite its later values.
        QCOMPARE(sections[0].keyIndex.value(QStringLiteral("key7")), 7);
    }

    void homeUnsetNeverMeansTheRootFolder_data()
    {
        QTest::addColumn<QByteArray>("home");
        // A null array stands for a variable that is not set at all, which the test tells apart
        // through isNull.
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("root") << QByteArray("/");
        QTest::newRow("relative") << QByteArray("somewhere");
    }
    void homeUnsetNeverMeansTheRootFolder()
    {
        QFETCH(QByteArray, home);
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME takes precedence over HOME for the configuration folder, so it has to go
        // or the HOME under test would not matter.
        qunsetenv("XDG_CONFIG_HOME");
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        // Both folders are fetched while the changed environment is in force.
        const QString config = UserPaths::configFolder();
        const QString state = UserPaths::stateFolder();
        // The environment is put back before the checks, because a failing check returns at once
        // and would leave later tests with the wrong HOME.
        qputenv("HOME", savedHome);
        if (!savedConfig.isNull())
            qputenv("XDG_CONFIG_HOME", savedConfig);
        // Simply joining an empty HOME or "/" with the folder name would give a path right below
        // the root.
        QVERIFY2(!config.startsWith("/.config"), qPrintable(config));
        QVERIFY2(!state.startsWith("/.local"), qPrintable(state));
        // With a relative HOME the result must still be absolute, or it would depend on the
        // current folder.
        QVERIFY(QDir::isAbsolutePath(config));
        QVERIFY(config.endsWith("/html-quendle"));
    }
};

int main(int argc, char *argv[])
{
    // Five arguments are the program name, --writer, the path, the prefix and the count. This
    // comes before qExec, which would take them for test options.
    if (argc == 5 && QByteArray(argv[1]) == "--writer") {
        QCoreApplication app(argc, argv);
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    }
    // The application object has to exist before the tests run, as they ask it for the program's
    // own path.
    QCoreApplication app(argc, argv);
    TestSettingsStore t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_SettingsStore.moc"

/*
 * Checks how documents are read, decoded, encoded and saved, using real files in temporary
 * folders. Most saves are expected to go through a new file that is renamed over the old one; the
 * callback given to write() runs between these two steps, and tests use it to stop or delay a
 * save. Where a rename will not do, the file is written in place with a safety copy in the folder
 * given as the last argument. The program also starts itself as a child process, for a save that
 * is killed and for checks that must not run as root, which is why it has its own main().
 */
#include "core/documents/DocumentFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace DocumentFile;

namespace {

// Permission checks mean nothing to root, so they run in a child process
// that has given up root.  Returns a list of failures, empty when all held.
QStringList permissionChecks(const QString &dir)
{
    QStringList failures;
    // Mode 0 takes the read permission from the owner as well, so the read has to fail and say
    // why.
    const QString unreadable = dir + "/unreadable.htm";
    writeAll(unreadable, "secret");
    ::chmod(QFile::encodeName(unreadable).constData(), 0);
    const ReadResult r = read(unreadable);
    if (r.ok || r.error.isEmpty())
        failures << "an unreadable file was read";

    // The folder is writable here, and a rename asks only for permission on the folder. A
    // read-only file would therefore be replaced without complaint unless write() looked at the
    // file's own permissions first.
    const QString readOnly = dir + "/readonly.htm";
    writeAll(readOnly, "old");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    WriteResult w = write(readOnly, "new");
    if (w.ok || w.error.isEmpty() || readAll(readOnly) != "old")
        failures << "a read-only file was overwritten";

    // The page has to be created before the folder is locked, because afterwards no name can be
    // added to the folder or removed from it.
    const QString lockedDir = dir + "/locked";
    QDir().mkpath(lockedDir);
    const QString inLocked = lockedDir + "/page.htm";
    writeAll(inLocked, "old");
    ::chmod(QFile::encodeName(inLocked).constData(), 0666);
    ::chmod(QFile::encodeName(lockedDir).constData(), 0555);
    // A writable file in a folder we cannot write is written in place.
    w = write(inLocked, "new", {}, dir + "/backups");
    if (!w.ok || readAll(inLocked) != "new")
        failures << "a writable file in a read-only folder was not saved: " + w.error;
    // The copy is needed only while the file is being overwritten, so the folder must hold no
    // files once the save has succeeded.
    if (!QDir(dir + "/backups").entryList(QDir::Files).isEmpty())
        failures << "the safety copy was left behind after a good save";
    // There is no old file to write in place, and the folder accepts no new name, so neither way
    // of saving is open.
    if (write(lockedDir + "/new.htm", "x").ok)
        failures << "a new file appeared in a read-only folder";
    return failures;
}

} // namespace

// All tests share m_dir, and they run one after another in it. Each uses file names of its own, so
// files left by an earlier test do not disturb a later one.
class TestDocumentFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Each row holds at most one kind of line break, since a mixed file would not come back byte
    // for byte. A text without any break counts as LF, as the empty row and the row with only a
    // BOM show.
    void byteExactRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding"); // " BOM" after the name: with a byte order mark
        QTest::addColumn<int>("lineBreak");
        const QByteArray utf8 = "UTF-8", bom = "UTF-8 BOM", latin1 = "windows-1252";
        const int lf = int(LineBreak::Lf), crlf = int(LineBreak::CrLf), cr = int(LineBreak::Cr);
        QTest::newRow("empty") << QByteArray() << utf8 << lf;
        // The literal is cut after \x9F because a hex escape takes in as many hex digits as
        // follow, and the letter e is one. The no-break space row is cut before its b for the same
        // reason.
        QTest::newRow("utf-8 LF") << QByteArray("<p>Gr\xC3\xBC\xC3\x9F"
                                                "e \xE2\x82\xAC</p>\n<br>\n")
                                  << utf8 << lf;
        QTest::newRow("utf-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n<hr>\r\n") << bom << crlf;
        // These bytes are not valid UTF-8: \xE9 would have to be followed by continuation bytes,
        // but a space comes next. The reader is expected to fall back to windows-1252.
        QTest::newRow("latin-1") << QByteArray("caf\xE9 na\xEFve \xA0nbsp\r\n\xFF") << latin1 << crlf;
        QTest::newRow("no final line break") << QByteArray("a\nb") << utf8 << lf;
        QTest::newRow("old mac CR") << QByteArray("a\rb\r") << utf8 << cr;
        // The length is given because the text would otherwise end at the first NUL. The six bytes
        // are a, NUL, b, NUL, the line break and c.
        QTest::newRow("NUL bytes") << QByteArray("a\0b\0\nc", 6) << utf8 << lf;
        QTest::newRow("no-break space kept") << QByteArray("a\xC2\xA0"
                                                           "b")
                                             << utf8 << lf;
        QTest::newRow("only a BOM") << QByteArray("\xEF\xBB\xBF") << bom << lf;
        // One line is 19 bytes long, and 2000000 / 19 + 1 gives 105264 lines, which is 2000016
        // bytes, just over the size in the row's name.
        QTest::newRow("2,000,000 characters")
            << QByteArray("<p>0123456789</p>\r\n").repeated(2000000 / 19 + 1) << utf8 << crlf;
    }
    void byteExactRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QFETCH(int, lineBreak);
        const QString path = m_dir.filePath("round.htm");
        writeAll(path, bytes);
        const ReadResult r = read(path);
        QVERIFY(r.ok);
        QCOMPARE(r.content.format.encoding + (r.content.format.bom ? " BOM" : ""), encoding);
        QCOMPARE(int(r.content.format.lineBreak), lineBreak);
        // In memory a line break is a bare \n whatever the file uses. The format remembers the
        // kind, and encode() puts it back.
        QVERIFY(!r.content.text.contains(QLatin1Char('\r')));
        const Encoded encoded = encode(r.content.text, r.content.format);
        QCOMPARE(encoded.firstUnfit, -1);
        QVERIFY(write(path, encoded.bytes).ok);
        QCOMPARE(readAll(path), bytes);
    }

    // The first break decides for the whole file. In the first text that is CR LF, so the single
    // LF and the single CR are also saved as CR LF; in the second it is LF, and the later CR LF is
    // shortened.
    void mixedBreaksFollowTheFirst()
    {
        Decoded d = decode("a\r\nb\nc\rd");
        QCOMPARE(d.text, QStringLiteral("a\nb\nc\nd"));
        QCOMPARE(d.format.lineBreak, LineBreak::CrLf);
        QCOMPARE(encode(d.text, d.format).bytes, QByteArray("a\r\nb\r\nc\r\nd"));
        d = decode("a\nb\r\nc");
        QCOMPARE(encode(d.text, d.format).bytes, QByteArray("a\nb\nc"));
    }

    void textTheEncodingCannotHoldIsNeverWritten()
    {
        Decoded d = decode("caf\xE9\r\n");
        QCOMPARE(d.format.encoding, QByteArray("windows-1252"));
        // The euro sign is in Windows-1252; a Cyrillic letter is not, and where it stands is said.
        QCOMPARE(encode(d.text + QChar(0x20AC), d.format).bytes, QByteArray("caf\xE9\r\n\x80"));
        const Encoded e = encode(d.text + QStringLiteral("x\u0416"), d.format);
        // The index counts characters of the decoded text, where the CR LF has become one
        // character: c, a, f, é, the break and x take 0 to 5, so the Cyrillic letter is at 6. No
        // bytes are returned at all, so half a text cannot be saved by mistake.
        QCOMPARE(e.firstUnfit, 6);
        QVERIFY(e.bytes.isEmpty());
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "does-not-exist.htm";
        QTest::newRow("directory") << "a-folder";
    }
    void readFailures()
    {
        QFETCH(QString, name);
        QDir().mkpath(m_dir.filePath("a-folder"));
        const ReadResult r = read(m_dir.filePath(name));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }

    void writeKeepsPermissionsAndFollowsLinks()
    {
        const QString real = m_dir.filePath("real.htm");
        const QString link = m_dir.filePath("link.htm");
        writeAll(real, "old");
        QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // The link's target is relative and is looked up from the folder the link stands in. A
        // rename onto the link's own name would replace the link by a plain file, so write() has
        // to work on the file it points to.
        QVERIFY(QFile::link("real.htm", link));
        QVERIFY(write(link, "new").ok);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray("new"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        // Octal 0640 is what was set above: read and write for the owner, read for the group,
        // nothing for others.
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
    }

    void failedWriteLeavesTheOldFile()
    {
        const QString path = m_dir.filePath("keep.htm");
        writeAll(path, "precious");
        // Returning false from the callback gives up the save after the new bytes have been
        // written and before the rename.
        const WriteResult r = write(path, QByteArray(100000, 'x'), [](const QString &) { return false; });
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("precious"));
        // Hidden files are listed too, so a temporary file left behind under a name starting with
        // keep.htm would be found.
        QCOMPARE(QDir(m_dir.path()).entryList({"keep.htm*"}, QDir::Files | QDir::Hidden), QStringList{"keep.htm"});
    }

    void writeOntoAFolderFails()
    {
        QDir().mkpath(m_dir.filePath("folder.htm"));
        QVERIFY(!write(m_dir.filePath("folder.htm"), "x").ok);
    }

    // SIGKILL gives the child no chance to tidy up, so the old file must survive by the order of
    // the steps alone: it is not touched until the rename.
    void killBetweenWriteAndRenameLeavesTheOldFile()
    {
        const QString path = m_dir.filePath("killed.htm");
        writeAll(path, "old content");
        QProcess child;
        // This mode of main() prints a line from the callback and then sleeps for 60 seconds,
        // which leaves time for the kill while the save is held there.
        child.start(QCoreApplication::applicationFilePath(), {"--write-and-hang", path});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000)); // the new bytes are written, the rename is pending
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        QCOMPARE(readAll(path), QByteArray("old content"));
    }

    // A pipe can block whoever opens it, and /dev/zero never comes to an end, so both have to be
    // turned away by their file type and not by reading them. The kind of the device row is used
    // directly as the path.
    void specialFilesAreRefusedWithoutBlocking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("character device") << "/dev/zero";
        QTest::newRow("missing") << "missing";
    }
    void specialFilesAreRefusedWithoutBlocking()
    {
        QFETCH(QString, kind);
        QString path = kind;
        if (kind == "fifo") {
            path = m_dir.filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "missing") {
            path = m_dir.filePath("nothing-here.htm");
        }
        // A blocking open of the pipe would hang here, and the test with it.
        const ReadResult r = read(path);
        QVERIFY(!r.ok);
        // A missing file must fail as well, but with a different message, since it is not there to
        // have a type.
        if (kind != "missing")
            QCOMPARE(r.error, "[" + path + "] is not a regular file.");
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!inspect(path).ok);
    }

    void regularFilesReportTheirSize()
    {
        const QString path = m_dir.filePath("sized.htm");
        writeAll(path, QByteArray(1234, 'a'));
        const FileCheck c = inspect(path);
        QVERIFY(c.ok);
        QCOMPARE(c.size, 1234);
    }

    void ownerGroupAndModeSurviveASave()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QString path = m_dir.filePath("theirs.htm");
        writeAll(path, "old");
        // The id 65534 differs from root's. A file newly made by root would belong to root, so the
        // save has to hand the owner and group on to it.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QVERIFY(write(path, "new").ok);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        // The wider mask also takes in the set-user-ID, set-group-ID and sticky bits, so none of
        // them may appear through the save.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));

        const QString readOnly = m_dir.filePath("readonly-root.htm");
        writeAll(readOnly, "old");
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        QVERIFY(write(readOnly, "new").ok); // root may write it
        QCOMPARE(::stat(QFile::encodeName(readOnly).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QCOMPARE(readAll(readOnly), QByteArray("new"));
    }

    // Two names share one file here. A rename would give only the first name the new content and
    // leave the other with the old, so this save has to write into the existing file.
    void hardLinksStayInStep()
    {
        const QString path = m_dir.filePath("linked.htm");
        const QString other = m_dir.filePath("other-name.htm");
        const QString backups = m_dir.filePath("backups");
        writeAll(path, "old");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const WriteResult r = write(path, "new text", {}, backups);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readAll(path), QByteArray("new text"));
        QCOMPARE(readAll(other), QByteArray("new text"));
        QVERIFY(QDir(backups).entryList(QDir::Files).isEmpty());
    }

    // Writing in place destroys the old content as it goes. If no safety copy can be made first,
    // the save must be refused, with the file unchanged and the folder at fault named in the
    // message.
    void noSafetyCopyNoInPlaceWrite()
    {
        const QString path = m_dir.filePath("linked2.htm");
        writeAll(path, "old");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(m_dir.filePath("x2.htm")).constData()),
                 0);
        // The backup folder cannot be made: a file stands where it would go.
        const QString blocked = m_dir.filePath("blocker");
        writeAll(blocked, "file");
        const WriteResult r = write(path, "new", {}, blocked + "/backups");
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(blocked));
        QCOMPARE(readAll(path), QByteArray("old"));
    }

    void fullDiskSaysSo()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mount;
        QProcess m;
        m.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount.path()});
        if (!m.waitForFinished(10000) || m.exitCode() != 0)
            QSKIP("this machine does not let tests mount a tmpfs");
        const QString path = mount.filePath("page.htm");
        writeAll(path, "old");
        // One mebibyte cannot fit into a file system of 64 KiB, so the space runs out during the
        // write.
        const WriteResult r = write(path, QByteArray(1 << 20, 'x'));
        // Unmounting comes before the checks because a failed QVERIFY leaves the function at once
        // and would leave the mount in place.
        QProcess::execute("umount", {mount.path()});
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("No space left on device"), qPrintable(r.error));
    }

    void permissionsAsAnOrdinaryUser()
    {
        // QTemporaryDir gives access to its owner only, so the folder is opened to everyone: the
        // child runs under another user id and has to create files in it.
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        QStringList failures;
        if (::geteuid() == 0) {
            QProcess child;
            // Started as root, the checks go to a child that setpriv moves to user and group 65534
            // without extra groups. Its exit code tells whether they held and its output lists the
            // failures. An ordinary user can run the same function directly.
            child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    QCoreApplication::applicationFilePath(), "--permission-checks", dir.path()});
            QVERIFY(child.waitForFinished(30000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit, "child crashed");
            const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
            QVERIFY2(child.exitCode() == 0, qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        } else {
            failures = permissionChecks(dir.path());
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        // Leave the folder removable.
        ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0777);
    }
};

// The two child modes need exactly one argument after their name; other command lines go on to the
// test runner.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--permission-checks") {
        const QStringList failures = permissionChecks(QString::fromLocal8Bit(argv[2]));
        printf("%s\n", qPrintable(failures.join("; ")));
        return failures.isEmpty() ? 0 : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--write-and-hang") {
        write(QString::fromLocal8Bit(argv[2]), QByteArray(1 << 20, 'n'), [](const QString &) {
            printf("written\n");
            // Output to a pipe is buffered, and without the flush the waiting parent would not see
            // the line before the sleep is over.
            fflush(stdout);
            ::sleep(60);
            return true;
        });
        return 0;
    }
    TestDocumentFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_DocumentFile.moc"

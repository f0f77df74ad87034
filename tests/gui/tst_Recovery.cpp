/*
 * Checks that unsaved work survives an editor's death: journal bytes are parsed and replayed on
 * their own first, then real frames write journals, find those of dead sessions and ask what to do
 * with them. The program is also its own helper: tests start the same executable with a switch,
 * and main then takes a lock and dies, or types and waits to be killed, instead of running the
 * tests. The processes meet only in the recovery folder under XDG_STATE_HOME. A test that expects
 * the question sets its answer with onNextModal before it makes the frame, because the dialog
 * blocks until something clicks it.
 */
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include "core/documents/RecoveryJournal.h"
#include "gui/commands/Recovery.h"
#include "gui/dialogs/RecoverDialog.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/shell/Splash.h"

#include <QListWidget>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>

#include <functional>

#include <csignal>
#include <unistd.h>

using namespace RecoveryJournal;

namespace {

// A child editor that types into an untitled document and into an opened
// file, says when both are journaled, and waits to be killed.
int journalAndWait(const QString &stateDir, const QString &file)
{
    // Set before the frame exists: the journals must land in the state directory the parent
    // searches later, while the settings stay in a folder of this child's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir));
    QTemporaryDir settings;
    SettingsStore::setInstancePath(settings.filePath("settings.ini"));
    MainFrame frame;
    frame.show();
    frame.documents().activeDocument()->editor()->setText("untitled work");
    frame.commands().files().openNamedFile(file);
    frame.documents().activeDocument()->editor()->setText("named work");
    // Nothing asks for a journal here, so the event loop must run long enough for the editor to
    // start one by itself. waitForWrites then covers writes still under way.
    QTest::qWait(1500);
    frame.commands().recovery().waitForWrites();
    std::printf("journaled\n");
    // Standard output is a pipe to the parent and so is buffered in full. Without the flush the
    // line would stay in this process and the parent's wait for it would time out.
    std::fflush(stdout);
    for (;;)
        QTest::qWait(100); // typing could go on here; only a kill ends it
}

// A session folder as an editor that is gone leaves it: journals and a stale lock.
QString deadSession(const QString &stateDir)
{
    const QString folder = stateDir + "/html-quendle/recovery/session-dead";
    // The folder must be there before the helper runs, as QLockFile creates the lock file but no
    // missing directories. execute returns only when the helper has ended, so the lock is stale by
    // then.
    QDir().mkpath(folder);
    // The lock of an editor that died holding it.
    QProcess::execute(QCoreApplication::applicationFilePath(), {"--lock-and-die", folder + "/lock"});
    return folder;
}

// The time is fixed so that it can be compared after a round trip. The format is left as Entry
// makes it, and a test that cares sets it afterwards.
Entry entry(const QString &caption, const QString &path, const QString &text)
{
    Entry e;
    e.caption = caption;
    e.path = path;
    e.text = text;
    e.changed = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
    return e;
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void journalsRoundTrip_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("untitled") << "Untitled:3"
                                  << ""
                                  << "<p>typed</p>\n";
        // The explicit length carries the text past the NUL, where a plain C string would end. The
        // 14 bytes decode to 11 characters, so a length counted in the wrong unit would show.
        QTest::newRow("named, odd characters")
            << "/TMP/A B%.HTM"
            << "/tmp/a b%.htm" << QString::fromUtf8("caf\xC3\xA9 \xE2\x80\xA8 \0 end", 14);
        QTest::newRow("empty text") << "Untitled:1"
                                    << ""
                                    << "";
    }
    void journalsRoundTrip()
    {
        QFETCH(QString, caption);
        QFETCH(QString, path);
        QFETCH(QString, text);
        Entry e = entry(caption, path, text);
        // Line break, encoding and byte order mark are set here so that the format comparison
        // below covers them along with the text.
        e.format.lineBreak = DocumentFile::LineBreak::CrLf;
        e.format.encoding = "Shift_JIS";
        e.format.bom = true;
        const auto back = parse(serialise(e));
        QVERIFY(back);
        QCOMPARE(back->caption, caption);
        QCOMPARE(back->path, path);
        QCOMPARE(back->text, text);
        QCOMPARE(back->changed, e.changed);
        QVERIFY(back->format == e.format);
        // Cut short anywhere, it is not trusted.
        const QByteArray bytes = serialise(e);
        // With any text present, one missing byte must make parse refuse the whole journal. The
        // row with empty text is exempt: either answer passes there.
        QVERIFY(!parse(bytes.left(bytes.size() - 1)) || text.isEmpty());
        QVERIFY(!parse("garbage"));
        // Journals written before encodings had names still read as they were meant.
        QByteArray old = serialise(e);
        // The mark is written as a suffix of the encoding's name, so replacing the whole value
        // drops it too. The old name must come back as ISO-8859-1 and without a mark.
        old.replace("encoding: Shift_JIS+bom", "encoding: latin-1");
        QCOMPARE(parse(old)->format.encoding, QByteArray("ISO-8859-1"));
        QVERIFY(!parse(old)->format.bom);
    }

    void editRecordsReplayUpToTheFirstBrokenOne_data()
    {
        const QByteArray base = serialise(entry("Untitled:1", "", QString::fromUtf8("ab\xC3\xA9")));
        // On "abé" this edit removes the "b" at 1 and puts in "X", an emoji and a line break,
        // giving "aX😀", a new line and "é". The break inside the text means a record cannot be
        // taken to end at its first line end.
        Edit e1;
        e1.at = 1;
        e1.removed = 1;
        e1.text = QString::fromUtf8("X\xF0\x9F\x98\x80\n");
        e1.changed = QDateTime(QDate(2026, 12, 2), QTime(8, 0), Qt::UTC);
        Edit e2;
        e2.at = 0;
        e2.removed = 0;
        e2.text = "<";
        e2.changed = QDateTime(QDate(2026, 12, 3), QTime(8, 0), Qt::UTC);
        // After the first edit the text has six UTF-16 units, the emoji counting as two, so
        // position 99 lies well outside it.
        Edit tooFar = e2;
        tooFar.at = 99;
        const QByteArray one = serialise(e1);
        const QByteArray two = serialise(e2);
        const QString afterOne = QString::fromUtf8("aX\xF0\x9F\x98\x80\n\xC3\xA9");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("changed");
        // Each record has its own day, 1, 2 or 3 December, so the expected date shows which record
        // was the last one applied.
        QTest::newRow("whole text only") << base << QString::fromUtf8("ab\xC3\xA9") << QDate(2026, 12, 1);
        QTest::newRow("two edits") << base + one + two << "<" + afterOne << QDate(2026, 12, 3);
        QTest::newRow("last edit cut short") << base + one + two.chopped(1) << afterOne << QDate(2026, 12, 2);
        QTest::newRow("last edit's line cut short") << base + one + two.left(8) << afterOne << QDate(2026, 12, 2);
        // The good record after the bad one must be ignored as well: an edit's position holds only
        // for the text that the edits before it have produced.
        QTest::newRow("edit outside the text")
            << base + one + serialise(tooFar) + two << afterOne << QDate(2026, 12, 2);
        QTest::newRow("foreign bytes after the text")
            << base + "junk\n" + one << QString::fromUtf8("ab\xC3\xA9") << QDate(2026, 12, 1);
    }

    void editRecordsReplayUpToTheFirstBrokenOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QDate, changed);
        // A broken tail is no failure: parse still returns an entry, with the text and time as of
        // the last sound record.
        const auto e = parse(bytes);
        QVERIFY(e);
        QCOMPARE(e->text, text);
        QCOMPARE(e->changed.toUTC().date(), changed);
    }

    // Reads the journal back from disk after each edit and compares it with the editor. Since
    // every replay builds on the earlier records, a wrong position or length shows at the step
    // that caused it.
    void typingIsJournaledAsEdits()
    {
        FrameFixture f;
        HtmlEditor *ed = f.ed();
        Recovery &recovery = f.frame.commands().recovery();
        // About 5000 characters, so that a second copy of the whole text in the journal could not
        // pass the size check below.
        const QString longLine = QString("<p>") + QString("word ").repeated(1000) + "</p>";
        ed->loadText("<html>\n<body>\n" + longLine + "\n</body>\n</html>\n");
        f.frame.documents().setDirty(f.doc(), true);
        const QString file = recovery.sessionFolder() + "/document-" + QString::number(f.doc()->slot()) + ".journal";
        // Forces a write instead of waiting for the editor's own, then replays the file. Failures
        // come back as texts in brackets, so the comparison that fails also says why.
        auto journaled = [&] {
            recovery.journalChanges();
            recovery.waitForWrites();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                return QString("(no journal)");
            const auto e = parse(in.readAll());
            return e ? e->text : QString("(unreadable)");
        };
        QCOMPARE(journaled(), ed->text());
        const qint64 whole = QFileInfo(file).size();

        // The order matters, as each step starts from the text the last one left: the Ctrl+Z, for
        // one, has the Backspace before it to undo.
        const QList<std::function<void()>> edits = {
            [&] {
                ed->setCaretPosition(int(ed->text().indexOf("<body>")) + 6);
                QTest::keyClick(ed->widget(), Qt::Key_Return);
                QTest::keyClicks(ed->widget(), "<h1>Title");
            },
            [&] { QTest::keyClick(ed->widget(), Qt::Key_Backspace); },
            [&] { QTest::keyClick(ed->widget(), Qt::Key_Z, Qt::ControlModifier); },
            [&] {
                ed->setCaretPosition(0);
                // The emoji is a surrogate pair, two UTF-16 units, so it is sent as the text of
                // one key event rather than as two separate keys.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
                QApplication::sendEvent(ed->widget(), &key);
            },
            [&] {
                // Inside the long line, which the widget holds in pieces.
                const int at = int(ed->text().indexOf("word ")) + 3000;
                // Ten characters go and nine come in, one of them a line break, so the long line
                // is also split in two.
                ed->replaceRange(at, at + 10, "two\nlines");
            },
            [&] { ed->replaceRange(5, ed->length() - 5, "middle"); },
            [&] {
                ed->setCaretPosition(ed->length());
                QTest::keyClick(ed->widget(), Qt::Key_Backspace);
                QTest::keyClicks(ed->widget(), "end");
            },
        };
        for (int i = 0; i < edits.size(); ++i) {
            edits[i]();
            QCOMPARE(journaled(), ed->text());
            // The first step types a line break and nine characters. The 200 bytes leave room for
            // what the records add around them, but not for the page.
            if (i == 0) // a few keys add a few bytes, not the page again
                QVERIFY(QFileInfo(file).size() < whole + 200);
        }
        // Saving ends the journal; the next change writes the whole text anew.
        f.prompts.answerFile(f.path("saved.htm"));
        trigger(f.doc(), "mnuFileSave");
        recovery.waitForWrites();
        QVERIFY(!QFile::exists(file));
        QTest::keyClicks(ed->widget(), "!");
        QCOMPARE(journaled(), ed->text());
    }

    void orphansAreOffered_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("untitled") << QStringList{"Untitled:4"} << false;
        QTest::newRow("named") << QStringList{"NAMED"} << false;
        QTest::newRow("two documents") << QStringList{"Untitled:2", "NAMED"} << false;
        QTest::newRow("a damaged journal beside a good one") << QStringList{"Untitled:2"} << true;
    }
    void orphansAreOffered()
    {
        QFETCH(QStringList, captions);
        QFETCH(bool, damaged);
        FreshSettings settings;
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        const QString folder = deadSession(state);
        const QString file = settings.dir.filePath("page.htm");
        writeAll(file, "old\n");
        int n = 0;
        for (const QString &caption : captions) {
            const bool named = caption == "NAMED";
            QVERIFY(write(folder + QString("/document-%1.journal").arg(++n),
                          entry(named ? file.toUpper() : caption, named ? file : QString(), "text " + caption)));
        }
        // The header promises a length of 99 but only "short" follows, so this journal cannot be
        // read. It must be listed, yet open no document.
        if (damaged)
            writeAll(folder + "/document-9.journal", "HTML-Quendle-Journal 1\ncaption: x\nlength: 99\n\nshort");

        ScriptedPrompts prompts;
        QStringList offered;
        onNextModal<RecoverDialog>([&offered](RecoverDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTML Quendle! Recover Documents"));
            QVERIFY(d->recoverButton()->isDefault());
            for (int i = 0; i < d->list()->count(); ++i)
                offered << d->list()->item(i)->text();
            d->recoverButton()->click();
        });
        MainFrame frame;
        frame.show();
        // The frame's own first document counts too: two recovered documents make three windows.
        QTRY_COMPARE(frame.documents().windows().size(), 1 + int(captions.size()));
        QCOMPARE(offered.size(), captions.size() + (damaged ? 1 : 0));
        if (damaged)
            QVERIFY(offered.last().startsWith("(could not be read"));
        for (const QString &caption : captions) {
            const bool named = caption == "NAMED";
            DocumentWindow *w = nullptr;
            // Windows are found by their text, which is different for each journal, so the test
            // depends on neither their order nor the number in an untitled caption.
            for (DocumentWindow *d : frame.documents().windows())
                if (d->editor()->text() == "text " + caption)
                    w = d;
            QVERIFY2(w, qPrintable(caption));
            QVERIFY(frame.documents().isDirty(w));
            if (named) {
                QCOMPARE(w->caption(), file.toUpper());
                frame.documents().activate(w);
                trigger(w, "mnuFileSave");
                // No file name was scripted for this save: the path came back with the journal,
                // and the recovered text replaces "old" on disk.
                QCOMPARE(readAll(file), QByteArray("text NAMED"));
            } else {
                QVERIFY(DocumentRegistry::isUntitled(w->caption()));
            }
        }
        QVERIFY(!QDir(folder).exists()); // recovered journals are not offered twice
    }

    // The question comes while the splash is up and is answered after it has gone,
    // as a slow start makes it: the keyboard must then be in the frame's document.
    void keysReachTheFrameAfterTheQuestion()
    {
        FreshSettings settings;
        const QString folder = deadSession(qEnvironmentVariable("XDG_STATE_HOME"));
        QVERIFY(write(folder + "/document-1.journal", entry("Untitled:3", QString(), "recovered")));
        ScriptedPrompts prompts;
        Splash splash(50, 300);
        onNextModal<RecoverDialog>([&splash](RecoverDialog *d) {
            // Keeps events running inside the open dialog until the splash has hidden itself, and
            // only then answers.
            QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 3000);
            d->recoverButton()->click();
        });
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.frame(), 2000);
        MainFrame *frame = splash.frame();
        QTRY_COMPARE(frame->documents().windows().size(), 2);
        // The dialog must be gone before the active window and the focus are looked at, since a
        // modal window would hold both.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        DocumentWindow *doc = frame->documents().activeDocument();
        QCOMPARE(doc->editor()->text(), QStringLiteral("recovered"));
        QTRY_COMPARE(QApplication::focusWidget(), doc->editor()->widget());
        // Keys go to whatever widget has the focus, not to the editor by name, so the text arrives
        // only if the focus is right.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed "));
        QVERIFY(doc->editor()->text().contains(QStringLiteral("typed ")));
        frame->close();
    }

    void discardDeletesThem()
    {
        FreshSettings settings;
        const QString folder = deadSession(qEnvironmentVariable("XDG_STATE_HOME"));
        QVERIFY(write(folder + "/document-1.journal", entry("Untitled:1", "", "lost on purpose")));
        onNextModal<RecoverDialog>([](RecoverDialog *d) { d->discardButton()->click(); });
        MainFrame frame;
        frame.show();
        QTRY_VERIFY(!QDir(folder).exists());
        QCOMPARE(frame.documents().windows().size(), 1);
    }

    void savingAndClosingRemoveTheJournal()
    {
        FrameFixture f;
        const QString journals = f.frame.commands().recovery().sessionFolder();
        f.ed()->setText("typed");
        // No write is asked for here: the journal has to appear by itself within three seconds of
        // the change.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(journals).entryList({"*.journal"}).isEmpty(), 3000);
        f.prompts.answerFile(f.path("saved.htm"));
        trigger(f.doc(), "mnuFileSave");
        // Pending journal work is waited for before the folder is listed, so the check does not
        // run ahead of the removal.
        f.frame.commands().recovery().waitForWrites();
        QVERIFY(QDir(journals).entryList({"*.journal"}).isEmpty());
    }

    void aKilledEditorsWorkComesBack()
    {
        FreshSettings settings;
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        const QString file = settings.dir.filePath("named.htm");
        writeAll(file, "on disk\n");
        QProcess child;
        child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        child.start(QCoreApplication::applicationFilePath(), {"--journal-and-wait", state, file});
        QVERIFY(child.waitForStarted());
        // The child's one line says that both journals are written. The long limit covers its
        // start and its own wait of a second and a half.
        QVERIFY(child.waitForReadyRead(20000));

        // While it runs, a second editor neither offers nor touches its journals.
        {
            MainFrame live;
            live.show();
            QTest::qWait(100);
            QVERIFY(!QApplication::activeModalWidget());
        }

        // A wait of 0 to 299 ms makes the kill land at a different moment of the child's idle loop
        // from run to run.
        QTest::qWait(QRandomGenerator::global()->bounded(300));
        ::kill(pid_t(child.processId()), SIGKILL);
        // Also reaps the child. Until then its process id would still exist, and the lock could
        // pass for one held by a running editor.
        child.waitForFinished();

        onNextModal<RecoverDialog>([](RecoverDialog *d) { d->recoverButton()->click(); });
        MainFrame frame;
        frame.show();
        QTRY_COMPARE(frame.documents().windows().size(), 3);
        QStringList texts;
        for (DocumentWindow *w : frame.documents().windows())
            texts << w->editor()->text();
        QVERIFY(texts.contains("untitled work"));
        QVERIFY(texts.contains("named work"));
        QCOMPARE(readAll(file), QByteArray("on disk\n")); // nothing written until the user saves
    }
};

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, as that is when the platform plugin is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--lock-and-die") {
        // _exit skips destructors, so the QLockFile never removes its file. What stays behind
        // names a process that no longer exists, which is what makes the lock stale.
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        lock.lock();
        ::_exit(0);
    }
    if (argc == 4 && QByteArray(argv[1]) == "--journal-and-wait")
        return journalAndWait(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestRecovery t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Recovery.moc"

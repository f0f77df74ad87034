/*
 * Opens a document from a file, then rewrites, replaces or removes that file behind the editor's
 * back and checks what follows: a reload, a question, or a document marked changed. Answers are
 * queued in prompts before the step that asks, and prompts.asked records what was asked. The Open
 * dialog in the fixture is its first entry, so a size of 1 means no question about the disk and 2
 * means one. Changes are noticed through the event loop, so most checks poll for up to a second
 * after the write.
 */
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include <QStatusBar>

#include <cstdio>

namespace {

struct Fixture : FrameFixture {
    QString path = files.filePath("page.htm");
    explicit Fixture(const QByteArray &content = "one\ntwo\nthree\n")
    {
        // The file must exist and its path must be queued before Open is triggered, since the menu
        // action asks for the path while it runs.
        writeAll(path, content);
        prompts.answerFile(path);
        trigger(doc(), "mnuFileOpen");
    }
    // Another program writes the file the way most do: a new file renamed over the old one.
    void replaceByRename(const QByteArray &content)
    {
        const QString temp = files.filePath("page.htm.new");
        writeAll(temp, content);
        // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses
        // to. The path then names a different file from the one that was opened.
        QVERIFY(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
    }
    QString lastQuestion() const { return prompts.asked.isEmpty() ? QString() : prompts.asked.last().message.text; }
};

} // namespace

class TestDiskChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCleanDocumentReloadsAndUndoBringsItBack_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::newRow("written in place (sed -i style rewrite)") << false;
        QTest::newRow("replaced by rename") << true;
    }
    void aCleanDocumentReloadsAndUndoBringsItBack()
    {
        QFETCH(bool, byRename);
        Fixture f;
        f.ed()->setSelectionStart(8); // line 3
        if (byRename)
            f.replaceByRename("ONE\nTWO\nTHREE\nFOUR\n");
        else
            writeAll(f.path, "ONE\nTWO\nTHREE\nFOUR\n");
        QTRY_COMPARE_WITH_TIMEOUT(f.ed()->text(), QStringLiteral("ONE\nTWO\nTHREE\nFOUR\n"), 1000);
        QVERIFY(!f.dirty());
        QCOMPARE(f.ed()->selectionStart(), 8); // the start of line 3 again
        QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("Reloaded from disk"));
        f.ed()->setFocus();
        QTest::keyClick(f.ed()->widget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.ed()->text(), QStringLiteral("one\ntwo\nthree\n"));
        // The watch holds after a rename: the next change is seen too.
        writeAll(f.path, "again\n");
        // Undo left text that differs from the disk, so this write may not reload silently. The
        // count goes from 1, the Open dialog, to 2.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.asked.size(), 2, 1000); // now it is changed: asked
    }

    void aChangedDocumentAsksOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes reloads") << int(QMessageBox::Yes) << "theirs\n";
        QTest::newRow("no keeps mine") << int(QMessageBox::No) << "mine";
    }
    void aChangedDocumentAsksOnce()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        Fixture f;
        // Unsaved text is what turns the silent reload into a question. The answer has to be
        // queued before the write, because the question comes up while the check below polls.
        f.ed()->setText("mine");
        f.prompts.answerMessage(QMessageBox::StandardButton(answer));
        writeAll(f.path, "theirs\n");
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.asked.size(), 2, 1000);
        QCOMPARE(f.lastQuestion(),
                 "[" + f.path + "] has been changed by another program.\n\nReload it and lose your changes?");
        QCOMPARE(f.prompts.asked.last().message.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(f.ed()->text(), text);
        // After Yes the document holds what the disk holds, so there is no conflict left for Save
        // to ask about.
        if (answer == QMessageBox::Yes)
            return;
        // Kept: the next Save asks before it overwrites, and No leaves their file.
        f.prompts.answerMessage(QMessageBox::No);
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(f.lastQuestion(),
                 "[" + f.path + "] has been changed by another program since it was opened.\n\nOverwrite it?");
        QCOMPARE(readAll(f.path), QByteArray("theirs\n"));
        QVERIFY(f.dirty());
        // The refused save settled nothing: the file still differs from what was opened, so the
        // second Save needs an answer of its own.
        f.prompts.answerMessage(QMessageBox::Yes);
        trigger(f.doc(), "mnuFileSave");
        QCOMPARE(readAll(f.path), QByteArray("mine"));
        QVERIFY(!f.dirty());
    }

    void aFileGoneAwayLeavesTheDocumentChanged()
    {
        Fixture f;
        QVERIFY(QFile::remove(f.path));
        // With the file gone the text exists only in the editor, so it has to count as unsaved
        // although nobody typed.
        QTRY_VERIFY_WITH_TIMEOUT(f.dirty(), 1000);
        QCOMPARE(f.ed()->text(), QStringLiteral("one\ntwo\nthree\n"));
    }

    void twoQuickChangesEndOnTheLast()
    {
        Fixture f;
        writeAll(f.path, "first\n");
        writeAll(f.path, "second\n");
        QTRY_COMPARE_WITH_TIMEOUT(f.ed()->text(), QStringLiteral("second\n"), 1000);
        // Had the first reload left the document marked changed, the second write would have
        // raised a question and made this 2.
        QCOMPARE(f.prompts.asked.size(), 1); // only the Open dialog
    }

    void saveLooksAtTheDiskEvenWithoutAWatchEvent()
    {
        Fixture f;
        f.ed()->setText("mine");
        // No event loop runs between the other program's write and Save.
        writeAll(f.path, "theirs, same size?\n");
        f.prompts.answerMessage(QMessageBox::No);
        trigger(f.doc(), "mnuFileSave");
        QVERIFY(f.lastQuestion().endsWith("since it was opened.\n\nOverwrite it?"));
        QCOMPARE(readAll(f.path), QByteArray("theirs, same size?\n"));
    }

    void ourOwnSaveIsNotAChange()
    {
        Fixture f;
        f.ed()->setText("mine\n");
        trigger(f.doc(), "mnuFileSave");
        // There is no event to poll for when nothing should happen, so this runs the event loop
        // for a fixed time in which a late watch report could arrive.
        QTest::qWait(300);
        QCOMPARE(f.prompts.asked.size(), 1);
        QCOMPARE(f.ed()->text(), QStringLiteral("mine\n"));
        QVERIFY(!f.dirty());
    }
};

QTEST_MAIN(TestDiskChanges)
#include "tst_DiskChanges.moc"

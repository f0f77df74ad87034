/*
 * Checks how documents get numbered slots, how each slot keeps its own unsaved-changes mark, and
 * how untitled captions are made and recognised. Tests that need slots create a registry of their
 * own, so numbering starts afresh in them.
 */
#include "core/documents/DocumentRegistry.h"

#include <QtTest>

class TestDocumentRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slotsAreReusedLowestFirst()
    {
        DocumentRegistry r;
        QVERIFY(!r.anyDocumentsLeft());
        QCOMPARE(r.findFreeSlot(), 1);
        QCOMPARE(r.findFreeSlot(), 2);
        QCOMPARE(r.findFreeSlot(), 3);
        r.release(3);
        r.release(1);
        QCOMPARE(r.findFreeSlot(), 1);
        QCOMPARE(r.findFreeSlot(), 3);
        QCOMPARE(r.findFreeSlot(), 4);
        // Slot numbers start at 1 and 0 is never handed out, yet it is counted: the highest slot
        // is 4, so the count is 5.
        QCOMPARE(r.slotCount(), 5);
    }

    void anyDocumentsLeftFollowsReleases()
    {
        DocumentRegistry r;
        const int a = r.findFreeSlot();
        const int b = r.findFreeSlot();
        r.release(a);
        QVERIFY(r.anyDocumentsLeft());
        r.release(b);
        QVERIFY(!r.anyDocumentsLeft());
        QVERIFY(!r.isInUse(0));
    }

    // Marking one slot must not show on its neighbour, and a number beyond the slots must neither
    // create one nor read as marked.
    void dirtyBelongsToTheSlot()
    {
        DocumentRegistry r;
        const int a = r.findFreeSlot();
        const int b = r.findFreeSlot();
        r.setDirty(a, true);
        QVERIFY(r.isDirty(a));
        QVERIFY(!r.isDirty(b));
        r.setDirty(99, true); // out of range is ignored
        QVERIFY(!r.isDirty(99));
    }

    // Letter case does not matter, but the word alone is not enough: a path that contains it is a
    // real file, and a text shorter than the word must be handled too.
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("untitled");
        QTest::newRow("untitled") << DocumentRegistry::untitledCaption(12) << true;
        QTest::newRow("upper") << "UNTITLED:3" << true;
        QTest::newRow("file named untitled") << "/HOME/UNTITLED.HTM" << false;
        QTest::newRow("path") << "/HOME/ME/INDEX.HTML" << false;
        QTest::newRow("short") << "Untitle" << false;
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(bool, untitled);
        QCOMPARE(DocumentRegistry::isUntitled(caption), untitled);
    }

    void untitledCaptionHasNoPadding()
    {
        QCOMPARE(DocumentRegistry::untitledCaption(1), QStringLiteral("Untitled:1"));
        QCOMPARE(DocumentRegistry::slotFromTag(DocumentRegistry::slotTag(10)), 10);
    }
};

QTEST_APPLESS_MAIN(TestDocumentRegistry)
#include "tst_DocumentRegistry.moc"

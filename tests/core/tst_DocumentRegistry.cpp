#include "documents/DocumentRegistry.h"
#include "shell/WindowArrangement.h"

#include <QtTest>

class TestDocumentRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slotsAreReusedLowestFirst()
    {
        DocumentRegistry r;
        QVERIFY(!r.AnyDocumentsLeft());
        QCOMPARE(r.FindFreeSlot(), 1);
        QCOMPARE(r.FindFreeSlot(), 2);
        QCOMPARE(r.FindFreeSlot(), 3);
        r.release(3);
        r.release(1);
        QCOMPARE(r.FindFreeSlot(), 1);
        QCOMPARE(r.FindFreeSlot(), 3);
        QCOMPARE(r.FindFreeSlot(), 4);
        QCOMPARE(r.slotCount(), 5);
    }

    void anyDocumentsLeftFollowsReleases()
    {
        DocumentRegistry r;
        const int a = r.FindFreeSlot();
        const int b = r.FindFreeSlot();
        r.release(a);
        QVERIFY(r.AnyDocumentsLeft());
        r.release(b);
        QVERIFY(!r.AnyDocumentsLeft());
        QVERIFY(!r.isInUse(0));
    }

    void dirtyBelongsToTheSlot()
    {
        DocumentRegistry r;
        const int a = r.FindFreeSlot();
        const int b = r.FindFreeSlot();
        r.setDirty(a, true);
        QVERIFY(r.isDirty(a));
        QVERIFY(!r.isDirty(b));
        r.setDirty(99, true); // out of range is ignored
        QVERIFY(!r.isDirty(99));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("untitled");
        QTest::newRow("untitled") << DocumentRegistry::UntitledCaption(12) << true;
        QTest::newRow("upper") << "UNTITLED:3" << true;
        QTest::newRow("file named untitled") << "/HOME/UNTITLED.HTM" << false;
        QTest::newRow("path") << "/HOME/ME/INDEX.HTML" << false;
        QTest::newRow("short") << "Untitle" << false;
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(bool, untitled);
        QCOMPARE(DocumentRegistry::IsUntitled(caption), untitled);
    }

    void untitledCaptionHasNoPadding()
    {
        QCOMPARE(DocumentRegistry::UntitledCaption(1), QStringLiteral("Untitled:1"));
        QCOMPARE(DocumentRegistry::SlotFromTag(DocumentRegistry::SlotTag(10)), 10);
    }

    void tilesCoverTheAreaExactly()
    {
        const QRect area(0, 0, 1001, 500);
        const auto h = WindowArrangement::tileHorizontally(area, 3);
        QCOMPARE(h.size(), 3);
        QCOMPARE(h[0].top(), 0);
        QCOMPARE(h[2].bottom(), area.bottom());
        QCOMPARE(h[0].width(), 1001);
        QCOMPARE(h[0].height() + h[1].height() + h[2].height(), 500);
        const auto v = WindowArrangement::tileVertically(area, 3);
        QCOMPARE(v[0].width() + v[1].width() + v[2].width(), 1001);
        QCOMPARE(v[1].left(), v[0].right() + 1);
        QCOMPARE(v[2].height(), 500);
        QVERIFY(WindowArrangement::tileVertically(area, 0).isEmpty());
    }

    void iconsLineUpFromTheBottomLeft()
    {
        const auto r = WindowArrangement::arrangeIcons(QRect(0, 0, 250, 400), QSize(100, 30), 3);
        QCOMPARE(r[0], QRect(0, 370, 100, 30));
        QCOMPARE(r[1], QRect(100, 370, 100, 30));
        QCOMPARE(r[2], QRect(0, 340, 100, 30)); // the row above once the first is full
    }
};

QTEST_APPLESS_MAIN(TestDocumentRegistry)
#include "tst_DocumentRegistry.moc"

#include "core/documents/DocumentRegistry.h"
#include "core/shell/WindowArrangement.h"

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

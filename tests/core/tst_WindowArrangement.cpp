/*
 * Checks window layout rules as plain rectangle arithmetic: tiling, icon rows, placing new windows
 * and cascading. Each test passes a fixed area to a static WindowArrangement function and compares
 * the returned rectangles with worked values or bounds. The tests share no state, so their order
 * does not matter.
 */
#include "core/shell/WindowArrangement.h"

#include <QtTest>

class TestWindowArrangement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tilesCoverTheAreaExactly()
    {
        // Neither 1001 nor 500 divides by 3, so the sums below fail if rounding drops a pixel.
        const QRect area(0, 0, 1001, 500);
        const auto h = WindowArrangement::tileHorizontally(area, 3);
        QCOMPARE(h.size(), 3);
        QCOMPARE(h[0].top(), 0);
        QCOMPARE(h[2].bottom(), area.bottom());
        QCOMPARE(h[0].width(), 1001);
        QCOMPARE(h[0].height() + h[1].height() + h[2].height(), 500);
        const auto v = WindowArrangement::tileVertically(area, 3);
        QCOMPARE(v[0].width() + v[1].width() + v[2].width(), 1001);
        // QRect::right() is left + width - 1, so + 1 means neither gap nor overlap.
        QCOMPARE(v[1].left(), v[0].right() + 1);
        QCOMPARE(v[2].height(), 500);
        QVERIFY(WindowArrangement::tileVertically(area, 0).isEmpty());
    }

    void iconsLineUpFromTheBottomLeft()
    {
        // Two icons of 100 fit in 250; the third goes up to 400 - 2 * 30 = 340.
        const auto r = WindowArrangement::arrangeIcons(QRect(0, 0, 250, 400), QSize(100, 30), 3);
        QCOMPARE(r[0], QRect(0, 370, 100, 30));
        QCOMPARE(r[1], QRect(100, 370, 100, 30));
        QCOMPARE(r[2], QRect(0, 340, 100, 30)); // the row above once the first is full
    }

    void newWindowsStepInAndStartAgain()
    {
        const QRect area(0, 0, 1600, 800);
        QCOMPARE(WindowArrangement::newWindowPlace(area, 0, 30), QRect(0, 0, 1200, 600));
        QCOMPARE(WindowArrangement::newWindowPlace(area, 2, 30), QRect(60, 60, 1200, 600));
        // 800 - 600 = 200 leaves room for steps 0..6; the eighth window starts again at the top-left.
        QCOMPARE(WindowArrangement::newWindowPlace(area, 6, 30).topLeft(), QPoint(180, 180));
        QCOMPARE(WindowArrangement::newWindowPlace(area, 7, 30).topLeft(), QPoint(0, 0));
        for (int i = 0; i < 20; ++i)
            QVERIFY(area.contains(WindowArrangement::newWindowPlace(area, i, 30)));
    }

    // Qt Test pairs this with cascadeKeepsUsableSizes by the _data suffix and runs that test once
    // per row.
    void cascadeKeepsUsableSizes_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("many") << 40;
    }
    void cascadeKeepsUsableSizes()
    {
        QFETCH(int, count);
        const QRect area(0, 0, 1600, 865);
        // With 40 windows, unbroken steps would reach 39 * 25 = 975, below the 865 high area.
        const auto rects = WindowArrangement::cascade(area, count, 25);
        QCOMPARE(rects.size(), count);
        for (const QRect &r : rects) {
            QVERIFY(area.contains(r));
            QVERIFY(r.width() >= area.width() / 2 && r.height() >= area.height() / 2);
        }
        // A single window has no rects[1] to read.
        if (count > 1)
            QCOMPARE(rects[1].topLeft() - rects[0].topLeft(), QPoint(25, 25));
    }
};

QTEST_APPLESS_MAIN(TestWindowArrangement)
#include "tst_WindowArrangement.moc"

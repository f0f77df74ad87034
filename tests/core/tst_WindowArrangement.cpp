#include "core/shell/WindowArrangement.h"

#include <QtTest>

class TestWindowArrangement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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

QTEST_APPLESS_MAIN(TestWindowArrangement)
#include "tst_WindowArrangement.moc"

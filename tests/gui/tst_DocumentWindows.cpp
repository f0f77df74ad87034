#include "support/FrameFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

class TestDocumentWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowMenuListsAndArranges()
    {
        FreshSettings settings;
        MainFrame f;
        f.resize(1000, 800);
        f.show();
        f.documents().newDocument();
        DocumentWindow *third = f.documents().newDocument();
        QMenu *menu = third->menus().windowMenu;
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, (QStringList{"&1 Untitled:1", "&2 Untitled:2", "&3 Untitled:3", "Cascade", "Tile &Horizontally",
                                     "Tile &Vertically", "&Arrange Icons"}));
        menu->actions().first()->trigger();
        QCOMPARE(f.documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));

        trigger(f.documents().activeDocument(), "mnuWindowIndex", 2);
        const auto subs = f.mdiArea()->subWindowList();
        const int width = f.mdiArea()->viewport()->width();
        int total = 0;
        for (QMdiSubWindow *s : subs) {
            QCOMPARE(s->height(), f.mdiArea()->viewport()->height());
            total += s->width();
        }
        QCOMPARE(total, width);
        trigger(f.documents().activeDocument(), "mnuWindowIndex", 1);
        for (QMdiSubWindow *s : subs)
            QCOMPARE(s->width(), width);
    }

    void newWindowsStayInsideTheArea()
    {
        FreshSettings settings;
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (int i = 0; i < 3; ++i)
            f.documents().newDocument();
        const QRect area = f.mdiArea()->viewport()->rect();
        QPoint last(-1, -1);
        for (QMdiSubWindow *s : f.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            QVERIFY2(area.contains(s->geometry()), qPrintable(s->windowTitle()));
            QVERIFY(s->pos().x() > last.x() || s->pos() == QPoint(0, 0));
            last = s->pos();
        }
    }

    void cascadeLeavesWindowsLarge()
    {
        FreshSettings settings;
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.documents().newDocument();
        f.documents().newDocument();
        trigger(f.documents().activeDocument(), "mnuWindowIndex", 0);
        const QSize area = f.mdiArea()->viewport()->size();
        for (QMdiSubWindow *s : f.mdiArea()->subWindowList()) {
            QVERIFY(s->width() > area.width() / 2);
            QVERIFY(s->height() > area.height() / 2);
        }
        // The active window stays active and on top.
        QCOMPARE(f.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), f.mdiArea()->currentSubWindow());
    }

    void closingReturnsToTheWindowUsedBefore()
    {
        FreshSettings settings;
        MainFrame f;
        f.show();
        DocumentWindow *first = f.documents().activeDocument();
        DocumentWindow *second = f.documents().newDocument();
        DocumentWindow *third = f.documents().newDocument();
        f.documents().activate(first);
        f.documents().activate(third);
        third->parentWidget()->close();
        QCOMPARE(f.documents().activeDocument(), first);
        QVERIFY(second);
    }
};

QTEST_MAIN(TestDocumentWindows)
#include "tst_DocumentWindows.moc"

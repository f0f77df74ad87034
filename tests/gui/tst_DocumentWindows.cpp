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
};

QTEST_MAIN(TestDocumentWindows)
#include "tst_DocumentWindows.moc"

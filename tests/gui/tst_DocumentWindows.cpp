/*
 * Checks the document windows inside the frame's MDI area: how the Window menu lists them, where
 * new ones are placed, how cascade and tile size them, and which one becomes active after a close.
 * Commands go through the active document's menu, and sizes are measured against the area's
 * viewport. A frame starts with one document, so Frame f(2) holds three.
 */
#include "support/FrameFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// A frame of a known size with its first document and `more` new ones.
struct Frame : FrameFixture {
    explicit Frame(int more)
    {
        // Resized before documents are added, so that the new windows are placed in an area of the
        // final size.
        frame.resize(1200, 900);
        for (int i = 0; i < more; ++i)
            frame.documents().newDocument();
    }
    QMdiArea *area() const { return frame.mdiArea(); }
};

} // namespace

class TestDocumentWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowMenuListsAndArranges()
    {
        // Declared before the frame, so it is destroyed after it and stays in place for the
        // frame's whole life.
        FreshSettings settings;
        MainFrame f;
        f.resize(1000, 800);
        f.show();
        f.documents().newDocument();
        DocumentWindow *third = f.documents().newDocument();
        QMenu *menu = third->menus().windowMenu;
        // The menu is not opened here, so the signal is sent by hand to let its list be brought up
        // to date before it is read.
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, (QStringList{"&1 Untitled:1", "&2 Untitled:2", "&3 Untitled:3", "Cascade", "Tile &Horizontally",
                                     "Tile &Vertically", "&Arrange Icons"}));
        menu->actions().first()->trigger();
        QCOMPARE(f.documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));

        // Index 2 sets the windows side by side at full height. Their widths must add up exactly:
        // three windows in 1000 pixels at 333 each would leave one pixel over and fail. Index 1
        // stacks them at full width.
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
        Frame f(3);
        const QRect area = f.area()->viewport()->rect();
        QPoint last(-1, -1);
        for (QMdiSubWindow *s : f.area()->subWindowList(QMdiArea::CreationOrder)) {
            QVERIFY2(area.contains(s->geometry()), qPrintable(s->windowTitle()));
            // Each window must stand further right than the one before, or start over at the
            // corner. Starting last at -1 lets the first window pass at x = 0.
            QVERIFY(s->pos().x() > last.x() || s->pos() == QPoint(0, 0));
            last = s->pos();
        }
    }

    void cascadeLeavesWindowsLarge()
    {
        Frame f(2);
        trigger(f.doc(), "mnuWindowIndex", 0);
        const QSize area = f.area()->viewport()->size();
        for (QMdiSubWindow *s : f.area()->subWindowList()) {
            QVERIFY(s->width() > area.width() / 2);
            QVERIFY(s->height() > area.height() / 2);
        }
        // The active window stays active and on top.
        QCOMPARE(f.area()->subWindowList(QMdiArea::StackingOrder).last(), f.area()->currentSubWindow());
    }

    void closingReturnsToTheWindowUsedBefore()
    {
        Frame f(2);
        // A copy of the list, so the indexes below keep their meaning after a window has closed.
        const QList<DocumentWindow *> docs = f.frame.documents().windows();
        // As opening a file twice does: the copy made last is active, the first copy was used before it.
        f.frame.documents().activate(docs[1]);
        f.frame.documents().activate(docs[2]);
        docs[2]->parentWidget()->close();
        // Not the next in creation order (round to docs[0]), but the one used before.
        QCOMPARE(f.doc(), docs[1]);
    }
};

QTEST_MAIN(TestDocumentWindows)
#include "tst_DocumentWindows.moc"

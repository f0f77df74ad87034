/*
 * Shows completion entries in a frameless window next to the caret and reports a clicked row
 * through chosen. show refills the list, sizes the window and places it; after that move changes
 * the current row and current reports it, so the owner can accept an entry from the keyboard.
 * Neither the frame nor the list accepts focus, which leaves typing with the editor.
 */
#include "gui/assist/CompletionPopup.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

CompletionPopup::CompletionPopup(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("popCompletion"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::NoFocus);
    m_list->setObjectName(QStringLiteral("lstCompletion"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(QStringLiteral("Completions"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT chosen(m_list->row(item)); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing and refilling also change the current row; while the popup is hidden, those
        // changes are not announced.
        if (row < 0 || !isVisible())
            return;
        // A screen reader follows the entry that Tab would take.
        QAccessibleEvent event(m_list, QAccessible::Focus);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    });
}

void CompletionPopup::show(const QVector<Completion::Item> &items, const QRect &caret)
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    int widest = 0;
    const QFontMetrics fm(m_list->font());
    for (const Completion::Item &item : items) {
        const QString text = item.detail.isEmpty() ? item.label : item.label + QLatin1String("  ") + item.detail;
        auto *row = new QListWidgetItem(text, m_list);
        row->setData(Qt::AccessibleTextRole, text);
        widest = qMax(widest, fm.horizontalAdvance(text));
    }
    m_list->setUpdatesEnabled(true);
    m_list->setCurrentRow(0);
    // At most ten rows are visible and the rest scroll. The font height is the fallback, because
    // sizeHintForRow gives -1 when there is no row 0.
    const int rows = qMin(10, int(items.size()));
    const int rowHeight = qMax(m_list->sizeHintForRow(0), fm.height());
    // The 40 extra pixels leave room beside the text, and the width stays within 160 to 480: a
    // widest entry of 100 gives 160, one of 300 gives 340, one of 460 gives 480.
    const QSize size(qBound(160, widest + 40, 480), rows * rowHeight + 2 * (frameWidth() + m_list->frameWidth()));
    QPoint at = caret.bottomLeft() + QPoint(0, 2);
    if (const QScreen *screen = QGuiApplication::screenAt(caret.center())) {
        const QRect area = screen->availableGeometry();
        // With too little room below, the popup goes above the caret's line so it does not cover
        // the text being typed. Near the right edge it is moved left instead.
        if (at.y() + size.height() > area.bottom())
            at.setY(caret.top() - size.height() - 2);
        at.setX(qMin(at.x(), area.right() - size.width()));
    }
    setGeometry(QRect(at, size));
    // Qualified because the show declared here takes arguments and hides the inherited one.
    QFrame::show();
    raise();
}

int CompletionPopup::current() const
{
    return m_list->currentRow();
}

bool CompletionPopup::move(int key)
{
    const int n = m_list->count();
    if (n == 0)
        return false;
    int row = m_list->currentRow();
    const int page = 9;
    switch (key) {
    case Qt::Key_Up:
        // Up and Down wrap round the ends, whereas the page keys stop there: from row 5 of 12,
        // Page Down goes to 11, not 14.
        row = row <= 0 ? n - 1 : row - 1;
        break;
    case Qt::Key_Down:
        row = row >= n - 1 ? 0 : row + 1;
        break;
    case Qt::Key_PageUp:
        row = qMax(0, row - page);
        break;
    case Qt::Key_PageDown:
        row = qMin(n - 1, row + page);
        break;
    default:
        // False tells the caller that the key did not move the selection, so it can still treat it
        // as Tab, Enter or Escape.
        return false;
    }
    m_list->setCurrentRow(row);
    return true;
}

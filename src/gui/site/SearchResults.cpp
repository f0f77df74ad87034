/*
 * Lists the hits of a search, or the problems of a link check, as a tree of files with one row per
 * hit. A run goes through begin, then any number of add and setProgress calls, then end, which
 * also takes the keyboard. Everything needed later is stored on the rows as item data: the
 * delegate paints from it, open turns it into a place to jump to, and copyText builds lines from
 * it. The m_searching flag decides what Escape does and which title a link check shows.
 */
#include "gui/site/SearchResults.h"
#include "core/site/SiteLinks.h"
#include "core/text/Counted.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// All are stored on column 0. File rows carry just the path and the order; hit rows carry the rest
// and the path, but no order. open relies on a file row having no line.
enum Role {
    PathRole = Qt::UserRole,
    LineRole,
    InLineRole,    // where the hit starts in the line as shown (cut to fit)
    HitInLineRole, // where it starts in the whole line
    LengthRole,
    PrefixRole,
    ColumnRole,
    LineTextRole,
    OrderRole,
    MessageRole // the row says what is wrong at the place: nothing marked
};

// A row's text with its hit on a highlight.
class HitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws in three layers: the row without its text, the highlight, then the text on top, so
    // that the highlight does not cover the letters. Rows without a hit to mark use the standard
    // painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int length = index.data(LengthRole).toInt();
        if (length <= 0 || index.data(MessageRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        // With the text removed the style still draws the background and selection, and the text
        // is not drawn twice.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const QRect r =
            o.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(2, 0, -2, 0);
        // The row text begins with the line and column, so the hit is shifted by that prefix. With
        // the prefix "12:5: " of 6 characters, a hit at 4 of length 3 covers characters 10 to 13.
        const int start = index.data(PrefixRole).toInt() + index.data(InLineRole).toInt();
        const QFontMetrics fm(o.font);
        const int x1 = fm.horizontalAdvance(text.left(start));
        const int x2 = fm.horizontalAdvance(text.left(start + length));
        painter->save();
        // At least two pixels wide, so even a very narrow hit can be seen.
        painter->fillRect(QRect(r.left() + x1, r.top() + 1, qMax(2, x2 - x1), r.height() - 2),
                          QColor(255, 214, 64, 170));
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(o.font);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, r.width()));
        painter->restore();
    }
};

// Long lines are shown around their hit.
constexpr int kShownChars = 400;

} // namespace

SearchResults::SearchResults(QWidget *parent, Mode mode)
    : QDockWidget(mode == Mode::Links ? QStringLiteral("Link Problems") : QStringLiteral("Search Results"), parent),
      m_mode(mode)
{
    setObjectName(QStringLiteral("SearchResults"));
    auto *inner = new QWidget(this);
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    m_summary = new QLabel(inner);
    m_stop = new QToolButton(inner);
    m_stop->setText(QStringLiteral("Stop"));
    m_stop->setEnabled(false);
    connect(m_stop, &QToolButton::clicked, this, &SearchResults::stopRequested);
    row->addWidget(m_summary, 1);
    row->addWidget(m_stop);
    layout->addLayout(row);
    m_tree = new QTreeWidget(inner);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row for all, which matters with many hits; every row must then
    // keep the same height.
    m_tree->setUniformRowHeights(true);
    m_tree->setItemDelegate(new HitDelegate(m_tree));
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { open(item); });
    layout->addWidget(m_tree);
    setWidget(inner);
    updateTitle();
}

// Clears the previous run's rows and counters together, because the titles are built from the
// counters and not from the tree.
void SearchResults::begin(const QString &what)
{
    m_tree->clear();
    m_all.clear();
    m_matches = 0;
    m_files = 0;
    m_remote = 0;
    m_read = 0;
    m_found = 0;
    m_searching = true;
    m_stop->setEnabled(true);
    m_summary->setText(m_mode == Mode::Links ? QStringLiteral("Checking the links of %1...").arg(what)
                                             : QStringLiteral("Searching for \"%1\"...").arg(what));
    updateTitle();
}

void SearchResults::add(const QVector<SiteSearchJob::FileHits> &batch)
{
    // Holds back repainting until the whole batch is in.
    m_tree->setUpdatesEnabled(false);
    for (const auto &file : batch) {
        // Kept in order of arrival, unlike the tree, which is sorted by the order number.
        m_all.append(file);
        ++m_files;
        m_matches += int(file.hits.size());
        // Files stand in the order of the walk, whichever search ended first.
        auto *top = new QTreeWidgetItem({QStringLiteral("%1 (%2)").arg(file.path).arg(file.hits.size())});
        // Looks from the end for the last file whose order is not greater. With orders 1 and 4
        // listed, a file of order 3 steps over 4 and lands at index 1.
        int at = m_tree->topLevelItemCount();
        while (at > 0 && m_tree->topLevelItem(at - 1)->data(0, OrderRole).toInt() > file.order)
            --at;
        m_tree->insertTopLevelItem(at, top);
        top->setData(0, OrderRole, file.order);
        top->setData(0, PathRole, file.path);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        QList<QTreeWidgetItem *> rows;
        rows.reserve(file.hits.size());
        for (const auto &h : file.hits) {
            const bool message = !h.message.isEmpty();
            QString shown = message ? h.message : h.lineText;
            int inLine = message ? 0 : h.inLine;
            if (shown.size() > kShownChars) {
                // Keeps about 100 characters before the hit. A hit at 1000 in a line of 5000 shows
                // characters 900 to 1299 and is marked at 100; a hit within the first 100
                // characters cuts nothing off the front.
                const int from = qMax(0, inLine - kShownChars / 4);
                shown = shown.mid(from, kShownChars);
                inLine -= from;
            }
            const QString prefix = QStringLiteral("%1:%2: ").arg(h.line).arg(h.column);
            auto *item = new QTreeWidgetItem({prefix + shown});
            item->setData(0, PathRole, file.path);
            item->setData(0, LineRole, h.line);
            item->setData(0, ColumnRole, h.column);
            item->setData(0, InLineRole, inLine);
            // A message marks nothing, but Enter still selects the whole place.
            item->setData(0, LengthRole, message ? h.length : qMin(h.length, int(shown.size()) - inLine));
            item->setData(0, PrefixRole, int(prefix.size()));
            // The whole line and the uncut offset are kept beside the shortened text, so copying
            // and jumping do not depend on what the row shows.
            item->setData(0, LineTextRole, message ? h.message : h.lineText);
            item->setData(0, HitInLineRole, h.inLine);
            if (message)
                item->setData(0, MessageRole, true);
            rows.append(item);
        }
        top->addChildren(rows);
        // Expanding has an effect only on an item already in a tree, so this has to follow the
        // insertion.
        top->setExpanded(true);
    }
    m_tree->setUpdatesEnabled(true);
    updateTitle();
    // The counts are equal only if the tree was empty before this batch, so the "Searching" text
    // is removed once, when the first results arrive.
    if (m_tree->topLevelItemCount() == int(batch.size()) && !batch.isEmpty())
        m_summary->setText(QString());
}

void SearchResults::setProgress(int read, int found)
{
    m_read = read;
    m_found = found;
    updateTitle();
}

void SearchResults::end(int skipped, bool canceled, int remote)
{
    // This and the remote count must be set before updateTitle, or a link check would keep its
    // progress title or show an old count.
    m_searching = false;
    m_remote = remote;
    m_stop->setEnabled(false);
    updateTitle(skipped);
    const QString none = m_mode == Mode::Links ? QStringLiteral("No broken links.") : QStringLiteral("Nothing found.");
    m_summary->setText(canceled ? QStringLiteral("Stopped.") : (m_matches ? QString() : none));
    // Starts the keyboard on the first hit rather than on its file row. After a stop the current
    // row is left alone, though the list still gets the focus.
    if (!canceled && m_tree->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = m_tree->topLevelItem(0);
        m_tree->setCurrentItem(first->childCount() ? first->child(0) : first);
    }
    // From the Find in Files dialog straight to the list, to walk the hits.
    m_tree->window()->activateWindow();
    m_tree->setFocus();
}

// A link check shows files read while it runs and a summary afterwards. A search shows its running
// totals at all times, and the skipped files once end passes their number.
void SearchResults::updateTitle(int skipped)
{
    if (m_mode == Mode::Links) {
        setWindowTitle(
            m_searching
                ? QStringLiteral("Link Problems: %1 of %2 read").arg(m_read).arg(counted(m_found, "file", "files"))
                : SiteLinks::summary(m_matches, m_files, m_remote));
        return;
    }
    QString title = QStringLiteral("Search Results: %1 in %2")
                        .arg(counted(m_matches, "match", "matches"), counted(m_files, "file", "files"));
    if (skipped)
        title += QStringLiteral(" (%1 skipped)").arg(skipped);
    setWindowTitle(title);
}

void SearchResults::open(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A file row stands for its first hit, so activating it jumps there.
    if (item->childCount() && !item->data(0, LineRole).isValid())
        item = item->child(0);
    Place p;
    p.path = item->data(0, PathRole).toString();
    p.line = item->data(0, LineRole).toInt();
    p.inLine = item->data(0, HitInLineRole).toInt();
    p.length = item->data(0, LengthRole).toInt();
    // Lines count from 1, so the 0 read from a row without a line means there is nowhere to go.
    if (!p.path.isEmpty() && p.line > 0)
        Q_EMIT openRequested(p);
}

// Gives one line per hit as path:line:column: text, each ending in a newline. A selected file row
// brings in all its hits, and a hit selected along with its file appears once. Nothing selected
// gives an empty string.
QString SearchResults::copyText() const
{
    QStringList lines;
    // In list order, whatever order they were selected in.
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem *top = m_tree->topLevelItem(t);
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem *row = top->child(c);
            if (row->isSelected() || top->isSelected())
                lines << QStringLiteral("%1:%2:%3: %4")
                             .arg(row->data(0, PathRole).toString())
                             .arg(row->data(0, LineRole).toInt())
                             .arg(row->data(0, ColumnRole).toInt())
                             .arg(row->data(0, LineTextRole).toString());
        }
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool SearchResults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(copyText());
            return true;
        }
        // While a run is going Escape asks for it to stop, and keeps doing so until end is called;
        // after that it leaves the list.
        if (key->key() == Qt::Key_Escape) {
            if (m_searching)
                Q_EMIT stopRequested();
            else
                Q_EMIT leave();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            open(m_tree->currentItem());
            // Consuming the key keeps the tree from activating the item as well, which would open
            // the same place twice.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

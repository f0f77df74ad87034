#include "gui/dialogs/DialogSupport.h"

#include "core/dialogs/DialogPlacement.h"
#include "gui/platform/Prompts.h"
#include "gui/platform/Twips.h"
#include "gui/platform/WindowButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace DialogSupport {

namespace {

void bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

namespace {

// The width w needs to show its whole text, or 0 when it has none to fit.
int neededWidth(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            return 0;
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        const QMargins m = label->contentsMargins();
        return QFontMetrics(label->font()).horizontalAdvance(text) + m.left() + m.right() + 2 * label->margin() + 2;
    }
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return check->sizeHint().width();
    if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly() && !edit->text().isEmpty()) {
        // A box that only shows a value (the colour code) fits that value with room to spare.
        const QMargins m = edit->textMargins();
        return QFontMetrics(edit->font()).horizontalAdvance(edit->text() + QLatin1Char(' ')) + m.left() + m.right()
               + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
    }
    return 0;
}

// Two boxes stand on one line when they share more than half of the lower one's height.
bool sameLine(const QRect &a, const QRect &b)
{
    const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return shared * 2 > std::min(a.height(), b.height());
}

} // namespace

Widening widthToFit(const QWidget *window, int left, int right)
{
    const int forControls = std::max(window->width(), right + std::max(left, 7));
    const int width = std::max(forControls, Prompts::widthForTitle(window->windowTitle()));
    // A window widened for its title keeps its controls in the middle.
    return {width, (width - forControls) / 2};
}

void growToFit(QWidget *window)
{
    QList<QWidget *> children = window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    children.removeIf([](QWidget *w) { return w->isWindow(); });
    std::sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QHash<QWidget *, int> designedX;
    for (QWidget *w : std::as_const(children))
        designedX.insert(w, w->x());
    // Pushes what starts to the right of w on its line clear of w, and so on along the line.
    // Frames around controls grow with what they hold.
    QHash<QGroupBox *, QList<QWidget *>> framed;
    QHash<QGroupBox *, int> rightMargin;
    for (QWidget *w : std::as_const(children)) {
        auto *box = qobject_cast<QGroupBox *>(w);
        if (!box)
            continue;
        int innerRight = 0;
        for (QWidget *inside : std::as_const(children)) {
            if (inside != w && box->geometry().contains(inside->geometry())) {
                framed[box].append(inside);
                innerRight = std::max(innerRight, inside->geometry().right());
            }
        }
        rightMargin[box] = std::max(6, box->geometry().right() - innerRight);
    }
    // A text's own extent counts, not its box: designed boxes overlap where their texts did not.
    const std::function<void(QWidget *)> clear = [&](QWidget *w) {
        const int needed = neededWidth(w);
        // Right-aligned text ends at its box's right edge, however short it is.
        const auto *label = qobject_cast<QLabel *>(w);
        const bool rightAligned = label && (label->alignment() & Qt::AlignRight);
        const int edge = (needed > 0 && !rightAligned ? w->x() + needed : w->geometry().right() + 1) + 4;
        for (QWidget *other : std::as_const(children)) {
            if (other == w || other->x() <= w->x() || !sameLine(other->geometry(), w->geometry()) || other->x() >= edge
                || framed.value(qobject_cast<QGroupBox *>(w)).contains(other))
                continue;
            other->move(edge, other->y());
            clear(other);
        }
    };
    for (QWidget *w : std::as_const(children)) {
        const int needed = neededWidth(w);
        if (needed == 0)
            continue;
        if (needed > w->width())
            w->resize(needed, w->height());
        clear(w);
    }
    for (auto it = framed.cbegin(); it != framed.cend(); ++it) {
        int right = it.key()->geometry().right();
        for (QWidget *inside : it.value())
            right = std::max(right, inside->geometry().right() + rightMargin.value(it.key()));
        it.key()->resize(right - it.key()->x() + 1, it.key()->height());
        clear(it.key());
    }
    // A column of controls that was pushed along stays a column.
    for (QWidget *w : std::as_const(children)) {
        int column = w->x();
        for (QWidget *other : std::as_const(children))
            if (designedX.value(other) == designedX.value(w))
                column = std::max(column, other->x());
        if (column != w->x()) {
            w->move(column, w->y());
            clear(w);
        }
    }

    int left = window->width();
    int right = 0;
    for (QWidget *w : std::as_const(children)) {
        if (qobject_cast<QFrame *>(w) && static_cast<QFrame *>(w)->frameShape() == QFrame::HLine)
            continue; // rules run edge to edge and follow the window
        left = std::min(left, w->x());
        right = std::max(right, w->geometry().right() + 1);
    }
    const auto [width, shift] = widthToFit(window, left, right);
    if (width == window->width())
        return;
    for (QWidget *w : std::as_const(children)) {
        if (qobject_cast<QFrame *>(w) && static_cast<QFrame *>(w)->frameShape() == QFrame::HLine)
            w->setGeometry(0, w->y(), width, w->height());
        else
            w->move(w->x() + shift, w->y());
    }
    window->setFixedSize(width, window->height());
}

void setupFixed(QDialog *dialog, const QString &caption, int widthTwips, int heightTwips)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The designed size, widened where the desktop's font would cut the title.
    dialog->setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
}

void labelFor(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name);
}

QComboBox *editableCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Entries compare exactly: "IMG8.GIF" must not become a remembered "img8.gif".
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::rect(left, top, width, height));
}

QLabel *boldLabel(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    bold(l);
    place(l, left, top, width, height);
    return l;
}

QCheckBox *boldCheck(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *c = new QCheckBox(text, parent);
    bold(c);
    place(c, left, top, width, qMax(height, 240));
    return c;
}

QPushButton *button(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *b = new QPushButton(text, parent);
    place(b, left, top, width, height);
    return b;
}

namespace {

// The rule places the dialog's outer window.  Until the dialog is first shown
// its own border is unknown, so the main frame's border stands in for it (the
// same window manager draws both); a dialog already on screen knows its own.
void place(QWidget *dialog, QWidget *frame)
{
    const QPoint outer = centerOverFrame(frame->frameGeometry(), dialog->size());
    if (dialog->isVisible() && dialog->frameGeometry() != dialog->geometry()) {
        dialog->move(outer);
        return;
    }
    const QPoint border = frame->geometry().topLeft() - frame->frameGeometry().topLeft();
    dialog->setGeometry(QRect(outer + border, dialog->size()));
}

// Places the dialog again when it is shown, and when its size settles before
// it is first painted (layouts finish their work as it shows).
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget *dialog, QWidget *frame) : QObject(dialog), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_frame)
            return false;
        if (event->type() == QEvent::Show) {
            m_painted = false;
            place(static_cast<QWidget *>(watched), m_frame);
        } else if (event->type() == QEvent::Resize && !m_painted && static_cast<QWidget *>(watched)->isVisible()) {
            place(static_cast<QWidget *>(watched), m_frame);
        } else if (event->type() == QEvent::Paint) {
            m_painted = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_frame;
    bool m_painted = false;
};

} // namespace

void placeOverFrame(QWidget *dialog, QWidget *frame)
{
    if (!frame)
        return;
    place(dialog, frame);
    // Once per dialog, however often it is placed.
    if (!dialog->property("placedOnShow").toBool()) {
        dialog->setProperty("placedOnShow", true);
        dialog->installEventFilter(new PlaceOnShow(dialog, frame));
    }
}

void centerOverFrame(QDialog *dialog, QWidget *frame)
{
    growToFit(dialog);
    WindowButtons::removeMinimizeMaximize(dialog);
    if (!frame)
        frame = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    placeOverFrame(dialog, frame);
}

} // namespace DialogSupport

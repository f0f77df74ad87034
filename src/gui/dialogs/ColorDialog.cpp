/*
 * Mixes a colour from three scroll bars and hands back its code joined to the front of the
 * caller's selection. The bars hold the colour; barChanged derives the code field and the swatch
 * from them, so loading a stored colour or calling setCode only has to move the bars. insertCode
 * builds the result from the code field, saves the three channels and accepts, after which ask
 * returns that result. Cancelling returns nothing and leaves the stored colour as it was.
 */
#include "gui/dialogs/ColorDialog.h"

#include "core/Version.h"
#include "core/dialogs/ColorCode.h"
#include "core/settings/SettingsStore.h"
#include "gui/dialogs/DialogSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace DialogSupport;

namespace {

// The label boxes end at 2220 twips (1680 + 540 for red, 1575 + 645 for green), just past the
// bars' left edge at 2205. growToFit counts right-aligned text as reaching the edge of its box, so
// it moves the bars clear when centerOverFrame runs.
QLabel *channelLabel(QWidget *parent, const QString &text, const QColor &color, int left, int top, int width)
{
    QLabel *l = boldLabel(parent, text, left, top, width, 225);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

ColorDialog::ColorDialog(const QString &selection, QWidget *frame) : QDialog(frame), m_selection(selection)
{
    setObjectName(QStringLiteral("frmColor"));
    setupFixed(this, Product::Name + QStringLiteral(" Color Codes."), 4410, 1860);
    m_swatch = new QWidget(this);
    m_swatch->setObjectName(QStringLiteral("picColor"));
    m_swatch->setAutoFillBackground(true);
    place(m_swatch, 105, 105, 1485, 1170);
    channelLabel(this, QStringLiteral("Red:"), Qt::red, 1680, 105, 540);
    m_red = bar(QStringLiteral("hsbRed"), 105);
    channelLabel(this, QStringLiteral("Green:"), QColor(0, 255, 0), 1575, 525, 645);
    m_green = bar(QStringLiteral("hsbGreen"), 525);
    channelLabel(this, QStringLiteral("Blue:"), Qt::blue, 1680, 945, 540);
    m_blue = bar(QStringLiteral("hsbBlue"), 945);
    boldLabel(this, QStringLiteral("Code:"), 0, 1470, 645, 225)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Set by hand to match bars at 0, as is the black swatch below: a scroll bar emits
    // valueChanged only when its value really changes, so a stored black would never reach
    // barChanged.
    m_code = new QLineEdit(QStringLiteral("#000000"), this);
    m_code->setObjectName(QStringLiteral("txtcode"));
    m_code->setReadOnly(true);
    QFont bold = m_code->font();
    bold.setBold(true);
    m_code->setFont(bold);
    place(m_code, 630, 1470, 960, 330);
    m_insert = button(this, QStringLiteral("&Insert"), 1890, 1470, 1170, 330);
    m_insert->setObjectName(QStringLiteral("cmdInsert"));
    m_cancel = button(this, QStringLiteral("&Cancel"), 3150, 1470, 1170, 330);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setDefault(true);
    connect(m_insert, &QPushButton::clicked, this, &ColorDialog::insertCode);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    QPalette p = m_swatch->palette();
    p.setColor(QPalette::Window, Qt::black);
    m_swatch->setPalette(p);

    // Load
    centerOverFrame(this, frame);
    // Comes after the bars, field and swatch exist, because a setValue that changes one bar runs
    // barChanged, which reads all three. With nothing stored the dialog stays black.
    if (const auto stored = ColorCode::load(SettingsStore::instance())) {
        m_red->setValue(stored->red);
        m_green->setValue(stored->green);
        m_blue->setValue(stored->blue);
    }
}

QScrollBar *ColorDialog::bar(const QString &name, int top)
{
    auto *b = new QScrollBar(Qt::Horizontal, this);
    b->setObjectName(name);
    b->setRange(0, 255);
    b->setSingleStep(1);
    b->setPageStep(10);
    // Reachable by Tab, so the arrows (1) and Page Up/Down (10) mix colours without a mouse.
    b->setFocusPolicy(Qt::StrongFocus);
    // Follows the end of a drag, not every step of it.
    b->setTracking(false);
    place(b, 2205, top, 2115, 330);
    connect(b, &QScrollBar::valueChanged, this, &ColorDialog::barChanged);
    b->installEventFilter(this);
    return b;
}

bool ColorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A horizontal scroll bar ignores Left and Right in Qt; a mixer bar steps by 1 with them.
    auto *bar = qobject_cast<QScrollBar *>(watched);
    if (bar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Turning tracking off holds back only drags, so this step updates the code at once.
            // Returning true keeps the bar from handling the same key again.
            bar->triggerAction(key == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                    : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ColorDialog::barChanged()
{
    m_code->setText(ColorCode::formatColorCode(m_red->value(), m_green->value(), m_blue->value()));
    QPalette p = m_swatch->palette();
    p.setColor(QPalette::Window, QColor(m_red->value(), m_green->value(), m_blue->value()));
    m_swatch->setPalette(p);
}

void ColorDialog::insertCode()
{
    // Must be filled before accept, since ask reads it once exec returns. With the bars untouched
    // at 0 and "abc" selected, it becomes "#000000abc".
    m_markup = m_code->text() + m_selection;
    ColorCode::store(SettingsStore::instance(), {m_red->value(), m_green->value(), m_blue->value()});
    accept();
}

std::optional<QString> ColorDialog::ask()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_markup;
}

void ColorDialog::setCode(const QString &code)
{
    // Drops the first character, taken to be the '#', then doubles the digits of a short code:
    // "#1A3" becomes "11AA33", which sets the bars to 17, 170 and 51.
    QString hex = code.mid(1);
    if (hex.size() == 3)
        hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
    // The length is tested after the doubling, so "#12345" is refused although it parses as a
    // number. A refused code leaves the bars as they were.
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok || hex.size() != 6)
        return;
    m_red->setValue(int((rgb >> 16) & 0xFF));
    m_green->setValue(int((rgb >> 8) & 0xFF));
    m_blue->setValue(int(rgb & 0xFF));
}

QString ColorDialog::code() const
{
    return m_code->text();
}

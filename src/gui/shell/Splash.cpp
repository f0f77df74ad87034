#include "gui/shell/Splash.h"

#include "core/Version.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Twips.h"
#include "gui/platform/WindowButtons.h"
#include "gui/shell/MainFrame.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// Assistive technology reads the welcome text from the window itself, since
// the window paints it rather than holding labels.
class SplashAccessible : public QAccessibleWidget
{
public:
    explicit SplashAccessible(Splash *splash) : QAccessibleWidget(splash, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        QStringList lines;
        for (const Splash::Text &line : static_cast<Splash *>(widget())->texts())
            lines << line.text;
        return lines.join(QLatin1Char('\n'));
    }
};

QAccessibleInterface *splashAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Splash"))
        if (auto *splash = qobject_cast<Splash *>(object))
            return new SplashAccessible(splash);
    return nullptr;
}

Splash::Text text(const QString &line, double points, const QRect &twips, const QColor &colour = Qt::black)
{
    Splash::Text t{line, QFont(), colour, Twips::rect(twips.x(), twips.y(), twips.width(), twips.height())};
    t.font.setPointSizeF(points);
    t.font.setBold(true);
    return t;
}

} // namespace

// The splash paints its picture and text itself.  A window with child
// widgets tells assistive technology about each child before the window is
// mapped, and the first such word connects to the accessibility bus, which
// can take longer than everything else before the first window; a window
// without children is mapped first and connects afterwards.
Splash::Splash(int showFrameMs, int closeMs, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    static const bool accessibleInstalled = (QAccessible::installFactory(splashAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(Product::Name + QStringLiteral(" Welcome."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFixedSize(Twips::toPixels(3705), Twips::toPixels(1545));

    m_image = Twips::rect(105, 105, 960, 960);
    // Loading the SVG engine and drawing the picture takes as long as the
    // rest of the window: it is done on another core while the window is made.
    const QSize pixels = m_image.size() * devicePixelRatioF();
    m_picture = std::async(std::launch::async, [pixels] {
        QImageReader reader(QStringLiteral(":/icons/html-quendle.svg"));
        reader.setScaledSize(pixels);
        return reader.read();
    });
    m_texts = {text(Product::Name, 18, QRect(1155, 105, 2640, 540)),
               text(Product::VersionText, 8.25, QRect(1575, 525, 1590, 225)),
               text(QStringLiteral("Author:"), 8.25, QRect(1260, 840, 750, 225), Qt::blue),
               text(QStringLiteral("The Quendle Team"), 8.25, QRect(1890, 840, 1380, 225))};
    m_rule = Twips::rect(0, 1155, 3675, 30);
    fitTexts();
    WindowButtons::removeMinimizeMaximize(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(placement(screen->size(), frameGeometry().size()));

    m_showFrameTimer.setInterval(showFrameMs);
    m_closeTimer.setInterval(closeMs);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setTimerType(Qt::PreciseTimer);
    m_showFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_showFrameTimer, &QTimer::timeout, this, &Splash::showFrame);
    connect(&m_closeTimer, &QTimer::timeout, this, &Splash::closeByTimer);
    m_showFrameTimer.start();
    m_closeTimer.start();
}

QPoint Splash::placement(const QSize &screen, const QSize &window)
{
    return QPoint(screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() * 3 / 4);
}

Splash::~Splash()
{
    delete m_prepared.data(); // built but never shown
}

void Splash::fitTexts()
{
    // Each text gets the room its font needs; "Author:" pushes its name along.
    for (Text &t : m_texts)
        t.box.setWidth(std::max(t.box.width(), QFontMetrics(t.font).horizontalAdvance(t.text) + 2));
    Text &author = m_texts[2];
    Text &name = m_texts[3];
    const int edge = author.box.x() + author.box.width() + 4;
    if (name.box.x() < edge)
        name.box.moveLeft(edge);
    int left = m_image.x();
    int right = m_image.right() + 1;
    for (const Text &t : std::as_const(m_texts)) {
        left = std::min(left, t.box.x());
        right = std::max(right, t.box.right() + 1);
    }
    const auto [wanted, shift] = DialogSupport::widthToFit(this, left, right);
    if (wanted == width())
        return;
    m_image.translate(shift, 0);
    for (Text &t : m_texts)
        t.box.translate(shift, 0);
    m_rule.setWidth(wanted);
    setFixedSize(wanted, height());
}

void Splash::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (m_picture.valid())
        m_pictureImage = m_picture.get();
    painter.drawImage(m_image, m_pictureImage);
    for (const Text &t : std::as_const(m_texts)) {
        painter.setFont(t.font);
        painter.setPen(t.colour);
        painter.drawText(t.box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t.text);
    }
    QStyleOptionFrame rule;
    rule.initFrom(this);
    rule.rect = m_rule;
    rule.frameShape = QFrame::HLine;
    rule.state |= QStyle::State_Sunken;
    rule.lineWidth = 1;
    rule.midLineWidth = 0;
    style()->drawControl(QStyle::CE_ShapedFrame, &rule, &painter, this);
    // The wait before the frame shows is time the program has: once the
    // splash is on screen, build the frame and read the files named on the
    // command line, so showing the frame only shows them.
    if (!m_preparing && m_showFramePending) {
        m_preparing = true;
        QTimer::singleShot(0, this, &Splash::prepareFrame);
    }
}

void Splash::prepareFrame()
{
    if (m_prepared || !m_showFramePending)
        return;
    m_prepared = new MainFrame;
    m_prepared->setStartupFiles(m_startupFiles);
    if (!m_places.isEmpty() || !m_input.isNull())
        m_prepared->setStartupPlaces(m_places, m_input);
    m_prepared->preloadStartupFiles();
}

void Splash::showFrame()
{
    if (!m_showFramePending)
        return;
    m_showFramePending = false;
    m_showFrameTimer.stop(); // later ticks would do nothing
    m_frame = m_prepared ? m_prepared.data() : new MainFrame;
    m_prepared = nullptr;
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_frame, &QObject::destroyed, this, [this] {
        if (m_closingByTimer)
            Q_EMIT allWindowsClosed();
    });
    m_frame->setStartupFiles(m_startupFiles);
    if (!m_places.isEmpty() || !m_input.isNull())
        m_frame->setStartupPlaces(m_places, m_input);
    m_frame->showMaximized();
    raise();
    activateWindow();
    Q_EMIT frameShown(m_frame);
}

void Splash::closeByTimer()
{
    m_closingByTimer = true;
    close();
}

void Splash::closeEvent(QCloseEvent *event)
{
    // No close control: only the timer closes the welcome window.
    if (!m_closingByTimer) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_frame) {
        // The frame was closed within the first seconds: the run ends with the splash.
        Q_EMIT allWindowsClosed();
        return;
    }
    // The keyboard goes back to the frame, where the user may already have placed it (the folder panel).
    if (m_frame->isVisible())
        m_frame->documents().giveKeyboard();
}

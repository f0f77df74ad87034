#include "gui/shell/Splash.h"

#include "core/Version.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Twips.h"
#include "gui/platform/WindowButtons.h"
#include "gui/shell/MainFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QSvgWidget>

namespace {

QLabel *label(QWidget *parent, const QString &text, double points, const QRect &twips)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(true);
    const QRect r = Twips::rect(twips.x(), twips.y(), twips.width(), twips.height());
    l->setFont(f);
    l->setGeometry(r);
    return l;
}

} // namespace

Splash::Splash(int showFrameMs, int closeMs, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(Product::Name + QStringLiteral(" Welcome."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFixedSize(Twips::toPixels(3705), Twips::toPixels(1545));

    auto *image = new QSvgWidget(QStringLiteral(":/icons/html-quendle.svg"), this);
    image->setGeometry(Twips::rect(105, 105, 960, 960));
    label(this, Product::Name, 18, QRect(1155, 105, 2640, 540));
    label(this, Product::VersionText, 8.25, QRect(1575, 525, 1590, 225));
    QLabel *author = label(this, QStringLiteral("Author:"), 8.25, QRect(1260, 840, 750, 225));
    QPalette blue = author->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    author->setPalette(blue);
    label(this, QStringLiteral("The Quendle Team"), 8.25, QRect(1890, 840, 1380, 225))
        ->setObjectName(QStringLiteral("Label2"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(Twips::rect(0, 1155, 3675, 30));
    DialogSupport::growToFit(this);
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

void Splash::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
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
    if (m_frame->isVisible()) {
        if (DocumentWindow *doc = m_frame->documents().activeDocument()) {
            m_frame->activateWindow();
            doc->editor()->setFocus();
        }
    }
}

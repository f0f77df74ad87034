/*
 * Builds a tip box, an about box and a help window. The first two are laid out by fixed
 * coordinates through the helpers below, so a change of size has to be carried through by hand, as
 * the tip box does once when it is built. Tips go from the generator's number through showTip into
 * the read-only box. The help window instead lets a layout stretch its browser, and fills it with
 * a built-in page or with a file, whose path locateHelpFile can supply.
 */
#include "gui/help/HelpDialogs.h"

#include "core/Version.h"
#include "gui/dialogs/DialogSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

using namespace DialogSupport;

namespace {

QLabel *label(QWidget *parent, const QString &text, double points, bool bold, int l, int t, int w, int h)
{
    auto *lab = new QLabel(text, parent);
    QFont f = lab->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    lab->setFont(f);
    place(lab, l, t, w, h);
    return lab;
}

QLabel *blueLabel(QWidget *parent, const QString &text, int l, int t, int w, int h)
{
    QLabel *lab = label(parent, text, 8.25, true, l, t, w, h);
    QPalette p = lab->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    lab->setPalette(p);
    return lab;
}

// The product's picture, drawn by the icon engine, which is loaded when first needed.
QLabel *picture(QWidget *parent, int l, int t, int w, int h)
{
    auto *image = new QLabel(parent);
    place(image, l, t, w, h);
    // The label must have its size before this, as the image is rendered to it; the pixel ratio
    // keeps it sharp on scaled screens.
    image->setPixmap(
        QIcon(QStringLiteral(":/icons/html-quendle.svg")).pixmap(image->size(), parent->devicePixelRatioF()));
    return image;
}

// Used both for measuring and for showing a tip, so the two see the same line breaks; a lone CR
// stays.
QString crlfToLf(QString s)
{
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Keeps a reference to the generator, which must outlive the dialog. The box is grown after the
// buttons exist, since they move with it, and before centring, which needs the final size.
TipsDialog::TipsDialog(Tips::Generator &generator, QWidget *frame) : QDialog(frame), m_generator(generator)
{
    setObjectName(QStringLiteral("frmTips"));
    setupFixed(this, QStringLiteral("HtmlQuendle! Tips."), 3990, 2220);
    picture(this, 315, 210, 480, 480);
    label(this, Product::Name, 18, true, 1155, 105, 2535, 435);
    m_number = label(this, QStringLiteral("Tip #:"), 8.25, true, 1155, 525, 1170, 225);
    m_number->setObjectName(QStringLiteral("lblTips"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtTips"));
    m_text->setReadOnly(true);
    place(m_text, 105, 840, 3795, 855);
    m_next = button(this, QStringLiteral("&Next Tip"), 1260, 1785, 1275, 330);
    m_next->setObjectName(QStringLiteral("cmdNext"));
    m_next->setDefault(true);
    m_close = button(this, QStringLiteral("&Close"), 2625, 1785, 1275, 330);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_next, &QPushButton::clicked, this, &TipsDialog::showRandomTip);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    growTipBoxForTheLongestTip();
    centerOverFrame(this, frame);
    showRandomTip();
}

void TipsDialog::growTipBoxForTheLongestTip()
{
    // The designed box holds four lines of a narrow face; every tip must show whole, without scrolling.
    const QFontMetrics metrics(m_text->font());
    const int margin = int(m_text->document()->documentMargin());
    const int frame = m_text->frameWidth();
    const int textWidth = m_text->width() - 2 * frame - 2 * margin;
    int needed = 0;
    for (int n = 1; n <= Tips::Count; ++n) {
        // Each tip is wrapped at the width left inside frame and margins; the 10000 only leaves
        // room downwards.
        const QRect r = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::AlignHCenter | Qt::TextWordWrap,
                                             crlfToLf(Tips::tipText(n)));
        // Half a line is added as slack. With a frame of 1, a margin of 4 and a line spacing of
        // 16, a text 80 high needs 80 + 2 + 8 + 8 = 98.
        needed = std::max(needed, r.height() + 2 * frame + 2 * margin + metrics.lineSpacing() / 2);
    }
    // For a box 57 high and 98 needed this is 41: the buttons move down and the dialog grows by as
    // much as the box, so the gaps stay. A box already high enough is left alone.
    const int grow = needed - m_text->height();
    if (grow <= 0)
        return;
    m_text->resize(m_text->width(), needed);
    for (QWidget *w : {static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_close)})
        w->move(w->x(), w->y() + grow);
    setFixedSize(width(), height() + grow);
}

void TipsDialog::showRandomTip()
{
    showTip(m_generator.nextTipNumber());
}

void TipsDialog::showTip(int n)
{
    m_text->setPlainText(crlfToLf(Tips::tipText(n)));
    // Centred lines, as the tip box was designed.
    QTextOption option = m_text->document()->defaultTextOption();
    // The document's current option is changed, not replaced, so its other settings, such as
    // wrapping, are kept.
    option.setAlignment(Qt::AlignHCenter);
    m_text->document()->setDefaultTextOption(option);
    m_number->setText(QStringLiteral("Tip # ") + QString::number(n));
}

AboutDialog::AboutDialog(QWidget *frame) : QDialog(frame)
{
    setObjectName(QStringLiteral("frmAbout"));
    setupFixed(this, QStringLiteral("Html Quendle! About."), 4485, 2625);
    picture(this, 105, 105, 960, 960);
    label(this, Product::Name, 18, true, 1260, 105, 2745, 435)->setAlignment(Qt::AlignCenter);
    label(this, Product::VersionText + QLatin1Char('.'), 8.25, true, 1260, 525, 2745, 225)
        ->setAlignment(Qt::AlignCenter);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 105, 1140, 4305, 30);
    blueLabel(this, QStringLiteral("Author:"), 105, 1260, 855, 225);
    // The values start at 975, just right of the blue captions, which end at 105 + 855 = 960.
    label(this, ProductInfo::Author, 8.25, true, 735 + 240, 1260, 2115, 225);
    blueLabel(this, QStringLiteral("E-mail:"), 105, 1575, 855, 225);
    label(this, ProductInfo::Email, 8.25, true, 735 + 240, 1575, 3165, 225);
    blueLabel(this, QStringLiteral("WWW:"), 105, 1890, 855, 225);
    label(this, ProductInfo::Homepage, 8.25, true, 735 + 240, 1890, 3450, 225);
    m_ok = button(this, QStringLiteral("Ok"), 1470, 2205, 1275, 330);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    centerOverFrame(this, frame);
}

HelpViewer::HelpViewer(QWidget *parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpViewer"));
    // Closing deletes the viewer, so it must be created with new, and a pointer to it must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(720, 560);
}

void HelpViewer::showHelp(const QString &helpFile, Topic topic)
{
    // This page is built in and needs no file, so helpFile is ignored here.
    if (topic == Topic::HelpOnHelp) {
        setWindowTitle(QStringLiteral("How To Use Help"));
        m_browser->setHtml(QStringLiteral(
            "<h2>How to use help</h2>"
            "<p>The help window shows the help file of HTML Quendle! as a page of text with links.</p>"
            "<ul><li>Click a link (or move to it with Tab and press Enter) to go to that topic.</li>"
            "<li>Alt+Left goes back to the topic you came from, Alt+Right forward again.</li>"
            "<li>Scroll with the mouse wheel, the arrow keys, Page Up and Page Down.</li>"
            "<li>Ctrl+F finds nothing here: select text and copy it with Ctrl+C to keep it.</li>"
            "<li>Close the window with Esc or its close button; F1 opens the contents again.</li></ul>"));
        return;
    }
    setWindowTitle(Product::Name + QStringLiteral(" Help"));
    QFile f(helpFile);
    if (!f.open(QIODevice::ReadOnly)) {
        // The path is escaped so that characters such as & and < in it show as text.
        m_browser->setHtml(QStringLiteral("<h2>Help is not available</h2><p>The help file [%1] could not be found.</p>")
                               .arg(helpFile.toHtmlEscaped()));
        return;
    }
    // setHtml gets text without a location, so relative names in the page are looked up in the
    // help file's folder.
    m_browser->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(f.readAll()));
}

// Tries the given path, then a share folder beside the executable's own folder, then the
// application data locations. For an executable in /opt/app/bin the second is
// /opt/app/share/html-quendle. If none has the file, the given path comes back, so showHelp can
// name it in its message.
QString HelpViewer::locateHelpFile(const QString &besideExecutable)
{
    if (QFileInfo::exists(besideExecutable))
        return besideExecutable;
    const QString name = QFileInfo(besideExecutable).fileName();
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/html-quendle/") + name);
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    const QString found = QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
    return found.isEmpty() ? besideExecutable : found;
}

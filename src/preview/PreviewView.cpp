#include <QDesktopServices>
#include <QPointF>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Links the page opens go to the desktop's browser: the pane only ever shows
// the document.
class PreviewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked && isMainFrame) {
            QDesktopServices::openUrl(url);
            return false;
        }
        return true;
    }

    // A link that asks for a new window: its address goes to the browser.
    QWebEnginePage *createWindow(WebWindowType) override { return new ExternalPage(this); }

private:
    class ExternalPage : public QWebEnginePage
    {
    public:
        using QWebEnginePage::QWebEnginePage;

    protected:
        bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
        {
            QDesktopServices::openUrl(url);
            deleteLater();
            return false;
        }
    };
};

class PreviewView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent) : QWebEngineView(parent)
    {
        setPage(new PreviewPage(this));
        connect(this, &QWebEngineView::loadFinished, this, [this] {
            // Back where the reader was before the refresh.
            page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()));
        });
    }

    Q_INVOKABLE void showPage(const QUrl &url)
    {
        if (m_shown)
            m_scroll = page()->scrollPosition();
        m_shown = true;
        if (url == this->url())
            reload();
        else
            load(url);
    }

private:
    QPointF m_scroll;
    bool m_shown = false;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget *quendle_preview_create(QWidget *parent)
{
    return new PreviewView(parent);
}

#include "PreviewView.moc"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointF>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <functional>
#include <utility>

namespace {

// What the pane runs beside the page, in a world of its own: the page's
// scripts see none of its names.  It pairs the elements written in the source
// (their names, in order) with the page's, outlines one above the page in a
// closed shadow root, and tells which written element a click landed on.
const char kFollowScript[] = R"JS(
(function () {
  if (window.__quendle) return;
  const q = window.__quendle = { map: [], index: new WeakMap(), current: null, box: null, following: false };
  // Pairs the written names with the elements under root, from the first one on.
  const pair = function (root, names) {
    const out = new Array(names.length).fill(null);
    const all = root.getElementsByTagName('*');
    let j = 0;
    for (let i = 0; i < names.length && j < all.length; i++) {
      // The next element of that name, a few places on at most: what the
      // browser or a script put between is passed over.
      for (let k = j; k < all.length && k < j + 64; k++) {
        if (all[k].localName.toLowerCase() === names[i]) {
          out[i] = all[k];
          j = k + 1;
          break;
        }
      }
    }
    return out;
  };
  const indexAll = function () {
    q.index = new WeakMap();
    q.map.forEach((el, i) => { if (el && !q.index.has(el)) q.index.set(el, i); });
  };
  q.align = function (names) {
    q.map = pair(document, names);
    indexAll();
  };
  const runs = function (s) {
    const t = (s.getAttribute('type') || '').trim().toLowerCase();
    return !t || t === 'module' || t.indexOf('javascript') >= 0 || t.indexOf('ecmascript') >= 0;
  };
  // The index-th written element gets its content anew; false when only a fresh load can show it.
  q.patch = function (i, name, removed, content, names) {
    const el = q.map[i];
    if (!el || !el.isConnected || el.localName.toLowerCase() !== name) return false;
    // Where scripts run they may have made or moved what is inside: only plain text is put back.
    if (Array.prototype.some.call(document.scripts, runs)
        && (el.children.length || removed || names.length || content.indexOf('<') >= 0)) return false;
    el.innerHTML = content;
    const inner = pair(el, names);
    q.map = q.map.slice(0, i + 1).concat(inner, q.map.slice(i + 1 + removed));
    indexAll();
    return true;
  };
  // Style sheets whose text changed are fetched again, with no load of the page.
  q.restyle = function (sheets) {
    let all = true;
    for (const [was, now] of sheets) {
      let found = false;
      for (const l of document.querySelectorAll('link')) {
        const href = l.href.split('?')[0];
        if (href === was || href === now) {
          l.href = now + '?' + (q.stamp = (q.stamp || 0) + 1);
          found = true;
        }
      }
      all = all && found;
    }
    return all;
  };
  q.place = function () {
    if (!q.box) return;
    const el = q.current;
    if (!el || !el.isConnected) { q.box.style.display = 'none'; return; }
    const r = el.getBoundingClientRect();
    const s = q.box.style;
    s.display = 'block';
    s.left = (r.left - 2) + 'px';
    s.top = (r.top - 2) + 'px';
    s.width = (r.width + 4) + 'px';
    s.height = (r.height + 4) + 'px';
  };
  q.outline = function (i, scroll) {
    q.current = i >= 0 && i < q.map.length ? q.map[i] : null;
    // Nothing is added to the page until there is something to outline.
    if (!q.current && !q.box) return;
    if (!q.box) {
      const host = document.createElement('quendle-outline');
      host.style.cssText = 'all: initial !important; position: fixed !important; left: 0 !important; '
        + 'top: 0 !important; width: 0 !important; height: 0 !important; z-index: 2147483647 !important; '
        + 'pointer-events: none !important;';
      const root = host.attachShadow({ mode: 'closed' });
      q.box = document.createElement('div');
      q.box.style.cssText = 'position: fixed; box-sizing: border-box; border: 2px solid #1a73e8; '
        + 'border-radius: 2px; pointer-events: none; display: none;';
      root.appendChild(q.box);
      document.documentElement.appendChild(host);
    }
    if (q.current && scroll) {
      const r = q.current.getBoundingClientRect();
      if (r.bottom < 0 || r.top > innerHeight || r.right < 0 || r.left > innerWidth)
        q.current.scrollIntoView({ block: 'center', inline: 'nearest' });
    }
    q.place();
  };
  addEventListener('scroll', () => q.place(), true);
  addEventListener('resize', () => q.place());
  document.addEventListener('click', (e) => {
    if (!q.following || e.button !== 0 || e.ctrlKey || e.metaKey) return;
    let el = e.target;
    while (el && !q.index.has(el)) el = el.parentElement;
    if (!el) return;
    // A link clicked leads to its source, not away; Ctrl+click still follows it.
    if (e.target.closest && e.target.closest('a[href], area[href]')) e.preventDefault();
    console.log('quendle-click:' + q.index.get(el));
  }, true);
})();
)JS";

// Links the page opens go to the desktop's browser: the pane only ever shows
// the document.
class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QObject *parent, const std::function<void(int)> &clicked, const std::function<void()> &reloadWanted)
        : QWebEnginePage(parent), m_clicked(clicked), m_reloadWanted(reloadWanted)
    {
    }
    // The next reload is the pane's own.
    void expectReload() { m_expectReload = true; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // The page on disk may be behind what is shown: the pane writes it anew and loads that.
        if (type == NavigationTypeReload && isMainFrame) {
            if (std::exchange(m_expectReload, false))
                return true;
            m_reloadWanted();
            return false;
        }
        if (type == NavigationTypeLinkClicked && isMainFrame) {
            QDesktopServices::openUrl(url);
            return false;
        }
        return true;
    }

    // A link that asks for a new window: its address goes to the browser.
    QWebEnginePage *createWindow(WebWindowType) override { return new ExternalPage(this); }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        static const QString prefix = QStringLiteral("quendle-click:");
        if (message.startsWith(prefix)) {
            bool ok = false;
            const int index = message.mid(prefix.size()).toInt(&ok);
            if (ok)
                m_clicked(index);
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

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
    std::function<void(int)> m_clicked;
    std::function<void()> m_reloadWanted;
    bool m_expectReload = false;
};

class PreviewView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent) : QWebEngineView(parent)
    {
        m_page = new PreviewPage(
            this,
            [this](int index) {
                if (m_following)
                    Q_EMIT elementClicked(index);
            },
            [this] { Q_EMIT reloadWanted(); });
        setPage(m_page);
        QWebEngineScript follow;
        follow.setName(QStringLiteral("quendle-follow"));
        follow.setSourceCode(QString::fromUtf8(kFollowScript));
        follow.setInjectionPoint(QWebEngineScript::DocumentReady);
        follow.setWorldId(QWebEngineScript::ApplicationWorld);
        follow.setRunsOnSubFrames(false);
        page()->scripts().insert(follow);
        connect(this, &QWebEngineView::loadFinished, this, [this] {
            // Back where the reader was before the refresh.
            page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()));
            m_loaded = true;
            sendFollowing();
        });
    }

    Q_INVOKABLE void showPage(const QUrl &url)
    {
        if (m_shown)
            m_scroll = page()->scrollPosition();
        m_shown = true;
        m_loaded = false;
        m_aligned = false; // a new page: its elements are paired anew
        if (url == this->url()) {
            m_page->expectReload();
            reload();
        } else {
            load(url);
        }
    }

    // The written elements' names for the page being shown, and the one to outline once it is there.
    Q_INVOKABLE void setElements(const QStringList &names, int outlined)
    {
        m_names = names;
        m_outlined = outlined;
        m_aligned = false;
        if (m_loaded)
            sendFollowing();
    }

    Q_INVOKABLE void setFollowing(bool on)
    {
        m_following = on;
        if (m_loaded)
            sendFollowing();
    }

    // The index-th written element gets content as written, holding those
    // elements now where it held removed before; the one to outline is then
    // outlined.  Refused (patchRefused) when only a fresh load shows it.
    Q_INVOKABLE void patch(int index, const QString &name, int removed, const QString &content,
                           const QStringList &names, int outlined)
    {
        m_outlined = outlined;
        if (!m_loaded || !m_aligned) {
            Q_EMIT patchRefused();
            return;
        }
        // In one pass: a "%5" the page's text holds is no place for the next value.
        const QString code =
            QStringLiteral("__quendle.patch(%1, %2, %3, %4, %5) && (__quendle.outline(%6, false), true)")
                .arg(QString::number(index), json(QJsonValue(name)), QString::number(removed),
                     json(QJsonValue(content)), json(QJsonArray::fromStringList(names)),
                     QString::number(m_following ? outlined : -1));
        page()->runJavaScript(code, QWebEngineScript::ApplicationWorld, [this](const QVariant &done) {
            if (!done.toBool())
                Q_EMIT patchRefused();
        });
    }

    // Each style sheet linked at one of a pair of addresses is fetched again from the second.
    Q_INVOKABLE void restyle(const QStringList &pairs)
    {
        if (!m_loaded) {
            Q_EMIT patchRefused();
            return;
        }
        QJsonArray sheets;
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            sheets.append(QJsonArray{pairs[i], pairs[i + 1]});
        page()->runJavaScript(QStringLiteral("__quendle.restyle(%1)").arg(json(sheets)),
                              QWebEngineScript::ApplicationWorld, [this](const QVariant &done) {
                                  if (!done.toBool())
                                      Q_EMIT patchRefused();
                              });
    }

    // Outlines the index-th written element (none for -1), brought into view when it is outside.
    Q_INVOKABLE void outline(int index)
    {
        m_outlined = index;
        if (m_loaded && m_aligned)
            run(QStringLiteral("__quendle.outline(%1, true);").arg(m_following ? index : -1));
    }

Q_SIGNALS:
    void elementClicked(int index);
    void patchRefused();
    void reloadWanted();

private:
    void run(const QString &code) { page()->runJavaScript(code, QWebEngineScript::ApplicationWorld); }

    static QString json(const QJsonValue &value)
    {
        // Inside an array, as a document must be; the brackets are then taken off.
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(text.mid(1, text.size() - 2));
    }

    void sendFollowing()
    {
        QString code = QStringLiteral("if (window.__quendle) { __quendle.following = %1; ")
                           .arg(m_following ? QStringLiteral("true") : QStringLiteral("false"));
        // Paired whether following or not: edits are shown by the pairs too.
        if (!m_aligned) {
            code += QStringLiteral("__quendle.align(%1); ").arg(json(QJsonArray::fromStringList(m_names)));
            m_aligned = true;
        }
        // Outlined without scrolling: the reader's place was just put back.
        code += QStringLiteral("__quendle.outline(%1, false); }").arg(m_following && m_aligned ? m_outlined : -1);
        run(code);
    }

    PreviewPage *m_page = nullptr;
    QPointF m_scroll;
    bool m_shown = false;
    bool m_loaded = false;
    bool m_following = false;
    bool m_aligned = false;
    QStringList m_names;
    int m_outlined = -1;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget *quendle_preview_create(QWidget *parent)
{
    // Drawn in software: a view drawn through OpenGL turns the whole frame
    // into one that is put together through OpenGL on every change, so that
    // each keystroke and caret blink in the editor costs a full composition
    // (all on the processor where OpenGL is itself done in software).  The
    // engine then draws its pages on its own processes; only the changed
    // parts come back to be painted.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software)
    return new PreviewView(parent);
}

#include "PreviewView.moc"

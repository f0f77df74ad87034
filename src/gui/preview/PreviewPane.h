#pragma once

#include "core/check/PreviewMap.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class HtmlEditor;

// The rendered page beside the source.  The view comes from a module on Qt
// WebEngine, loaded only when a pane is first made; the pane writes the
// document to a copy with a base at its folder and has the view show it,
// 300 ms after the last change.  An edit the shown page can take in place
// (the content of one element, a linked style sheet) is sent to it as that,
// with no load of the page.
class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    // Makes the view inside parent; nullptr and why when it cannot.
    using ViewFactory = std::function<QWidget *(QWidget *parent, QString *why)>;
    static void setViewFactory(const ViewFactory &factory); // tests put a stand-in here
    // Why no pane can be made, found without loading anything; empty when it can.
    static QString unavailableReason();

    // Nothing when the view cannot be made; why says what is missing.
    static PreviewPane *create(HtmlEditor *editor, int slot, const std::function<QString()> &folder, QWidget *parent,
                               QString *why);

    // Shows the document now; edits after this show 300 ms after the last one.
    void refresh();
    QWidget *view() const { return m_view; }

    // Preview Follows Caret: the element at the caret is outlined in the page
    // once the caret rests, and a click in the page puts the caret on the
    // element's start tag.
    void setFollowing(bool on);
    bool following() const { return m_following; }

    // The unsaved text of an open document, for the style sheets and scripts
    // the page links; nothing when that file is not open with changes.
    using OpenText = std::function<std::optional<QString>(const QString &path)>;
    void setOpenText(const OpenText &openText) { m_openText = openText; }
    // Whether the page shown links that file (its edits show in the pane too).
    bool links(const QString &path) const { return m_linked.contains(path); }
    // A linked file's text changed: shown after the same pause as the page's own.
    void linkedChanged(const QString &path);

private Q_SLOTS:
    void elementClicked(int index);
    // The page is loaded afresh.
    void showAll();

private:
    void outlineCaret();
    // The page's text with each linked file that is open with changes taken from a copy of it.
    QString withOpenLinks(const QString &text);
    // Loads the page afresh from this text.
    void showText(const QString &text);
    // Writes the copy the view shows; empty when it cannot.
    QString writeCopy(const QString &text);

    PreviewPane(QWidget *view, HtmlEditor *editor, int slot, const std::function<QString()> &folder, QWidget *parent);

    QWidget *m_view;
    HtmlEditor *m_editor;
    int m_slot;
    std::function<QString()> m_folder;
    QTimer m_pause;
    QTimer m_caretRest;
    bool m_following = false;
    bool m_shown = false;      // the view holds a page of this pane's
    QString m_shownText;       // the text it shows
    PreviewMap m_map;          // that text's elements
    bool m_shownAsHtml = true; // read by HTML's rules
    bool m_mapStale = true;    // the text was edited since
    OpenText m_openText;
    QHash<QString, QString> m_linked; // each linked style sheet or script, and the address the page has for it
    QSet<QString> m_linkedEdited;     // since the page was shown
};

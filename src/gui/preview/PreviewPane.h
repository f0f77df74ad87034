#pragma once

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class HtmlEditor;

// The rendered page beside the source.  The view comes from a module on Qt
// WebEngine, loaded only when a pane is first made; the pane writes the
// document to a copy with a base at its folder and has the view show it,
// 300 ms after the last change.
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

private:
    PreviewPane(QWidget *view, HtmlEditor *editor, int slot, const std::function<QString()> &folder, QWidget *parent);

    QWidget *m_view;
    HtmlEditor *m_editor;
    int m_slot;
    std::function<QString()> m_folder;
    QTimer m_pause;
};

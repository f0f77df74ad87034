#pragma once

#include "core/shell/CommandLine.h"

#include "gui/shell/MainFrame.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <future>

// The welcome window: the first window of a run.  Its fast timer shows the
// frame once; its slow timer closes it and hands the keyboard to the editor.
class Splash : public QWidget
{
    Q_OBJECT
public:
    explicit Splash(int showFrameMs = 250, int closeMs = 4000, QWidget *parent = nullptr);
    ~Splash() override;

    // A line of the welcome text, where it is painted.
    struct Text {
        QString text;
        QFont font;
        QColor colour;
        QRect box;
    };
    const QVector<Text> &texts() const { return m_texts; }

    MainFrame *frame() const { return m_frame; }
    // Files to open in place of the first untitled document.
    void setStartupFiles(const QStringList &paths) { m_startupFiles = paths; }
    void setStartupPlaces(const QVector<CommandLine::File> &places, const QString &input)
    {
        m_places = places;
        m_input = input;
        m_startupFiles = CommandLine::pathsOf(places);
    }

    // Where the splash sits on a screen of the given size (window's outer size).
    static QPoint placement(const QSize &screen, const QSize &window);

Q_SIGNALS:
    void frameShown(MainFrame *frame);
    // Neither the splash nor the frame is left: the run is over.
    void allWindowsClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showFrame();
    void prepareFrame();
    void closeByTimer();
    void fitTexts();

    QTimer m_showFrameTimer;
    QTimer m_closeTimer;
    bool m_showFramePending = true;
    bool m_closingByTimer = false;
    QPointer<MainFrame> m_frame;
    // Built while the splash waits, shown when the wait is over.
    QPointer<MainFrame> m_prepared;
    bool m_preparing = false;
    QStringList m_startupFiles;
    QVector<CommandLine::File> m_places;
    QString m_input;
    QRect m_image;
    std::future<QImage> m_picture;
    QImage m_pictureImage;
    QVector<Text> m_texts;
    QRect m_rule;
};

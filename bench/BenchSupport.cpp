/*
 * Supplies the clocks, generated pages and result lines that the benchmark sections draw on, and
 * measures start-up by running the program itself as a child process. A section times a callable
 * with one of the clock helpers, gathers the samples and hands their median to print, which shows
 * it beside a target given as text. Start-up crosses a process border instead: startup launches a
 * child for each sample, the child goes through startupChild and prints two numbers, and the
 * parent parses them back. Peak memory and process age are read from Linux's /proc.
 */
#include "BenchSupport.h"

#include "core/assist/Abbreviation.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/RecoveryJournal.h"
#include "core/find/FindEngine.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/site/Session.h"
#include "gui/assist/ColorSwatches.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/PairedTagRename.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/assist/TagAutoClose.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/TidyCheck.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/Splash.h"
#include "gui/site/SiteSearchJob.h"
#include "gui/site/SiteWork.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

// The vector comes in by value, so sorting leaves the caller's samples in their order. An even
// count gives the upper of the two middle values: 1, 2, 3, 4 gives v[2] = 3. No samples give 0.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Wall clock, so time spent waiting or handling events inside f counts too.
double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// CPU time of this process (all threads) spent in f.
double cpuMs(const std::function<void()> &f)
{
    timespec a{}, b{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    // The nanosecond part may be negative when a second rolls over, and the sum still comes out
    // right: from 1.9 s to 2.1 s is 1000 - 800 = 200 ms.
    return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

// CPU time of the calling thread alone spent in f.
double threadCpuMs(const std::function<void()> &f)
{
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

// Handling one event can post another, such as a layout request that leads to a paint, so the
// queue is run three times. It does not wait: timers not yet due and work still running on other
// threads are left pending.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// About 12,700 lines of ordinary markup.
QString bigHtml(int chars)
{
    const QString line = QStringLiteral("<p class=\"note\">Some text of a page, <b>bold</b> and <i>it</i>.</p>\n");
    QString s;
    s.reserve(chars + line.size());
    // Whole lines are added until the length is reached, then the overshoot is cut, so the result
    // has exactly the requested length and may end inside a tag.
    while (s.size() < chars)
        s += line;
    s.truncate(chars);
    return s;
}

// The high-water mark never falls while the process lives, so it covers everything done so far and
// not just the latest section. The result is -1 when the figure cannot be read.
long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// About 1,000,000 characters of prose in paragraphs: a few hundred distinct
// words, one in forty misspelled, a link and a tag here and there.
QString proseHtml(int chars)
{
    const QStringList words =
        QStringLiteral(
            "the of and to in is that for it as was with be by on not he this are or his from at which but have an "
            "they "
            "you were her she there been one all we their has would when if so no will can more other what some time "
            "about these into could them only then its also first new after way must people may should well where "
            "through most because much before good very long little great world still place between under never "
            "country house water number sound light question government system program children business market "
            "history example following different important several another between without however although "
            "quickly carefully probably usually already perhaps together especially beautiful remember understand "
            "receive believe separate necessary definitely occasion accommodate tomorrow beginning environment")
            .split(QLatin1Char(' '));
    QString s;
    s.reserve(chars + 200);
    // A fixed seed gives the same prose in every run, which keeps results comparable.
    quint32 seed = 7;
    int n = 0;
    while (s.size() < chars) {
        s += QStringLiteral("<p class=\"text\">");
        for (int w = 0; w < 24; ++w, ++n) {
            // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat in
            // short cycles, so the pick below drops the lowest eight.
            seed = seed * 1103515245u + 12345u;
            QString word = words[int((seed >> 8) % quint32(words.size()))];
            // n runs on across paragraphs, so the 40th, 80th and later words are candidates;
            // "their" becomes "tehir". Words of three letters or fewer are left alone. word is a
            // copy, so the list keeps its spelling.
            if (n % 40 == 39 && word.size() > 3)
                std::swap(word[1], word[2]); // "recieve"
            if (w == 0)
                word[0] = word[0].toUpper();
            s += word;
            s += w == 11 ? QStringLiteral(" <a href=\"https://example.org/page.html\">link</a> ") : QStringLiteral(" ");
        }
        s += QStringLiteral("end.</p>\n");
    }
    s.truncate(chars);
    return s;
}

// Milliseconds since this process started.
double sinceProcessStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    f.open(QIODevice::ReadOnly);
    // The command name stands in parentheses and may itself hold spaces, so splitting starts after
    // the last ")". What follows begins with the third field of the line, which puts the start
    // time, field 22, at index 19.
    const QList<QByteArray> fields = f.readAll().split(')').last().trimmed().split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    // The start time is counted from boot, so the clock compared with it must also count from
    // boot, time asleep included. At 100 ticks a second, a start at tick 5000 and a clock at 50.3
    // s give 300 ms.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

void print(const char *name, double ms, const char *target)
{
    std::printf("%-58s %9.2f ms   (target %s)\n", name, ms, target);
    std::fflush(stdout);
}

namespace {

// When a window first starts painting: the moment it stops being an empty frame.
class FirstPaint : public QObject
{
public:
    double at = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Zero doubles as "not painted yet", so later paints leave the first time alone. The
        // filter sees the event before the window does, so this is when painting begins.
        if (event->type() == QEvent::Paint && at == 0)
            at = sinceProcessStart();
        return false;
    }
};

double untilPainted(QWidget *window)
{
    FirstPaint paint;
    // The filter goes in before show, so the first paint cannot slip past it.
    window->installEventFilter(&paint);
    window->show();
    // Sleeps until events arrive instead of spinning. It returns only once the window has been
    // painted.
    while (paint.at == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->removeEventFilter(&paint);
    return paint.at;
}

} // namespace

// One child run of the start-up measure: prints "first frame-with-document".
int startupChild(bool baseline)
{
    // QApplication keeps referring to argc and argv, so they must outlive it; as locals declared
    // before it, they do.
    int argc = 1;
    char arg0[] = "bench";
    char *argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    // The reference prints its one time twice, so that the parent can parse both kinds of child
    // alike.
    if (baseline) {
        QMainWindow w;
        w.setCentralWidget(new QPlainTextEdit);
        const double first = untilPainted(&w);
        std::printf("%.2f %.2f\n", first, first);
        return 0;
    }
    Splash splash;
    // The splash builds the frame once it is painted; that is the frame's time, not the splash's.
    const double first = untilPainted(&splash);
    QObject::connect(&splash, &Splash::frameShown, [&](MainFrame *) {
        settle();
        std::printf("%.2f %.2f\n", first, sinceProcessStart() - 250.0);
        std::fflush(stdout);
        // Leaves at once, without destructors or exit handlers. It need not flush stdio either,
        // which is why the line above does.
        std::_Exit(0);
    });
    return app.exec();
}

void startup(const QString &self)
{
    QVector<double> firstWindow, withDocument, bare;
    // The two kinds of child take turns, so a change in the machine's load during the nine rounds
    // touches both.
    for (int i = 0; i < 9; ++i) {
        for (bool baseline : {false, true}) {
            QProcess p;
            p.start(self, {baseline ? QStringLiteral("--startup-baseline") : QStringLiteral("--startup-child")});
            p.waitForFinished(20000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            // A child that printed nothing or did not finish in time adds no sample; empty output
            // splits into one element, not two.
            if (v.size() != 2)
                continue;
            if (baseline) {
                bare << v[0].toDouble();
            } else {
                firstWindow << v[0].toDouble();
                withDocument << v[1].toDouble();
            }
        }
    }
    print("start: bare QMainWindow + QPlainTextEdit shown", median(bare), "reference");
    print("start: first window (splash) shown", median(firstWindow), "<= 1.05x reference");
    print("start: frame with first document (less the 250 ms timer)", median(withDocument), "-");
}

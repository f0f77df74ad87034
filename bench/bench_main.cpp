// Measures the editor on large documents.  Run by bench/run.sh; prints medians.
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

namespace {

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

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

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// About 12,700 lines of ordinary markup.
QString bigHtml(int chars = 1000000)
{
    const QString line = QStringLiteral("<p class=\"note\">Some text of a page, <b>bold</b> and <i>it</i>.</p>\n");
    QString s;
    s.reserve(chars + line.size());
    while (s.size() < chars)
        s += line;
    s.truncate(chars);
    return s;
}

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
QString proseHtml(int chars = 1000000)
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
    quint32 seed = 7;
    int n = 0;
    while (s.size() < chars) {
        s += QStringLiteral("<p class=\"text\">");
        for (int w = 0; w < 24; ++w, ++n) {
            seed = seed * 1103515245u + 12345u;
            QString word = words[int((seed >> 8) % quint32(words.size()))];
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
    const QList<QByteArray> fields = f.readAll().split(')').last().trimmed().split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

void print(const char *name, double ms, const char *target)
{
    std::printf("%-58s %9.2f ms   (target %s)\n", name, ms, target);
    std::fflush(stdout);
}

// One child run of the start-up measure: prints "first frame-with-document".
int startupChild(bool baseline)
{
    int argc = 1;
    char arg0[] = "bench";
    char *argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    double first = 0;
    if (baseline) {
        QMainWindow w;
        w.setCentralWidget(new QPlainTextEdit);
        w.show();
        settle();
        first = sinceProcessStart();
        std::printf("%.2f %.2f\n", first, first);
        return 0;
    }
    Splash splash;
    splash.show();
    settle();
    first = sinceProcessStart();
    QObject::connect(&splash, &Splash::frameShown, [&](MainFrame *) {
        settle();
        std::printf("%.2f %.2f\n", first, sinceProcessStart() - 250.0);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

void startup(const QString &self)
{
    QVector<double> firstWindow, withDocument, bare;
    for (int i = 0; i < 9; ++i) {
        for (bool baseline : {false, true}) {
            QProcess p;
            p.start(self, {baseline ? QStringLiteral("--startup-baseline") : QStringLiteral("--startup-child")});
            p.waitForFinished(20000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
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
    print("start: first window (splash) shown", median(firstWindow), "<= 1.2x reference");
    print("start: frame with first document (less the 250 ms timer)", median(withDocument), "-");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--startup-child")
        return startupChild(false);
    if (argc > 1 && QByteArray(argv[1]) == "--startup-baseline")
        return startupChild(true);

    QApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore::setInstancePath(dir.filePath(QStringLiteral("settings.ini")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    const bool all = what == QLatin1String("all");

    if (all || what == QLatin1String("startup"))
        startup(QCoreApplication::applicationFilePath());

    const QString html = bigHtml();
    if (all || what == QLatin1String("load")) {
        QVector<double> wrapped, single;
        for (int i = 0; i < 5; ++i) {
            MainFrame f;
            f.resize(1200, 900);
            f.show();
            settle();
            HtmlEditor *ed = f.documents().activeDocument()->editor();
            wrapped << timeMs([&] {
                ed->loadText(html);
                settle();
            });
        }
        print("load 1,000,000 chars (12,700 lines), word wrap on", median(wrapped), "< 150 ms");
        std::printf("%-58s %9ld kB   (target < 61440 kB)\n", "peak resident memory after the loads", peakRssKb());
        const QString oneLine = QString(bigHtml()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (int i = 0; i < 3; ++i) {
            MainFrame f;
            f.resize(1200, 900);
            f.show();
            settle();
            HtmlEditor *ed = f.documents().activeDocument()->editor();
            single << timeMs([&] {
                ed->loadText(oneLine);
                settle();
            });
            // Still editable: one keystroke's worth of edit at the end.
            const double edit = timeMs([&] {
                ed->setSelectionStart(ed->length());
                ed->setSelectedText(QStringLiteral("x"));
                settle();
            });
            if (i == 2)
                print("  then typing one character on that line", edit, "interactive");
        }
        print("load 1,000,000 chars as one single line, word wrap on", median(single), "< 1000 ms");
    }

    if (all || what == QLatin1String("tags")) {
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        DocumentWindow *doc = f.documents().activeDocument();
        HtmlEditor *ed = doc->editor();
        ed->loadText(html);
        settle();
        QAction *bold = doc->menus().action(QStringLiteral("mnuHtmlFormatLogicalIndex"), 0);
        QVector<double> tag;
        for (int i = 0; i < 21; ++i) {
            ed->select(500000 + i * 10, 500005 + i * 10);
            tag << timeMs([&] { bold->trigger(); });
        }
        print("tag command (Bold) mid-document, 1,000,000 chars", median(tag), "< 2 ms");
        QVector<double> fast;
        for (int i = 0; i < 5; ++i) {
            ed->loadText(html);
            fast << timeMs([&] { doc->menus().action(QStringLiteral("mnuFastDocument"))->trigger(); });
        }
        print("Fast Document on 1,000,000 chars", median(fast), "< 100 ms");
    }

    if (all || what == QLatin1String("files")) {
        const QString path = dir.filePath(QStringLiteral("big.htm"));
        {
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(QString(html).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8());
        }
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        settle();
        QVector<double> open, save;
        for (int i = 0; i < 5; ++i) {
            DocumentWindow *w = nullptr;
            open << timeMs([&] {
                w = f.commands().files().openNamedFile(path);
                settle();
            });
            save << timeMs([&] { f.commands().files().saveDocument(); });
            w->parentWidget()->close();
        }
        print("open and show a 1,000,000-char file", median(open), "-");
        print("save it (encode + atomic write)", median(save), "-");
    }

    if (all || what == QLatin1String("find")) {
        // About 100,000 hits in 1,000,000 characters of ordinary markup.
        const QString text = html;
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        HtmlEditor *ed = f.documents().activeDocument()->editor();
        QVector<double> change, engine;
        qint64 hits = 0;
        for (int i = 0; i < 5; ++i) {
            ed->loadText(text);
            settle();
            change << timeMs([&] {
                const auto r = FindEngine::changeAll(ed->text(), QStringLiteral(" "), QStringLiteral("_"), {});
                hits = r.count;
                engine << timeMs(
                    [&] { FindEngine::changeAll(ed->text(), QStringLiteral(" "), QStringLiteral("_"), {}); });
                ed->setText(r.text);
                settle();
            });
        }
        std::printf("Change All: %lld hits\n", (long long)hits);
        print("Change All, computing the new text", median(engine), "-");
        print("Change All, computed and applied to the editor", median(change), "< 100 ms");

        QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        ed->loadText(line);
        settle();
        QVector<double> next;
        qsizetype pos = 0;
        for (int i = 0; i < 50; ++i) {
            next << timeMs([&] {
                pos = FindEngine::find(ed->text(), QStringLiteral("bold"), ed->selectionStart() + 4, {});
                ed->select(int(pos), int(pos) + 4);
            });
        }
        print("Find Next on one 1,000,000-char line, per hit", median(next), "< 10 ms");
    }

    if (all || what == QLatin1String("journal")) {
        // What a journal costs: taking the text (on the UI thread, once per pause in typing)
        // and writing it (on the journal thread).
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        settle();
        HtmlEditor *ed = f.documents().activeDocument()->editor();
        ed->setText(html);
        settle();
        QVector<double> take, write, keys;
        RecoveryJournal::Entry e;
        for (int i = 0; i < 5; ++i) {
            take << timeMs([&] { e.text = ed->text(); });
            write << timeMs([&] { RecoveryJournal::write(dir.filePath(QStringLiteral("bench.journal")), e); });
        }
        ed->setSelectionStart(0);
        ed->setFocus();
        for (int i = 0; i < 30; ++i)
            keys << timeMs([&] {
                QTest::keyClick(ed->widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
        print("Journal: take the text of 1,000,000 chars (UI thread)", median(take), "< 50 ms");
        print("Journal: write 1,000,000 chars (journal thread)", median(write), "< 50 ms");
        print("Keystroke at the start of 1,000,000 chars, journaling on", median(keys), "-");

        // The same keystrokes in an editor that no journal watches.
        QMainWindow bare;
        HtmlEditor plain(&bare);
        bare.setCentralWidget(plain.widget());
        bare.resize(1200, 900);
        bare.show();
        plain.setText(html);
        settle();
        plain.setSelectionStart(0);
        plain.setFocus();
        QVector<double> plainKeys;
        for (int i = 0; i < 30; ++i)
            plainKeys << timeMs([&] {
                QTest::keyClick(plain.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
        print("Keystroke at the start of 1,000,000 chars, no journal", median(plainKeys), "-");
    }

    if (all || what == QLatin1String("keys")) {
        // CPU per keystroke, painted, at the start of the 12,700-line page and in
        // the middle of the same text as one line, with the view's extras on and off.
        const QString oneLine = QString(html).replace(QLatin1Char('\n'), QLatin1Char(' '));
        struct Case {
            const char *name;
            const QString *text;
            bool colours;
            bool numbers;
        };
        const Case cases[] = {
            {"Keystroke, 12,700 lines, colours and line numbers", &html, true, true},
            {"Keystroke, 12,700 lines, colours only", &html, true, false},
            {"Keystroke, 12,700 lines, line numbers only", &html, false, true},
            {"Keystroke, 12,700 lines, plain view", &html, false, false},
            {"Keystroke, one 1,000,000-char line, colours and numbers", &oneLine, true, true},
            {"Keystroke, one 1,000,000-char line, plain view", &oneLine, false, false},
        };
        for (const Case &c : cases) {
            MainFrame f;
            f.resize(1200, 900);
            f.show();
            DocumentWindow *doc = f.documents().activeDocument();
            doc->setSyntaxColors(c.colours);
            doc->setLineNumbers(c.numbers);
            HtmlEditor &ed = *doc->editor();
            ed.loadText(*c.text);
            ed.setSelectionStart(c.text == &html ? 0 : 500000);
            ed.setFocus();
            settle();
            QVector<double> keys;
            for (int i = 0; i < 100; ++i)
                keys << cpuMs([&] {
                    QTest::keyClick(ed.widget(), Qt::Key_A);
                    QCoreApplication::processEvents();
                });
            print(c.name, median(keys), "-");
        }
    }

    if (all || what == QLatin1String("assist")) {
        // The writing aids at the end of the 12,700-line page: a plain keystroke
        // with them on and off, the keys that make them work, and the list's delay.
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        DocumentWindow *doc = f.documents().activeDocument();
        HtmlEditor &ed = *doc->editor();
        ed.extension<SpellingMarks>()->setEnabled(false);
        const auto setAids = [&](bool on) {
            ed.extension<CompletionAssist>()->setEnabled(on);
            ed.extension<TagAutoClose>()->setEnabled(on);
            ed.extension<PairedTagRename>()->setEnabled(on);
            ed.extension<ColorSwatches>()->setEnabled(on);
        };
        const auto keys = [&](const std::function<void()> &prepare, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
            QVector<double> costs;
            for (int i = 0; i < 60; ++i) {
                prepare();
                costs << cpuMs([&] {
                    QTest::keyClick(ed.widget(), key, mods);
                    QCoreApplication::processEvents();
                });
            }
            return median(costs);
        };
        const QString page = html + QStringLiteral("\n<div>x</div>");
        ed.loadText(page);
        ed.setFocus();
        const auto atEnd = [&] { ed.setSelectionStart(ed.length()); };
        settle();
        for (const bool on : {false, true}) {
            setAids(on);
            print(on ? "Keystroke at the end of 1,000,000 chars, writing aids on"
                     : "Keystroke at the end of 1,000,000 chars, writing aids off",
                  keys(atEnd, Qt::Key_A), on ? "< off + 1 ms" : "-");
        }
        // In the last tag's name: its partner is renamed with it.
        print("Keystroke renaming a tag pair at the end of 1,000,000 chars",
              keys([&] { ed.setSelectionStart(ed.length() - 10); }, Qt::Key_V), "< off + 1 ms");
        print("\">\" closing a start tag at the end of 1,000,000 chars",
              keys(
                  [&] {
                      ed.setSelectionStart(ed.length());
                      ed.setSelectedText(QStringLiteral("\n<p"));
                  },
                  Qt::Key_Greater),
              "-");
        QVector<double> shown;
        for (int i = 0; i < 30; ++i) {
            ed.setSelectionStart(ed.length());
            ed.setSelectedText(QStringLiteral("\n"));
            QElapsedTimer t;
            t.start();
            QTest::keyClick(ed.widget(), Qt::Key_Less);
            while (!ed.extension<CompletionAssist>()->isOpen() && t.elapsed() < 1000)
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            shown << t.nsecsElapsed() / 1e6;
            QTest::keyClick(ed.widget(), Qt::Key_Escape);
        }
        print("Completion list shown after \"<\"", median(shown), "< 30 ms");
        // With the Problems panel open the page is checked again after each pause,
        // on another thread: the time a keystroke takes (wall clock) must not grow.
        doc->setSyntaxColors(true);
        const auto typingTime = [&] {
            QVector<double> typing;
            for (int i = 0; i < 40; ++i) {
                ed.setSelectionStart(ed.length());
                typing << timeMs([&] {
                    QTest::keyClick(ed.widget(), Qt::Key_A);
                    QCoreApplication::processEvents();
                });
                QTest::qWait(i % 8 == 7 ? 800 : 20); // pauses that start checks
            }
            return median(typing);
        };
        print("Keystroke (wall clock) at the end of 1,000,000 chars, Problems panel closed", typingTime(), "-");
        f.commands().run(Command::ViewCheckPage, 0, doc);
        print("Keystroke (wall clock) at the end of 1,000,000 chars, Problems panel open", typingTime(),
              "< closed + 1 ms");
        QVector<double> tagCase;
        for (int i = 0; i < 5; ++i)
            tagCase << timeMs([&] {
                f.commands().run(i % 2 ? Command::ToolsTagLowerCase : Command::ToolsTagUpperCase, 0, doc);
                QCoreApplication::processEvents();
            });
        print("Tag Case of the whole 1,000,000-char page, in the editor", median(tagCase), "< 200 ms");
        QVector<double> expand;
        for (int i = 0; i < 10; ++i)
            expand << timeMs([&] { Abbreviation::expand(u"div>(header>ul>li.item$*1000>a)+footer", {}); });
        print("Expand an abbreviation of 1,000 items", median(expand), "-");
    }

    if (all || what == QLatin1String("spelling")) {
        // Spelling on a 1,000,000-character page of prose: what a keystroke
        // costs with it on and off (the page is checked again after each pause,
        // on another thread), and how long a check of the whole page takes.
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        DocumentWindow *doc = f.documents().activeDocument();
        HtmlEditor &ed = *doc->editor();
        SpellingMarks *marks = ed.extension<SpellingMarks>();
        marks->setEnabled(true);
        ed.loadText(QStringLiteral("<p>warm up</p>"));
        marks->checkNow(); // loads the dictionary
        const QString prose = proseHtml();
        ed.loadText(prose);
        const double cold = timeMs([&] { marks->checkNow(); });
        std::printf("(%lld misspelled words marked)\n", static_cast<long long>(marks->marks().size()));
        print("Check the spelling of the whole 1,000,000-char page", cold, "< 1000 ms");
        QVector<double> again;
        for (int i = 0; i < 5; ++i) {
            ed.replaceRange(0, 0, QStringLiteral(" "));
            again << timeMs([&] { marks->checkNow(); });
        }
        print("Check it again after an edit (words already judged)", median(again), "< 300 ms");
        ed.setFocus();
        const auto typing = [&](bool threadCpu) {
            QVector<double> costs;
            for (int i = 0; i < 40; ++i) {
                ed.setSelectionStart(500000);
                const auto key = [&] {
                    QTest::keyClick(ed.widget(), Qt::Key_A);
                    QCoreApplication::processEvents();
                };
                costs << (threadCpu ? threadCpuMs(key) : timeMs(key));
                QTest::qWait(i % 8 == 7 ? 800 : 20); // pauses that start checks
            }
            return median(costs);
        };
        for (const bool on : {false, true, false, true}) {
            marks->setEnabled(on);
            settle();
            print(on ? "Keystroke (wall clock) mid-page, 1,000,000 chars, spelling on"
                     : "Keystroke (wall clock) mid-page, 1,000,000 chars, spelling off",
                  typing(false), on ? "< off + 1 ms" : "-");
            print(on ? "Keystroke (UI thread CPU) mid-page, spelling on"
                     : "Keystroke (UI thread CPU) mid-page, spelling off",
                  typing(true), on ? "< off + 1 ms" : "-");
        }
    }

    if (all || what == QLatin1String("site")) {
        // Find in Files over a site of 5,000 files and 100 MB, against grep -rn
        // over the same tree in the same run; then a session of 20 documents.
        const QString site = dir.filePath(QStringLiteral("site"));
        const QString para = QStringLiteral("<p class=\"x\">Some text of a page, with <a href=\"page.html\">a link</a> "
                                            "and a few more words to fill the line out.</p>\n");
        int written = 0;
        for (int folder = 0; folder < 50; ++folder) {
            QDir().mkpath(site + QStringLiteral("/f%1").arg(folder));
            for (int file = 0; file < 100; ++file, ++written) {
                QString text;
                text.reserve(21000);
                int line = 0;
                while (text.size() < 20000) {
                    text += (line % 97 == written % 97) ? QStringLiteral("<p>the needle is here</p>\n") : para;
                    ++line;
                }
                QFile f(site + QStringLiteral("/f%1/page%2.html").arg(folder).arg(file));
                if (f.open(QIODevice::WriteOnly))
                    f.write(text.toUtf8());
            }
        }
        const auto grepMs = [&](const QStringList &args, int *lines) {
            QVector<double> runs;
            for (int i = 0; i < 3; ++i) {
                QProcess grep;
                QElapsedTimer t;
                t.start();
                grep.start(QStringLiteral("grep"), args + QStringList{site});
                grep.waitForFinished(60000);
                *lines = int(grep.readAllStandardOutput().count('\n'));
                runs << t.nsecsElapsed() / 1e6;
            }
            return median(runs);
        };
        MainFrame f;
        f.resize(1200, 900);
        f.show();
        HtmlEditor &ed = *f.documents().activeDocument()->editor();
        ed.loadText(bigHtml(200000));
        ed.setFocus();
        QTest::qWait(1000); // the page's own spelling check is done
        struct Case {
            const char *name;
            QString pattern;
            bool regex;
            QStringList grepArgs;
        };
        const Case cases[] = {
            {"plain",
             QStringLiteral("needle"),
             false,
             {QStringLiteral("-rn"), QStringLiteral("--include=*.html"), QStringLiteral("-i"),
              QStringLiteral("needle")}},
            {"regex",
             QStringLiteral("ne+dle\\b"),
             true,
             {QStringLiteral("-rnP"), QStringLiteral("--include=*.html"), QStringLiteral("-i"),
              QStringLiteral("ne+dle\\b")}},
        };
        for (const Case &c : cases) {
            int grepLines = 0;
            const double grepTime = grepMs(c.grepArgs, &grepLines);
            QVector<double> runs, firsts, keys;
            int hits = 0;
            for (int i = 0; i < 3; ++i) {
                SiteSearchJob job;
                SiteSearchJob::Request r;
                r.folder = site;
                r.patterns = {QStringLiteral("*.html")};
                r.query = SiteSearch::Query{c.pattern, false, false, c.regex};
                QElapsedTimer t;
                double first = -1;
                int found = 0;
                bool done = false;
                QObject::connect(&job, &SiteSearchJob::found, [&](const QVector<SiteSearchJob::FileHits> &batch) {
                    if (first < 0)
                        first = t.nsecsElapsed() / 1e6;
                    for (const auto &fh : batch)
                        found += int(fh.hits.size());
                });
                QObject::connect(&job, &SiteSearchJob::finished, [&] { done = true; });
                t.start();
                job.start(r);
                // The first runs are timed alone; in the last one typing goes on.
                if (i < 2) {
                    QEventLoop wait;
                    QObject::connect(&job, &SiteSearchJob::finished, &wait, &QEventLoop::quit);
                    if (!done)
                        wait.exec();
                }
                while (!done) {
                    keys << timeMs([&] {
                        QTest::keyClick(ed.widget(), Qt::Key_A);
                        QCoreApplication::processEvents();
                    });
                    QTest::qWait(5);
                }
                if (i < 2)
                    runs << t.nsecsElapsed() / 1e6;
                firsts << first;
                hits = found;
            }
            std::printf("(%s: %d hits, grep -rn printed %d lines in %.0f ms)\n", c.name, hits, grepLines, grepTime);
            print(c.regex ? "Find in Files, 5,000 files / 100 MB, regular expression"
                          : "Find in Files, 5,000 files / 100 MB, plain text",
                  median(runs), "< 1.5x grep -rn");
            print("  first result shown after", median(firsts), "< 100 ms");
            print("  a keystroke (wall clock) while it runs", median(keys), "-");
        }
        // A session of 20 documents of 50,000 characters, read while the splash waits.
        Session::List session;
        for (int i = 0; i < 20; ++i) {
            const QString path = dir.filePath(QStringLiteral("doc%1.html").arg(i));
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(bigHtml(50000).toUtf8());
            session.documents.append({path, 100, 0, Session::WindowState::Normal, QRect()});
        }
        session.active = 3;
        Session::write(Session::defaultPath(), session);
        QVector<double> reopen;
        for (int i = 0; i < 3; ++i) {
            MainFrame frame;
            reopen << timeMs([&] { frame.preloadStartupFiles(); });
        }
        print("Read a session of 20 documents before the frame shows", median(reopen), "< 250 ms (the splash wait)");
        QFile::remove(Session::defaultPath());
    }

    if (all || what == QLatin1String("check")) {
        // Check Page off the UI thread: how long until the problems can be shown.
        for (const int size : {200000, 1000000}) {
            const QString page = bigHtml(size);
            QVector<double> runs;
            for (int i = 0; i < 5; ++i)
                runs << timeMs([&] { TidyCheck::run(page); });
            print(size == 200000 ? "Check Page of a 200,000-char page" : "Check Page of a 1,000,000-char page",
                  median(runs), size == 200000 ? "< 300 ms" : "< 2000 ms");
        }
    }

    if (all || what == QLatin1String("settings")) {
        // A 10 MB settings file with one large section, read as the frame reads it at start.
        const QString path = dir.filePath(QStringLiteral("big-settings.ini"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray chunk = "[Options]\n";
            for (int i = 0; chunk.size() < 10 * 1024 * 1024; ++i)
                chunk += "Key" + QByteArray::number(i) + "=Some value of a remembered entry\n";
            f.write(chunk);
            f.close();
        }
        QVector<double> loads;
        for (int i = 0; i < 5; ++i)
            loads << timeMs([&] { SettingsStore(path).fetchBool(SettingKeys::Options, SettingKeys::WordWrap, true); });
        print("Read a 10 MB settings file (one section)", median(loads), "< 1000 ms");
    }
    return 0;
}

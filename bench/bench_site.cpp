/*
 * Measures work over large amounts of data: spelling on a page of prose, searches and link checks
 * over a generated site, a session's documents, the page check and a 10 MB settings file.
 * benchSite writes its tree once, and the searches, the grep runs and the name index then read
 * that same tree, so their figures can be compared. Work that goes on in the background is judged
 * twice, by its own time and by what a keystroke costs meanwhile. Its end is reported by signals,
 * so the waits here keep the event loop turning.
 */
#include "BenchSupport.h"

#include "core/check/Accessibility.h"
#include "core/site/SiteLinks.h"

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
#include "gui/assist/SiteNameIndex.h"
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
#include <memory>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

void benchSpelling(const QString &, const QTemporaryDir &)
{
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
    // The short text brings the dictionary's loading forward, so that it is not in the first
    // figure for the real page.
    ed.loadText(QStringLiteral("<p>warm up</p>"));
    marks->checkNow(); // loads the dictionary
    const QString prose = proseHtml();
    ed.loadText(prose);
    // Timed once only: a second check would meet words that are already judged, which is what the
    // rounds below measure.
    const double cold = timeMs([&] { marks->checkNow(); });
    std::printf("(%lld misspelled words marked)\n", static_cast<long long>(marks->marks().size()));
    print("Check the spelling of the whole 1,000,000-char page", cold, "< 1000 ms");
    QVector<double> again;
    for (int i = 0; i < 5; ++i) {
        // A space at the very start is an edit that leaves every word as it was, so the check gets
        // new text but no new words.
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
            // The two clocks answer different questions: wall time also holds any waiting for
            // other threads, the thread's CPU time only the work done here.
            costs << (threadCpu ? threadCpuMs(key) : timeMs(key));
            // Of the 40 rounds, 7, 15, 23, 31 and 39 wait 800 ms, so the letters after them can
            // fall while a check is running. The wait itself is not timed.
            QTest::qWait(i % 8 == 7 ? 800 : 20); // pauses that start checks
        }
        return median(costs);
    };
    // Off and on are measured twice in turn, so a drift over the run, as from the growing text,
    // shows as a difference between like passes.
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

void benchSite(const QString &, const QTemporaryDir &dir)
{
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
    // Gives the median of three grep runs over the site, with the start of the process and the
    // reading of its output in the time. lines gets the count of the last run.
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
    // A job run three times: the first two timed alone, in the last one typing goes on.
    struct Timed {
        QVector<double> runs, firsts, keys;
        int found = 0;
    };
    // Takes a function and not a finished request, so that a caller can give each of the three
    // runs state of its own.
    const auto timed = [&](const std::function<SiteSearchJob::Request()> &request) {
        Timed out;
        for (int i = 0; i < 3; ++i) {
            const SiteSearchJob::Request r = request();
            SiteSearchJob job;
            QElapsedTimer t;
            // Stays -1 until the first batch comes, and so marks a run that found nothing.
            double first = -1;
            int found = 0;
            bool done = false;
            // Connected before start(), so no batch can be missed. A batch holds several files, so
            // the hits are summed over them.
            QObject::connect(&job, &SiteSearchJob::found, [&](const QVector<SiteSearchJob::FileHits> &batch) {
                if (first < 0)
                    first = t.nsecsElapsed() / 1e6;
                for (const auto &fh : batch)
                    found += int(fh.hits.size());
            });
            QObject::connect(&job, &SiteSearchJob::finished, [&] { done = true; });
            t.start();
            job.start(r);
            if (i < 2) {
                QEventLoop wait;
                QObject::connect(&job, &SiteSearchJob::finished, &wait, &QEventLoop::quit);
                // finished may have come before the wait was connected to it; without this test,
                // exec() would then never return.
                if (!done)
                    wait.exec();
            }
            // Entered only in the third run, since the others get here with done set. The events
            // run for each key and in the short wait deliver the job's signals, or done would
            // never turn true.
            while (!done) {
                out.keys << timeMs([&] {
                    QTest::keyClick(ed.widget(), Qt::Key_A);
                    QCoreApplication::processEvents();
                });
                QTest::qWait(5);
            }
            // The typing run is left out, as the keystrokes take time from the job. Its first
            // result still counts below.
            if (i < 2)
                out.runs << t.nsecsElapsed() / 1e6;
            out.firsts << first;
            out.found = found;
        }
        return out;
    };
    struct Case {
        const char *name;
        QString pattern;
        bool regex;
        QStringList grepArgs;
    };
    // Both cases look for the same word: in the regular expression, e+ takes the two e's of
    // needle, and the word boundary falls before the space after it.
    const Case cases[] = {
        {"plain",
         QStringLiteral("needle"),
         false,
         {QStringLiteral("-rn"), QStringLiteral("--include=*.html"), QStringLiteral("-i"), QStringLiteral("needle")}},
        {"regex",
         QStringLiteral("ne+dle\\b"),
         true,
         {QStringLiteral("-rnP"), QStringLiteral("--include=*.html"), QStringLiteral("-i"),
          QStringLiteral("ne+dle\\b")}},
    };
    for (const Case &c : cases) {
        int grepLines = 0;
        const double grepTime = grepMs(c.grepArgs, &grepLines);
        SiteSearchJob::Request r;
        r.folder = site;
        r.patterns = {QStringLiteral("*.html")};
        r.query = SiteSearch::Query{c.pattern, false, false, c.regex};
        const Timed t = timed([&] { return r; });
        const int hits = t.found;
        const QVector<double> &runs = t.runs, &firsts = t.firsts, &keys = t.keys;
        std::printf("(%s: %d hits, grep -rn printed %d lines in %.0f ms)\n", c.name, hits, grepLines, grepTime);
        print(c.regex ? "Find in Files, 5,000 files / 100 MB, regular expression"
                      : "Find in Files, 5,000 files / 100 MB, plain text",
              median(runs), "< 1.5x grep -rn");
        print("  first result shown after", median(firsts), "< 100 ms");
        print("  a keystroke (wall clock) while it runs", median(keys), "-");
    }
    // Check Site Links over the same site: every page's links lead to a page.html that is not
    // there, so each of its 750,000 links is listed; grep -rn prints as many lines for href.
    {
        int grepLines = 0;
        const double grepTime =
            grepMs({QStringLiteral("-rn"), QStringLiteral("--include=*.html"), QStringLiteral("href=")}, &grepLines);
        SiteSearchJob::Request r;
        r.folder = site;
        // The generated site has no .css file, so the second pattern adds nothing to read, and
        // grep's run over *.html covers the same files.
        r.patterns = {QStringLiteral("*.html"), QStringLiteral("*.css")};
        // A disk of its own for each run, as each check of the editor's has.
        const Timed t = timed([&] {
            SiteSearchJob::Request each = r;
            // Shared by all files of one run. The lambda holds the pointer by value because it is
            // called after this function has returned, when a reference to the local disk would be
            // dead.
            auto disk = std::make_shared<SiteLinks::Disk>();
            each.inspect = [disk, site](const QString &path, const QString &text, int *remote) {
                const SiteLinks::Result result = SiteLinks::check(path, text, site, *disk);
                *remote = result.remote;
                // Each problem counts as a hit does in a text search, so t.found is the number of
                // broken links.
                return result.problems;
            };
            return each;
        });
        const int broken = t.found;
        const QVector<double> &runs = t.runs, &firsts = t.firsts, &keys = t.keys;
        std::printf("(links: %d broken, grep -rn printed %d lines in %.0f ms)\n", broken, grepLines, grepTime);
        print("Check Site Links, 5,000 files / 100 MB", median(runs), "< 2x grep -rn");
        print("  first result shown after", median(firsts), "< 200 ms");
        print("  a keystroke (wall clock) while it runs", median(keys), "-");
    }
    // The site's class and id names read for completion (2,000 files, 32 MB at most), typing on meanwhile.
    {
        const auto key = [&] {
            return timeMs([&] {
                QTest::keyClick(ed.widget(), Qt::Key_A);
                QCoreApplication::processEvents();
            });
        };
        QVector<double> quiet, during;
        for (int i = 0; i < 20; ++i) {
            quiet << key();
            QTest::qWait(5);
        }
        bool read = false;
        QObject::connect(SiteNameIndex::instance(), &SiteNameIndex::updated, [&] { read = true; });
        QElapsedTimer t;
        t.start();
        // Called only once the signal is connected, or a quick reading could end unnoticed.
        SiteNameIndex::instance()->names(site);
        // Typing goes on until the index reports, or for 60 s if it does not. The end is noticed
        // only between rounds, so the printed time can be a key and 5 ms too long.
        while (!read && t.elapsed() < 60000) {
            during << key();
            QTest::qWait(5);
        }
        print("Site's class and id names read (the first 2,000 pages of 5,000)", t.nsecsElapsed() / 1e6, "-");
        print("  a keystroke (wall clock) while they are read / before", median(during), "< before + 1 ms");
        std::printf("  (before: %.2f ms)\n", median(quiet));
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
    // Written to the default path because preloadStartupFiles() is given none. The file is removed
    // at the end so that frames made by later sections don't meet it.
    Session::write(Session::defaultPath(), session);
    QVector<double> reopen;
    for (int i = 0; i < 3; ++i) {
        // A new frame each time, made outside the timing and not shown: only the reading of the
        // documents counts.
        MainFrame frame;
        reopen << timeMs([&] { frame.preloadStartupFiles(); });
    }
    print("Read a session of 20 documents before the frame shows", median(reopen), "< 250 ms (the splash wait)");
    QFile::remove(Session::defaultPath());
}

void benchCheck(const QString &, const QTemporaryDir &)
{
    // Check Page off the UI thread: how long until the problems can be shown.
    for (const int size : {200000, 1000000}) {
        const QString page = bigHtml(size);
        QVector<double> runs;
        for (int i = 0; i < 5; ++i)
            runs << timeMs([&] { TidyCheck::run(page); });
        // Label and target are chosen by size, and anything but 200000 gets those of the large
        // page, so a third size would need a choice of its own.
        print(size == 200000 ? "Check Page of a 200,000-char page" : "Check Page of a 1,000,000-char page",
              median(runs), size == 200000 ? "< 300 ms" : "< 2000 ms");
        // The accessibility rules join the same check, on the same thread.
        QVector<double> access;
        for (int i = 0; i < 5; ++i)
            access << timeMs([&] { Accessibility::check(page); });
        print("  its accessibility rules", median(access), "-");
    }
}

void benchSettings(const QString &, const QTemporaryDir &dir)
{
    // A 10 MB settings file with one large section, read as the frame reads it at start.
    const QString path = dir.filePath(QStringLiteral("big-settings.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray chunk = "[Options]\n";
        // A line is 37 characters plus the digits of its number, so 10,485,760 bytes hold about
        // 246,000 keys, all under one heading.
        for (int i = 0; chunk.size() < 10 * 1024 * 1024; ++i)
            chunk += "Key" + QByteArray::number(i) + "=Some value of a remembered entry\n";
        f.write(chunk);
        // Closed before the first reading, so that all the bytes have left the buffer.
        f.close();
    }
    QVector<double> loads;
    // A new store each round, asked for one value: the file is read again whether the store does
    // that when it is made or when it is first asked.
    for (int i = 0; i < 5; ++i)
        loads << timeMs([&] { SettingsStore(path).fetchBool(SettingKeys::Options, SettingKeys::WordWrap, true); });
    print("Read a 10 MB settings file (one section)", median(loads), "< 1000 ms");
}

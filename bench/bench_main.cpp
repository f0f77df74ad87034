// Measures the editor on large documents.  Run by bench/run.sh; prints medians.
#include "BenchSupport.h"

#include "core/assist/Abbreviation.h"
#include "core/check/PreviewMap.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/RecoveryJournal.h"
#include "core/filetype/FileType.h"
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
#include "gui/platform/ImageFiles.h"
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
#include <QFileInfo>
#include <QImage>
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

// Loads the same amount of text in two shapes: ordinary lines, then one huge line for word wrap to
// lay out. settle() runs inside the timing, so layout and painting queued by a load count as well.
void benchLoad(const QString &html, const QTemporaryDir &)
{
    QVector<double> wrapped, single;
    for (int i = 0; i < 5; ++i) {
        // A new frame each round, so no text or layout of the last load is left over. It is shown
        // and settled before the timing starts, which keeps the window's own first painting out of
        // the figure.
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
    // A peak can't fall again, so it is read here, before the single-line loads could raise it.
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
        // Only the last round's edit is shown: one sample, not a median.
        if (i == 2)
            print("  then typing one character on that line", edit, "interactive");
    }
    print("load 1,000,000 chars as one single line, word wrap on", median(single), "< 1000 ms");
}

// A style sheet and a script of 1,000,000 characters, each block a little different.
QString bigCode(FileType::Type type, int chars = 1000000)
{
    QString out;
    // The size is tested before a block is added, so the text can end up to one block longer than
    // chars. A block is roughly 200 characters, and the extra 400 lets the last one fit without a
    // new allocation.
    out.reserve(chars + 400);
    for (int i = 0; out.size() < chars; ++i) {
        // One arg() call fills every place of the lowest marker, so arg(i) sets all the %1s of a
        // block at once. Block 405 of the style sheet gets a width of 605px (405 % 400 is 5) and a
        // font size of 15px (405 % 8 is 5). Any type but Css gives the script.
        if (type == FileType::Type::Css)
            out += QStringLiteral("/* block %1: panel styles */\n@media (max-width: %2px) { .panel%1 {\n"
                                  "  margin: 0 auto;\n  color: #3c6e9f;\n  font-size: %3px;\n}\n}\n"
                                  "a.link%1:hover { transition: opacity .2s ease-in; content: 'see more'; }\n")
                       .arg(i)
                       .arg(600 + i % 400)
                       .arg(10 + i % 8);
        else
            out += QStringLiteral("// block %1: search helpers\nfunction show%1(a, d) {\n"
                                  "  if (a < d) return `found ${a} of ${d} in %1`;\n"
                                  "  const re = /^[a-z]+\\/x%1/g; /* done */\n  return a / 2 + re.test('%1');\n}\n")
                       .arg(i);
    }
    return out;
}

// Opening a style sheet and a script, and a keystroke in the middle of each, every aid on.
void benchCode(const QString &html, const QTemporaryDir &)
{
    struct Case {
        const char *name;
        FileType::Type type;
        QString text;
    };
    const Case cases[] = {{"HTML page", FileType::Type::Html, html},
                          {"style sheet", FileType::Type::Css, bigCode(FileType::Type::Css)},
                          {"script", FileType::Type::JavaScript, bigCode(FileType::Type::JavaScript)}};
    for (const Case &c : cases) {
        // list stays empty for the page and the script, which leave the round early; the last
        // print below depends on that.
        QVector<double> load, key, list;
        for (int i = 0; i < 3; ++i) {
            MainFrame f;
            f.resize(1200, 900);
            f.show();
            settle();
            DocumentWindow *doc = f.documents().activeDocument();
            HtmlEditor *ed = doc->editor();
            load << timeMs([&] {
                doc->setFileType(c.type);
                ed->loadText(c.text);
                settle();
            });
            ed->setCaretPosition(ed->offsetOfLine(ed->lineCount() / 2));
            settle();
            // Five edits in each of three rounds give 15 samples. The letter goes in through
            // setSelectedText, not as a key event, so the figure covers the edit and what follows
            // from it, but not key handling.
            for (int k = 0; k < 5; ++k)
                key << timeMs([&] {
                    ed->setSelectedText(QStringLiteral("x"));
                    settle();
                });
            if (c.type != FileType::Type::Css)
                continue;
            // The property list after the first letter of a declaration at the sheet's end.
            ed->widget()->setFocus();
            // Each pass adds a fresh unclosed rule on a new line, so the D typed next is again the
            // first letter of a declaration. That text goes in before the timer starts.
            for (int k = 0; k < 10; ++k) {
                ed->setSelectionStart(ed->length());
                ed->setSelectedText(QStringLiteral("\np { "));
                QElapsedTimer t;
                t.start();
                QTest::keyClick(ed->widget(), Qt::Key_D);
                // Events must be run here, or the list could not appear. The limit of one second
                // keeps a list that never opens from hanging the run; such a pass counts as about
                // 1000 ms.
                while (!ed->extension<CompletionAssist>()->isOpen() && t.elapsed() < 1000)
                    QCoreApplication::processEvents();
                // One more turn, so that painting queued by the list's opening is counted too.
                QCoreApplication::processEvents();
                list << t.nsecsElapsed() / 1e6;
                // The list has to be closed again, or the next pass would find isOpen() true at
                // once and measure nothing.
                QTest::keyClick(ed->widget(), Qt::Key_Escape);
            }
        }
        const QByteArray name = QByteArray("open 1,000,000-char ") + c.name + " (file type set)";
        print(name.constData(), median(load), "< 150 ms");
        const QByteArray keyName = QByteArray("  a keystroke mid-file, wall clock, ") + c.name;
        print(keyName.constData(), median(key), "style sheet, script <= HTML page");
        if (!list.isEmpty())
            print("  CSS property list shown after a letter at the end of the style sheet", median(list), "< 30 ms");
    }
}

// Both commands run through their menu actions, so what an action does on the way to the edit is
// counted. No settle() follows inside the timing: work left queued is not part of these figures.
void benchTags(const QString &html, const QTemporaryDir &)
{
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
        // Five characters at a new place each round: round 3 selects 500030 to 500035. Selecting
        // is not timed.
        ed->select(500000 + i * 10, 500005 + i * 10);
        tag << timeMs([&] { bold->trigger(); });
    }
    print("tag command (Bold) mid-document, 1,000,000 chars", median(tag), "< 2 ms");
    QVector<double> fast;
    for (int i = 0; i < 5; ++i) {
        // Loaded anew outside the timing, so each round works on the whole page and not on the
        // result of the round before.
        ed->loadText(html);
        fast << timeMs([&] { doc->menus().action(QStringLiteral("mnuFastDocument"))->trigger(); });
    }
    print("Fast Document on 1,000,000 chars", median(fast), "< 100 ms");
}

void benchFiles(const QString &html, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("big.htm"));
    {
        // The braces end the QFile here, which flushes and closes it; without that the editor
        // could open a file whose tail is still in the buffer.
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
        // Closed outside both timings, so windows don't pile up and the next round opens the path
        // again. This is why w is declared outside the timed lambda.
        w->parentWidget()->close();
    }
    print("open and show a 1,000,000-char file", median(open), "-");
    print("save it (encode + atomic write)", median(save), "-");
}

void benchFind(const QString &html, const QTemporaryDir &)
{
    // About 100,000 hits in 1,000,000 characters of ordinary markup.
    const QString text = html;
    MainFrame f;
    f.resize(1200, 900);
    f.show();
    HtmlEditor *ed = f.documents().activeDocument()->editor();
    QVector<double> change, engine;
    qint64 hits = 0;
    for (int i = 0; i < 5; ++i) {
        // Needed in each round: after setText(r.text) no space is left in the editor, and another
        // Change All would find nothing.
        ed->loadText(text);
        settle();
        change << timeMs([&] {
            const auto r = FindEngine::changeAll(ed->text(), QStringLiteral(" "), QStringLiteral("_"), {});
            hits = r.count;
            engine << timeMs([&] { FindEngine::changeAll(ed->text(), QStringLiteral(" "), QStringLiteral("_"), {}); });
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
            // The search starts 4 past the selection's start, the length of "bold", so the last
            // hit is not found again: with 1200 to 1204 selected it begins at 1204. Taking the
            // editor's text and selecting the hit are timed along with the search.
            pos = FindEngine::find(ed->text(), QStringLiteral("bold"), ed->selectionStart() + 4, {});
            ed->select(int(pos), int(pos) + 4);
        });
    }
    print("Find Next on one 1,000,000-char line, per hit", median(next), "< 10 ms");
}

// What following the caret in the preview costs on the 1,000,000-character page:
// the elements read once the page is shown, then one look-up a caret move.
void benchPreviewMap(const QString &html, const QTemporaryDir &)
{
    QVector<double> read, looked;
    PreviewMap map;
    for (int i = 0; i < 5; ++i)
        read << timeMs([&] { map = PreviewMap(html); });
    std::printf("  (%d elements)\n", map.count());
    int found = 0;
    for (int i = 0; i < 7; ++i)
        looked << timeMs([&] {
            // Spreads the look-ups over the page: 997 * 1009 is 1,005,973, so on a page of
            // 1,000,000 characters k = 1 asks at 5,973 and k = 2 at 11,946. The remainder keeps
            // each offset inside the page, which must not be empty.
            for (int k = 0; k < 1000; ++k)
                found += map.elementAt(int((qint64(k) * 997 * 1009) % html.size())) >= 0;
        });
    // Letters typed in the middle of the page, each shown in place after a pause.
    const int at = int(html.indexOf(QLatin1String("</p>"), html.size() / 2));
    // The patches go to a copy. It has to describe the text in was, because patch() works from
    // that map, that text and the typed one together.
    PreviewMap shown = map;
    QString was = html;
    QVector<double> patched;
    bool inPlace = true;
    for (int i = 0; i < 6; ++i) {
        // Each letter goes in at the same offset, just before a closing p tag, so it is text of
        // that paragraph and the tags around it stay whole.
        const QString typed = was.left(at) + QLatin1Char('x') + was.mid(at);
        const double ms = timeMs([&] {
            // An empty result means the edit can't be shown in place. The map then stays as it was
            // and inPlace stays false for the remaining rounds, so one failure is enough for the
            // printed "no".
            const std::optional<PreviewPatch> p = PreviewMap::patch(shown, was, typed);
            inPlace = inPlace && p;
            if (p)
                shown.apply(*p);
        });
        if (i > 0) // the first also makes the map the pane's own, as it is there
            patched << ms;
        was = typed;
    }
    std::printf("  (shown in place: %s)\n", inPlace ? "yes" : "no");
    print("Elements of the page read for the preview (once it is shown)", median(read), "< 100 ms");
    print("The element at the caret, 1,000 look-ups", median(looked), "< 1 ms");
    print("A pause in typing shown in place: elements read again, the edit's element found", median(patched), "< 1 ms");
}

// The pointer over a reference to a 20-megapixel photo: its size, then its tooltip.
void benchImages(const QString &, const QTemporaryDir &dir)
{
    QImage photo(5472, 3648, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        // RGB32 keeps a pixel in one 32-bit value, so a scan line can be written as QRgb. A plain
        // surface would shrink to a far smaller JPEG than this pattern. & 255 keeps each part in
        // range: at x = 40, 280 becomes 24.
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    photo.save(path, "JPEG", 85);
    std::printf("  (%.1f MB JPEG)\n", QFileInfo(path).size() / 1e6);
    QVector<double> sized, shown;
    for (int i = 0; i < 7; ++i) {
        sized << timeMs([&] { ImageFiles::read(path); });
        shown << timeMs([&] { ImageFiles::tooltip(path); });
    }
    print("Size of a 20-megapixel JPEG, read from its header", median(sized), "-");
    print("Tooltip of that JPEG (thumbnail, sizes)", median(shown), "< 100 ms");
}

void benchJournal(const QString &html, const QTemporaryDir &dir)
{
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
        // Taking fills the entry that the next line writes, so the order matters. Both steps are
        // called from this thread, one after the other, to give each a figure of its own.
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
    // Declared after bare, so it is destroyed first, while the window it was given still exists.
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

int main(int argc, char *argv[])
{
    // Must come before the QApplication below: a child run goes straight to startupChild, and
    // nothing set up here is part of its start. QByteArray makes == compare the characters, not
    // the pointers.
    if (argc > 1 && QByteArray(argv[1]) == "--startup-child")
        return startupChild(false);
    if (argc > 1 && QByteArray(argv[1]) == "--startup-baseline")
        return startupChild(true);

    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Settings and state are pointed at the scratch folder before any frame is made, so the frames
    // of a run don't work on the user's own. Processes started from here inherit the variable.
    SettingsStore::setInstancePath(dir.filePath(QStringLiteral("settings.ini")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    // Without an argument all sections run. A name that matches none runs nothing and still
    // returns 0.
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    const bool all = what == QLatin1String("all");

    if (all || what == QLatin1String("startup"))
        startup(QCoreApplication::applicationFilePath());

    // Built once and handed to the sections as const; a section that needs a variant makes its own
    // copy.
    const QString html = bigHtml();
    if (all || what == QLatin1String("load"))
        benchLoad(html, dir);

    if (all || what == QLatin1String("code"))
        benchCode(html, dir);

    if (all || what == QLatin1String("tags"))
        benchTags(html, dir);

    if (all || what == QLatin1String("files"))
        benchFiles(html, dir);

    if (all || what == QLatin1String("find"))
        benchFind(html, dir);

    if (all || what == QLatin1String("images"))
        benchImages(html, dir);

    if (all || what == QLatin1String("preview"))
        benchPreviewMap(html, dir);

    if (all || what == QLatin1String("journal"))
        benchJournal(html, dir);

    if (all || what == QLatin1String("keys"))
        benchKeys(html, dir);

    if (all || what == QLatin1String("folding"))
        benchFolding(html, dir);

    if (all || what == QLatin1String("assist"))
        benchAssist(html, dir);

    if (all || what == QLatin1String("spelling"))
        benchSpelling(html, dir);

    if (all || what == QLatin1String("site"))
        benchSite(html, dir);

    if (all || what == QLatin1String("check"))
        benchCheck(html, dir);

    if (all || what == QLatin1String("settings"))
        benchSettings(html, dir);
    return 0;
}

/*
 * Runs argument lists through CommandLine::parse and compares the action, the files with their
 * places and the new-instance flag with what each table row expects. The working folder is a fixed
 * /w, and a lambda answers whether a file exists, so no row depends on the disk. A last test looks
 * at the wording of the help and version texts.
 */
#include "core/shell/CommandLine.h"

#include <QtTest>

using CommandLine::Parsed;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files"); // "path line column" or "- line column"
        const auto row = [](const char *name, const QStringList &args, Parsed::Action action,
                            const QStringList &files) { QTest::newRow(name) << args << int(action) << files; };
        // In the expected files a 0 stands for a line or column that was not given. Help, version
        // and error rows expect no files, even when a name is among the arguments.
        row("nothing", {}, Parsed::Action::Run, {});
        row("names made absolute", {"a.html", "/x/b.htm"}, Parsed::Action::Run, {"/w/a.html 0 0", "/x/b.htm 0 0"});
        row("a place in a file", {"a.html:3", "b.html:4:7"}, Parsed::Action::Run, {"/w/a.html 3 0", "/w/b.html 4 7"});
        // The whole name is looked up before a place is split off. The lambda in parse() reports
        // only /w/odd:12 as existing, so :12 stays in this name, while a.html:3 above loses its
        // :3.
        row("a real file with a colon wins", {"odd:12"}, Parsed::Action::Run, {"/w/odd:12 0 0"});
        row("line and column for the next file only", {"--line", "5", "--column=2", "a.html", "b.html"},
            Parsed::Action::Run, {"/w/a.html 5 2", "/w/b.html 0 0"});
        // The option replaces the line from the name; the column stays 0 because neither of them
        // gave one.
        row("--line over a place in the name", {"--line=9", "a.html:3"}, Parsed::Action::Run, {"/w/a.html 9 0"});
        row("standard input", {"-", "--line", "2", "-"}, Parsed::Action::Run, {"- 0 0", "- 2 0"});
        row("after --, names only", {"--", "--help", "-"}, Parsed::Action::Run, {"/w/--help 0 0", "/w/- 0 0"});
        row("a column alone is on the first line", {"--column=4", "a.html"}, Parsed::Action::Run, {"/w/a.html 1 4"});
        // Qt takes a path that starts with a colon for a built-in resource. With the folder in
        // front it is an ordinary path.
        row("a name like a Qt resource", {":x.html"}, Parsed::Action::Run, {"/w/:x.html 0 0"});
        row("new instance", {"--new-instance", "a.html"}, Parsed::Action::Run, {"/w/a.html 0 0"});
        row("help", {"a.html", "--help"}, Parsed::Action::Help, {});
        row("short help", {"-h"}, Parsed::Action::Help, {});
        row("version", {"--version"}, Parsed::Action::Version, {});
        row("unknown option", {"--bogus", "a.html"}, Parsed::Action::Error, {});
        row("unknown short option", {"-x"}, Parsed::Action::Error, {});
        row("line without a number", {"--line", "x", "a.html"}, Parsed::Action::Error, {});
        row("line zero", {"--line=0", "a.html"}, Parsed::Action::Error, {});
        row("line missing its value", {"--line"}, Parsed::Action::Error, {});
    }

    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        const auto exists = [](const QString &path) { return path == QLatin1String("/w/odd:12"); };
        // The program name goes first, as in a real argument list, and must not turn up among the
        // files.
        const Parsed p = CommandLine::parse(QStringList{"html-quendle"} + args, QStringLiteral("/w"), exists);
        QCOMPARE(int(p.action), action);
        QStringList got;
        for (const auto &f : p.files)
            got << QStringLiteral("%1 %2 %3").arg(f.input ? QStringLiteral("-") : f.path).arg(f.line).arg(f.column);
        QCOMPARE(got, files);
        if (p.action == Parsed::Action::Error)
            QVERIFY(!p.error.isEmpty());
        QCOMPARE(p.newInstance, args.contains(QStringLiteral("--new-instance")));
    }

    void helpAndVersionNameTheProgram()
    {
        const QString help = CommandLine::helpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: html-quendle [options]")));
        // The option is also the failure message, so a failure names the one that the help lacks.
        for (const char *option : {"--help", "--version", "--line", "--column", "--new-instance"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(CommandLine::versionText().startsWith(QStringLiteral("HTML Quendle! ")));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"

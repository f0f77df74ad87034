/*
 * Turns the program's arguments into a Parsed value in two passes. QCommandLineParser goes first:
 * it rejects bad options and settles help and version, which end the work early. The second pass
 * walks the same list by hand and ties each --line and --column to the file that follows. Options
 * sets up the parser for both parse() and helpText(), so the help lists just the options that are
 * accepted.
 */
#include "core/shell/CommandLine.h"

#include "core/Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace CommandLine {
namespace {

struct Options {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
    QCommandLineOption line{QStringLiteral("line"), QStringLiteral("Put the caret on line N of the next file."),
                            QStringLiteral("N")};
    QCommandLineOption column{QStringLiteral("column"),
                              QStringLiteral("Put the caret in column N of that line of the next file."),
                              QStringLiteral("N")};
    QCommandLineOption newInstance{QStringLiteral("new-instance"),
                                   QStringLiteral("Start a separate editor even when one is running.")};

    Options()
    {
        parser.setApplicationDescription(
            Product::Name
            + QStringLiteral(" - a desktop editor for HTML source.\n\n"
                             "Files go to the editor already running for this user on this "
                             "display, if there is one."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(line);
        parser.addOption(column);
        parser.addOption(newInstance);
        parser.addPositionalArgument(QStringLiteral("files"),
                                     QStringLiteral("Files to open; FILE:LINE[:COLUMN] opens at that place, "
                                                    "- reads standard input."),
                                     QStringLiteral("[FILE[:LINE[:COLUMN]]...]"));
    }
};

// Leaves *out alone on failure. toInt() also fails on overflow, so "0", "-3", "abc" and
// "99999999999" are all refused.
bool positiveNumber(const QString &text, int *out)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        return false;
    *out = n;
    return true;
}

} // namespace

Parsed parse(const QStringList &arguments, const QString &currentFolder,
             const std::function<bool(const QString &)> &exists)
{
    Parsed out;
    Options o;
    // Unlike process(), parse() neither prints nor exits, so the caller decides how to show the
    // error. Unknown options stop here, which lets the second pass skip names it does not handle.
    if (!o.parser.parse(arguments)) {
        out.action = Parsed::Action::Error;
        out.error = o.parser.errorText();
        return out;
    }
    if (o.parser.isSet(o.help)) {
        out.action = Parsed::Action::Help;
        return out;
    }
    if (o.parser.isSet(o.version)) {
        out.action = Parsed::Action::Version;
        return out;
    }
    out.newInstance = o.parser.isSet(o.newInstance);
    // A caller's own test replaces the look at the disk; an empty function means the real file
    // system.
    const auto fileExists = exists ? exists : [](const QString &p) { return QFileInfo::exists(p); };
    // QDir would take ":name" for a Qt resource; a name is a file in the folder.
    const auto absolute = [&](const QString &name) {
        return QDir::cleanPath(name.startsWith(QLatin1Char('/')) ? name : currentFolder + QLatin1Char('/') + name);
    };
    // The name is matched lazily, so "a.html:12:5" splits into a.html, 12 and 5 and not into
    // "a.html:12" and 5. A colon inside a name is kept: "a:b.html:7" gives a:b.html and 7.
    static const QRegularExpression place(QStringLiteral("^(.+?):(\\d+)(?::(\\d+))?$"));
    // QCommandLineParser keeps options and names apart; their order matters here.
    int line = 0;
    int column = 0;
    bool onlyNames = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!onlyNames && a == QLatin1String("--")) {
            onlyNames = true;
            continue;
        }
        if (!onlyNames && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
            if (name != QLatin1String("line") && name != QLatin1String("column"))
                continue;
            // value() gives an empty string past the end of the list, which positiveNumber() then
            // refuses.
            const QString value = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : arguments.value(++i);
            int n = 0;
            if (!positiveNumber(value, &n)) {
                out.action = Parsed::Action::Error;
                out.error = QStringLiteral("--%1 needs a number from 1, not \"%2\".").arg(name, value);
                return out;
            }
            (name == QLatin1String("line") ? line : column) = n;
            continue;
        }
        File f;
        if (a == QLatin1String("-") && !onlyNames) {
            f.input = true;
        } else {
            f.path = absolute(a);
            const QRegularExpressionMatch m = place.match(a);
            // A file that really is called "notes:12" is opened under that name; the ending is
            // split off only when no such file exists. Without a column the third capture is empty
            // and toInt() gives 0, which stands for none.
            if (!fileExists(f.path) && m.hasMatch()) {
                f.path = absolute(m.captured(1));
                f.line = m.captured(2).toInt();
                f.column = m.captured(3).toInt();
            }
        }
        if (line)
            f.line = line;
        if (column)
            f.column = column;
        // A column alone is a column of the first line.
        if (f.column > 0 && f.line < 1)
            f.line = 1;
        // Cleared so that the numbers hold for one file only; those after the last file have no
        // effect.
        line = column = 0;
        out.files.append(f);
    }
    return out;
}

QStringList pathsOf(const QVector<File> &files)
{
    QStringList paths;
    for (const File &f : files)
        if (!f.input)
            paths << f.path;
    return paths;
}

QString helpText()
{
    Options o;
    // The parser names whatever program asks, or none without an application object.
    QString text = o.parser.helpText();
    // Without the multiline option ^ matches only the start of the text, so the option
    // descriptions stay untouched.
    static const QRegularExpression usage(QStringLiteral("^Usage: \\S+"));
    return text.replace(usage, QStringLiteral("Usage: html-quendle"));
}

QString versionText()
{
    // "HTML Quendle! 0.5 Beta": the name, then the version as About gives it.
    return Product::Name + QLatin1Char(' ') + QString(Product::VersionText).remove(QStringLiteral("Version "));
}

} // namespace CommandLine

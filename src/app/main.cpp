#include "core/Version.h"
#include "core/documents/DocumentFile.h"
#include "core/shell/CommandLine.h"
#include "gui/commands/Recovery.h"
#include "gui/shell/Splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

// Standard input as text, its encoding found as a file's would be.
QString standardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return QString();
    return DocumentFile::decode(in.readAll()).text;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Parsed parsed = CommandLine::parse(arguments, QDir::currentPath());
    switch (parsed.action) {
    case CommandLine::Parsed::Action::Help:
        std::fputs(CommandLine::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Parsed::Action::Version:
        std::printf("%s\n", CommandLine::versionText().toLocal8Bit().constData());
        return 0;
    case CommandLine::Parsed::Action::Error:
        std::fprintf(stderr, "html-quendle: %s\n\n%s", parsed.error.toLocal8Bit().constData(),
                     CommandLine::helpText().toLocal8Bit().constData());
        return 2;
    case CommandLine::Parsed::Action::Run:
        break;
    }
    // Chromium's sandbox refuses to run as root; root's preview then runs
    // without it, which only matters for pages that attack the engine itself.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("html-quendle"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(Product::Version);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));

    QString input;
    for (const auto &f : parsed.files)
        if (f.input && input.isNull())
            input = standardInput();

    // Logout, shutdown or a closed terminal: unsaved text is journaled before the editor ends.
    Recovery::installSignalHandlers();

    // The run ends when both the splash and the frame are gone, whichever closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    Splash splash;
    QObject::connect(&splash, &Splash::allWindowsClosed, &app, &QCoreApplication::quit);
    splash.setStartupPlaces(parsed.files, input);
    splash.show();
    return app.exec();
}

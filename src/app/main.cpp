#include "core/Version.h"
#include "core/documents/DocumentFile.h"
#include "core/shell/CommandLine.h"
#include "core/shell/InstanceMessage.h"
#include "gui/commands/Recovery.h"
#include "gui/platform/InstanceServer.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/Splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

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
    QString input;
    for (const auto &f : parsed.files)
        if (f.input && input.isNull())
            input = standardInput();

    // An editor already running for this user on this display takes the files;
    // this start then ends at once, before any window.
    const QString socket = InstanceMessage::socketPath();
    if (!parsed.newInstance) {
        InstanceMessage::Message handed{parsed.files, input, qEnvironmentVariable("DESKTOP_STARTUP_ID")};
        if (handed.startupId.isEmpty())
            handed.startupId = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
        if (InstanceMessage::handOver(socket, InstanceMessage::encode(handed), 250))
            return 0;
    }
    // Chromium's sandbox refuses to run as root; root's preview then runs
    // without it, which only matters for pages that attack the engine itself.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("html-quendle"));
    // Ties the windows to the desktop entry (its icon, and the startup notice it finishes).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quendle.htmlquendle"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(Product::Version);

    // Logout, shutdown or a closed terminal: unsaved text is journaled before the editor ends.
    Recovery::installSignalHandlers();

    // The run ends when both the splash and the frame are gone, whichever closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    Splash splash;
    QObject::connect(&splash, &Splash::allWindowsClosed, &app, &QCoreApplication::quit);
    splash.setStartupPlaces(parsed.files, input);
    splash.show();
    // Drawing the icon loads the SVG engine: the splash goes up first.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));

    // Files handed over by later starts go to the frame once it is up.
    QPointer<MainFrame> frame;
    QVector<InstanceMessage::Message> early;
    InstanceServer server;
    QObject::connect(&server, &InstanceServer::arrived, &app, [&](const InstanceMessage::Message &m) {
        if (frame)
            frame->openPlaces(m.files, m.input, false, m.startupId);
        else
            early.append(m);
    });
    QObject::connect(&splash, &Splash::frameShown, &app, [&](MainFrame *shown) {
        frame = shown;
        for (const auto &m : std::exchange(early, {}))
            QTimer::singleShot(0, shown, [shown, m] { shown->openPlaces(m.files, m.input, false, m.startupId); });
    });
    // After the splash is on screen: listening is no part of the first window's time.
    if (!parsed.newInstance)
        QTimer::singleShot(0, &server, [&server, socket] { server.listen(socket); });
    return app.exec();
}

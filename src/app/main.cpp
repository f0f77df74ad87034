#include "core/Version.h"
#include "gui/commands/Recovery.h"
#include "gui/shell/Splash.h"

#include <QApplication>
#include <QFileInfo>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // Chromium's sandbox refuses to run as root; root's preview then runs
    // without it, which only matters for pages that attack the engine itself.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("html-quendle"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(Product::Version);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));

    // Names are made absolute now: the frame later works from the program's folder.
    QStringList files;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &arg : args)
        files << QFileInfo(arg).absoluteFilePath();

    // Logout, shutdown or a closed terminal: unsaved text is journaled before the editor ends.
    Recovery::installSignalHandlers();

    // The run ends when both the splash and the frame are gone, whichever closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    Splash splash;
    QObject::connect(&splash, &Splash::allWindowsClosed, &app, &QCoreApplication::quit);
    splash.setStartupFiles(files);
    splash.show();
    return app.exec();
}

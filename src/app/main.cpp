#include "shell/Splash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("html-quendle"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(QStringLiteral("0.5"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));

    Splash splash;
    splash.show();
    return app.exec();
}

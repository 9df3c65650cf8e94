#include "Version.h"

#include <QCommandLineParser>
#include <QGuiApplication>

// The screen saver. It plays the scene the application hands over in its
// shared folder; until there is something to play it starts and leaves.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorivaneSaver"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}

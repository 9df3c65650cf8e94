#include "Version.h"

#include <QCommandLineParser>
#include <QGuiApplication>

// The desktop widget. It shows what the application writes into the shared
// container; until there is something to show it starts and leaves.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorivaneWidget"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}

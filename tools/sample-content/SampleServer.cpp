// morivane-sample-server <outdir> [--port N] [--port-file FILE]
//
// Serves <outdir> on 127.0.0.1 (the content written by morivane-sample-content
// lives under /v2). When listening it prints the catalogue's base address,
// "http://127.0.0.1:<port>/v2", as its only line on stdout, and writes the
// port to FILE when asked. SIGTERM or SIGINT stops it with exit code 0.

#include "LoopbackHttpServer.h"
#include "Platform/UnixSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morivane-sample-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the sample content on the loopback interface."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("outdir"), QStringLiteral("Folder that holds v2/catalog.json."));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default: any free one)."),
                                        QStringLiteral("N"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"), QStringLiteral("Write the port number to FILE."),
                                            QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.process(app);

    const auto positional = parser.positionalArguments();
    if (positional.size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    const QFileInfo folder(positional.first());
    if (!folder.isDir()) {
        std::fprintf(stderr, "morivane-sample-server: %s is not a folder\n", qPrintable(positional.first()));
        return 2;
    }
    quint16 port = 0;
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint value = parser.value(portOption).toUInt(&ok);
        if (!ok || value > 65535) {
            std::fprintf(stderr, "morivane-sample-server: bad port %s\n", qPrintable(parser.value(portOption)));
            return 2;
        }
        port = quint16(value);
    }

    // signals first, so that a stop asked right after the address line is honoured
    Platform::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &Platform::UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });

    LoopbackHttpServer server;
    server.serveFolder(folder.absoluteFilePath(), QStringLiteral("/"));
    if (!server.start(port)) {
        std::fprintf(stderr, "morivane-sample-server: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }

    if (parser.isSet(portFileOption)) {
        QSaveFile file(parser.value(portFileOption));
        const QByteArray text = QByteArray::number(server.port()) + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            std::fprintf(stderr, "morivane-sample-server: cannot write %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }

    std::printf("http://127.0.0.1:%u/v2\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}

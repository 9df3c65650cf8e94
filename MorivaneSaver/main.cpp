#include "SaverController.h"
#include "SaverWindow.h"

#include "Clock.h"
#include "Linux/FfmpegVideoLoopers.h"
#include "Linux/LinuxPowerSource.h"
#include "Linux/X11HostWindow.h"
#include "UnixSignals.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <memory>

// The screen saver. A saver host (XScreenSaver, xfce4-screensaver,
// mate-screensaver) runs it with -root and names its window in
// XSCREENSAVER_WINDOW; the saver then draws in a child of that window, at
// its size. Started by hand (-window) it opens a full-screen window of its own.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorivaneSaver"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Draws in the saver host's window."));
    const QCommandLineOption ownWindow(QStringLiteral("window"), QStringLiteral("Opens a full-screen window."));
    const QCommandLineOption windowId(QStringLiteral("window-id"), QStringLiteral("Draws in the window ID."),
                                      QStringLiteral("ID"));
    // the folder the application hands the scene over in, when not the user's own
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Reads the scene from FOLDER."),
                                    QStringLiteral("FOLDER"));
    parser.addOptions({root, ownWindow, windowId, folder});
    parser.process(app);

    std::optional<quint32> hostId;
    if (parser.isSet(windowId)) {
        hostId = Platform::X11HostWindow::parseId(parser.value(windowId));
        if (!hostId) {
            std::fprintf(stderr, "morivane-saver: « %s » n’est pas un identifiant de fenêtre\n",
                         qPrintable(parser.value(windowId)));
            return 2;
        }
    } else if (!parser.isSet(ownWindow)) {
        hostId = Platform::X11HostWindow::parseId(qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    }

    Platform::LinuxPowerSource power;
    Platform::FfmpegVideoLoopers loopers{Platform::Clock::system()};
    SaverWindow window;
    SaverController::Folders folders = SaverController::Folders::standard();
    if (parser.isSet(folder))
        folders.shared = parser.value(folder);
    SaverController controller(window, loopers, power, Platform::Clock::system(), folders);

    std::unique_ptr<Platform::X11HostWindow> host;
    std::unique_ptr<QWindow> foreign;
    if (hostId) {
        host = std::make_unique<Platform::X11HostWindow>(*hostId);
        if (!host->isValid()) {
            std::fprintf(stderr, "morivane-saver: la fenêtre 0x%x n’existe pas\n", *hostId);
            return 1;
        }
        foreign.reset(QWindow::fromWinId(WId(*hostId)));
        window.setParent(foreign.get());
        window.setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        window.setGeometry(QRect(QPoint(0, 0), host->size()));
        QObject::connect(host.get(), &Platform::X11HostWindow::resized, &window,
                         [&window](QSize size) { window.setGeometry(QRect(QPoint(0, 0), size)); });
        QObject::connect(host.get(), &Platform::X11HostWindow::mappedChanged, &controller, [&controller](bool mapped) {
            if (mapped)
                controller.startAnimation();
            else
                controller.windowLost();
        });
        QObject::connect(host.get(), &Platform::X11HostWindow::gone, &app, [&controller] {
            controller.stopAnimation();
            QCoreApplication::exit(0);
        });
    }

    Platform::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &Platform::UnixSignals::terminationRequested, &app, [&controller] {
        controller.stopAnimation();
        QCoreApplication::exit(0);
    });
    QObject::connect(&window, &SaverWindow::firstShown, &controller, [&controller] { controller.startAnimation(); });

    controller.setUp();
    if (hostId) {
        window.show();
    } else {
        // without a window manager a full-screen window keeps its own size
        if (auto *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->geometry());
        window.showFullScreen();
    }
    const int status = app.exec();
    // the host's window may be gone, and ours with it: nothing more is drawn
    controller.stopAnimation();
    window.setParent(nullptr);
    return status;
}

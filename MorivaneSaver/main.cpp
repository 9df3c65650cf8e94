#include "SaverController.h"
#include "SaverWindow.h"

#include "Clock.h"
#include "Linux/FfmpegVideoLoopers.h"
#include "Linux/LinuxPowerSource.h"
#include "Linux/X11HostWindow.h"
#include "UnixSignals.h"
#include "Version.h"
#include "Shared/DisplayCheck.h"
#include "Shared/InterfaceLanguage.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <optional>

// The screen saver. A saver host (XScreenSaver, xfce4-screensaver,
// mate-screensaver) runs it with -root and names its window in
// XSCREENSAVER_WINDOW; the saver then draws in a child of that window, at
// its size. Started by hand (-window) it opens a full-screen window of its own.
int main(int argc, char *argv[])
{
    // a saver host may tell the saver to leave while it is still starting
    Platform::UnixSignals::catchNow();
    const auto nameProgram = [] {
        QCoreApplication::setApplicationName(QStringLiteral("MorivaneSaver"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    };
    // the command line first, with no display needed: --help and --version end here
    std::optional<QString> windowIdValue;
    std::optional<QString> folderValue;
    bool ownWindowAsked = false;
    std::optional<quint32> hostId;
    {
        QCoreApplication probe(argc, argv);
        nameProgram();
        InterfaceLanguage::install();
        QCommandLineParser parser;
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addVersionOption();
        const QCommandLineOption root(QStringLiteral("root"), QCoreApplication::translate("SaverMain", "Dessine dans la fenêtre de l’hôte de l’économiseur."));
        const QCommandLineOption ownWindow(QStringLiteral("window"), QCoreApplication::translate("SaverMain", "Ouvre une fenêtre plein écran."));
        const QCommandLineOption windowId(QStringLiteral("window-id"), QCoreApplication::translate("SaverMain", "Dessine dans la fenêtre ID."),
                                          QStringLiteral("ID"));
        // the folder the application hands the scene over in, when not the user's own
        const QCommandLineOption folder(QStringLiteral("folder"), QCoreApplication::translate("SaverMain", "Lit la scène dans DOSSIER."), QCoreApplication::translate("SaverMain", "DOSSIER"));
        parser.addOptions({root, ownWindow, windowId, folder});
        parser.process(probe);
        if (parser.isSet(windowId))
            windowIdValue = parser.value(windowId);
        if (parser.isSet(folder))
            folderValue = parser.value(folder);
        ownWindowAsked = parser.isSet(ownWindow);

        // answered while the probe's translations are in
        if (windowIdValue) {
            hostId = Platform::X11HostWindow::parseId(*windowIdValue);
            if (!hostId) {
                std::fprintf(stderr, "morivane-saver: %s\n",
                             qUtf8Printable(QCoreApplication::translate("SaverMain", "« %1 » n’est pas un identifiant de fenêtre")
                                                .arg(*windowIdValue)));
                return 2;
            }
        } else if (!ownWindowAsked) {
            hostId = Platform::X11HostWindow::parseId(qEnvironmentVariable("XSCREENSAVER_WINDOW"));
        }
        if (!DisplayCheck::canShowWindows()) {
            std::fprintf(stderr, "morivane-saver: %s\n",
                         qUtf8Printable(QCoreApplication::translate("SaverMain", "pas d’affichage : ni DISPLAY ni WAYLAND_DISPLAY n’est défini")));
            return 1;
        }
    }

    QGuiApplication app(argc, argv);
    nameProgram();
    InterfaceLanguage::install();
    QGuiApplication::setQuitOnLastWindowClosed(false);

    Platform::LinuxPowerSource power;
    Platform::FfmpegVideoLoopers loopers{Platform::Clock::system()};
    SaverWindow window;
    SaverController::Folders folders = SaverController::Folders::standard();
    if (folderValue)
        folders.shared = *folderValue;
    SaverController controller(window, loopers, power, Platform::Clock::system(), folders);

    std::unique_ptr<Platform::X11HostWindow> host;
    std::unique_ptr<QWindow> foreign;
    if (hostId) {
        host = std::make_unique<Platform::X11HostWindow>(*hostId);
        if (!host->isValid()) {
            std::fprintf(stderr, "morivane-saver: %s\n",
                         qUtf8Printable(QCoreApplication::translate("SaverMain", "la fenêtre 0x%1 n’existe pas").arg(*hostId, 0, 16)));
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

#include "Foundation/AppLanguage.h"
#include "App/AppState.h"
#include "App/MiniPlayer.h"
#include "Foundation/Defaults.h"
#include "App/IntentBridge.h"
#include "App/IntentCommand.h"
#include "App/IntentService.h"
#include "Foundation/Log.h"
#include "Foundation/TestMode.h"
#include "Services/System/StartupService.h"
#include "Shared/DisplayCheck.h"
#include "Services/System/UpdaterService.h"
#include "Services/Audio/SoundVault.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"
#include "UI/Scene/WindowSight.h"
#include "Services/Sky/LanternClock.h"
#include "Services/System/Appearance.h"
#include "Services/System/HotKeyService.h"
#include "App/Navigator.h"
#include "UI/Design/FloatingPanel.h"
#include "UI/Scene/TryOnWindows.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "UI/MiniPlayer/QuickMiniPlayerWindow.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Design/Theme.h"
#include "UI/Shell/AppDelegate.h"
#include "UI/Shell/AppServices.h"
#include "UI/Shell/ChromeLayout.h"
#include "UI/Library/ImportChooser.h"
#include "UI/Shell/GraphicsWarmUp.h"
#include "UI/Shell/LaunchRequest.h"
#include "UI/Shell/MenuModel.h"
#include "UI/Shell/RemoveWallpaper.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/TrayIcon.h"
#include "UI/Shell/VisibleItems.h"
#include "UI/Shell/WindowCoordinator.h"
#include "UI/Panel/PanelModel.h"
#include "UI/Panel/TrayPanel.h"
#include "UI/Splash/QuickSplashDesktop.h"
#include "UI/Splash/SplashController.h"

#include "Platform/Clock.h"
#include "Platform/ClockSleep.h"
#include "Platform/Facility.h"
#include "Platform/MediaBackend.h"
#include "Platform/Linux/DBusAppInstance.h"
#include "Platform/Linux/DBusIntentTransport.h"
#include "Platform/Linux/DBusTestProbe.h"
#include "Platform/Linux/DBusNotifications.h"
#include "Platform/Linux/DBusWidgetCenter.h"
#include "Platform/Linux/FfmpegVideoFrames.h"
#include "Platform/Linux/FfmpegVideoLoopers.h"
#include "Platform/Linux/LibheifWriter.h"
#include "Platform/Linux/LinuxAudioOutput.h"
#include "Platform/Linux/LinuxCompositing.h"
#include "Platform/Linux/X11WindowKinds.h"
#include "Platform/Linux/X11OtherWindows.h"
#include "Platform/Linux/LinuxDesktopFacilities.h"
#include "Platform/Linux/LinuxDisplaySleep.h"
#include "Platform/Linux/LinuxFileManager.h"
#include "Platform/Linux/PortalFileChooser.h"
#include "Platform/Linux/LinuxPictureCheck.h"
#include "Platform/Linux/LinuxLocationProvider.h"
#include "Platform/Linux/LinuxMotionPreference.h"
#include "Platform/Linux/LinuxNetworkStatus.h"
#include "Platform/Linux/LinuxPowerSource.h"
#include "Platform/Linux/LinuxSleepMonitor.h"
#include "Platform/Linux/DesktopWindowButtonLayout.h"
#include "Platform/Linux/MprisNowPlaying.h"
#include "Platform/Linux/PortalColorScheme.h"
#include "Platform/Linux/QtSystemTray.h"
#include "Platform/Linux/PulseMicrophoneMonitor.h"
#include "Platform/Linux/SettingsPortal.h"
#include "Platform/Linux/X11DesktopWindows.h"
#include "Platform/Linux/X11HotKeys.h"
#include "Platform/Linux/X11MonitorPower.h"
#include "Platform/Linux/X11StartupNotification.h"
#include "Platform/Linux/X11TaskbarPresence.h"
#include "Platform/Linux/X11WindowHints.h"
#include "Platform/Linux/X11WindowCoverage.h"
#include "Platform/Linux/XdgAutostartLoginItem.h"
#include "Platform/UnixSignals.h"
#include "Version.h"

#include <QJsonDocument>
#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QElapsedTimer>
#include <QIcon>
#include <QWindow>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>

#include <QCoro/QCoroTask>
#include <QtQml/qqmlextensionplugin.h>

#include <malloc.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Morivane_UIPlugin)

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Morivane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("corvalisstudio.com"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
}

// `morivane --intent NAME [VALUE]` and `morivane --list-shortcuts`: a short
// client of the running instance, with no window and no display.
int runCommandLine(int argc, char *argv[])
{
    // A launcher's action that runs an intent waits for this start to show a
    // window, which it never does: told once the command has ended. The
    // application this command may start is not the one the launcher meant.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    qunsetenv("DESKTOP_STARTUP_ID");
    const auto completeStartup = qScopeGuard([&] { Platform::completeStartup(qgetenv("DISPLAY"), startupId); });
    QCoreApplication app(argc, argv);
    nameApplication();
    AppLanguage::updateTranslations();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption intent(IntentCommand::kIntentOption,
                                    QCoreApplication::translate("CommandLine", "Lance une action dans Morivane ouvert (valeur éventuelle ensuite)."),
                                    QCoreApplication::translate("CommandLine", "action"));
    const QCommandLineOption list(IntentCommand::kListOption, QCoreApplication::translate("CommandLine", "Liste les raccourcis et leurs phrases."));
    parser.addOption(intent);
    parser.addOption(list);
    parser.addPositionalArgument(QCoreApplication::translate("CommandLine", "valeur"), QCoreApplication::translate("CommandLine", "La durée du minuteur ou l'identifiant de l'ambiance."));
    parser.process(app);
    AppLanguage::updateTranslations();

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.isSet(list)) {
        IntentCommand::listShortcuts(out);
        return 0;
    }
    if (parser.values(intent).size() > 1) {
        err << QCoreApplication::translate("IntentCommand", "Une seule action à la fois.") << Qt::endl;
        return 2;
    }
    const auto values = parser.positionalArguments();
    if (values.size() > 1) {
        err << QCoreApplication::translate("CommandLine", "Une seule valeur est attendue.") << Qt::endl;
        return 2;
    }

    const QString id = QString::fromLatin1(Morivane::kAppId);
    Platform::DBusAppInstance instance(id, Platform::Clock::system());
    Platform::DBusIntentTransport transport(id);
    // The program itself, with no argument and its output apart from ours.
    const auto start = [] {
        QProcess process;
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    };
    IntentCommand command(instance, transport, start, out, err);
    std::optional<QString> value;
    if (!values.isEmpty())
        value = values.first();
    // queued: a command that answers without waiting ends before the loop runs
    QCoro::connect(command.run(parser.value(intent), value), &app, [&app](int status) {
        QMetaObject::invokeMethod(&app, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    });
    return app.exec();
}

// The options of a start of the application itself.
struct StartOptions
{
    QCommandLineOption contentBase{QStringLiteral("content-base"),
                                   QCoreApplication::translate("CommandLine", "Adresse du serveur de contenu pour cette session."),
                                   QStringLiteral("url")};
    // passed by the login entry; read by StartupService::launchedAtLogin
    QCommandLineOption login{StartupService::kLoginFlag.mid(2), QCoreApplication::translate("CommandLine", "Ouverture à la connexion.")};
    // handled before the application starts (runCommandLine); listed for --help
    QCommandLineOption intent{IntentCommand::kIntentOption,
                              QCoreApplication::translate("CommandLine", "Lance une action dans Morivane ouvert (valeur éventuelle ensuite)."),
                              QCoreApplication::translate("CommandLine", "action")};
    QCommandLineOption list{IntentCommand::kListOption, QCoreApplication::translate("CommandLine", "Liste les raccourcis et leurs phrases.")};
    QCommandLineOption page{Navigator::kPageOption.mid(2), QCoreApplication::translate("CommandLine", "Ouvre cette page de la galerie."),
                            QCoreApplication::translate("CommandLine", "page")};
    QCommandLineOption panel{QStringLiteral("panel"), QCoreApplication::translate("CommandLine", "Ouvre le panneau de Morivane près du pointeur.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral("Morivane"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({contentBase, login, intent, list, page, panel});
        parser.addPositionalArgument(QCoreApplication::translate("CommandLine", "lien"),
                                     QCoreApplication::translate("CommandLine", "Un lien morivane:// à ouvrir."),
                                     QCoreApplication::translate("CommandLine", "[lien]"));
    }
};

// `--help`, `--version` and a mistaken option are answered before anything
// needs a display; the process ends there when they are. False when the
// start cannot show windows, once that is said.
bool readCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameApplication();
    AppLanguage::updateTranslations();
    const StartOptions options;
    QCommandLineParser parser;
    options.addTo(parser);
    parser.process(app);
    if (DisplayCheck::canShowWindows())
        return true;
    fprintf(stderr, "%s\n",
            qUtf8Printable(QCoreApplication::translate(
                "CommandLine", "Morivane a besoin d'un affichage : ni DISPLAY ni WAYLAND_DISPLAY n'est défini.")));
    return false;
}

Platform::XdgAutostartLoginItem::Entry loginEntry()
{
    return {QString::fromLatin1(Morivane::kAppId), QStringLiteral("Morivane"),
            QCoreApplication::applicationFilePath(), {StartupService::kLoginFlag}};
}

bool onX11()
{
    return qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

// What runs in the one running instance: the platform facilities of this
// session, then the application's services built on them.
struct Running
{
    explicit Running(IntentBridge &intents)
        : state(AppState::Facilities{desktop.displays(), desktop.pictures(), windows, sharedLoopers, motion, power,
                                     displaySleep, sleepMonitor, &location, heic, frames, pictureCheck, notifications, loginItem,
                                     hotKeys, fileManager, network, microphones, nowPlaying, widgetCenter, &audioOutput,
                                     onX11() ? &otherWindows : nullptr},
                AppState::Folders{SoundVault::defaultScratch(), {}, SaverHandOff::Folders::standard()},
                Defaults::standard(), Platform::Clock::system(), networkAccess, intents)
    {
        SharedVideoLoopers::provide(&sharedLoopers);
        WindowSight::provideCoverage(&windowCoverage);
    }

    Platform::LinuxPowerSource power;
    Platform::ScopedFacility<Platform::PowerSource> powerFacility{&power};
    Platform::DBusNotifications notifications;
    Platform::LinuxLocationProvider location;
    Platform::LinuxSleepMonitor sleepMonitor{Platform::Clock::system()};
    Platform::LinuxFileManager fileManager;
    Platform::LinuxDesktopFacilities desktop;
    Platform::X11DesktopWindows windows;
    Platform::FfmpegVideoLoopers loopers{Platform::Clock::system()};
    // the desktop's loops and the interface's previews share one decoder per file
    SharedVideoLoopers sharedLoopers{loopers};
    Platform::X11WindowCoverage windowCoverage;
    // the other programs' windows a try-on puts out of sight, on X11 only
    Platform::X11OtherWindows otherWindows;
    Platform::SettingsPortal portal{QDBusConnection::sessionBus()};
    Platform::LinuxMotionPreference motion{portal, Platform::LinuxMotionPreference::defaultKdeGlobalsPath()};
    Platform::LinuxDisplaySleep displaySleep{QDBusConnection::sessionBus(),
                                             std::make_unique<Platform::X11MonitorPower>(qgetenv("DISPLAY"))};
    Platform::LibheifWriter heic;
    Platform::FfmpegVideoFrames frames;
    Platform::LinuxPictureCheck pictureCheck;
    Platform::XdgAutostartLoginItem loginItem{loginEntry()};
    Platform::X11HotKeys hotKeys;
    Platform::LinuxNetworkStatus network;
    Platform::PulseMicrophoneMonitor microphones{Platform::Clock::system()};
    Platform::LinuxAudioOutput audioOutput;
    Platform::DBusWidgetCenter widgetCenter{QString::fromLatin1(Morivane::kAppId)};
    Platform::MprisNowPlaying nowPlaying{Platform::Clock::system(), QString::fromLatin1(Morivane::kAppId)};
    QNetworkAccessManager networkAccess;
    AppState state;
};

// With MORIVANE_STARTUP_TIMING set (the shell benchmark), the longest pause
// of the interface thread from start to the gallery's first frame, logged then.
class StartupPauses : public QObject
{
public:
    StartupPauses()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(5);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_sinceTick.start();
        m_tick.start();
    }
    void report()
    {
        if (!m_tick.isActive())
            return;
        m_tick.stop();
        m_longest = std::max(m_longest, m_sinceTick.elapsed());
        qCInfo(lcApp, "plus longue pause du fil de l'interface : %lld ms", qlonglong(m_longest));
    }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// What the user sees, built on the running application: the scene host
// with its QML engine, the services handed to QML, the gallery's window
// coordinator, the menus, the delegate and the tray icon.
struct Interface
{
    explicit Interface(Running &running)
        : state(running.state)
        , colorScheme(running.portal)
        , appearance(Defaults::standard(), colorScheme, running.motion)
        , theme(appearance, QFontDatabase::systemFont(QFontDatabase::GeneralFont))
        , interfaceClock(Platform::Clock::system())
        , host(Defaults::standard(), taskbar)
        , coordinator(state.navigator())
        , menu(MenuModel::Services{state.catalog(), state.wallpaper(), state.rotation(), state.mixer(), &state.updater()},
               host, coordinator,
               MenuModel::Hooks{[this] { removeWallpaper.confirm(&state.wallpaper()); },
                                [this] { return state.mini().isOpen(); }, [this] { state.mini().toggle(); },
                                [this] {
                                    return state.hotKeys().registered().contains(HotKeyService::Action::BareDesktop);
                                },
                                {}})
        , services(AppServices::Services{&state.catalog(), &state.wallpaper(), &state.rotation(), &state.updater(),
                                         &state.startup(), &state.notifications(), &state.cache(),
                                         &state.connectivity(), &state.audioLibrary(), &state.mixer(),
                                         &state.myWallpapers(), &state.navigator(), &state.desktopPreview(),
                                         &state.mini()},
                   coordinator, host, &menu)
        , delegate(coordinator, Platform::Clock::system(),
                   AppDelegate::Hooks{[this] { state.vault().purgeScratch(); }, {}, {}, {}})
        , buttonLayout(running.portal, Platform::DesktopWindowButtonLayout::defaultKwinrcPath(),
                       qEnvironmentVariable("XDG_CURRENT_DESKTOP"))
        // the lantern drawn light on a dark panel, dark on a light one
        , tray([this](const QString &name) {
            return QIcon(QStringLiteral(":/morivane/tray/%1%2.svg").arg(name, colorScheme.isDark() ? QString() : QStringLiteral("-light")));
        })
        , trayIcon(tray, state.lantern(), coordinator)
        , panelModel(PanelModel::Services{state.catalog(), state.wallpaper(), state.rotation(), state.updater(),
                                          state.mixer(), state.audioLibrary()},
                     host, coordinator, Platform::Clock::system(),
                     PanelModel::Hooks{[this] {
                                           if (auto *gallery = host.gallery()) {
                                               gallery->raise();
                                               gallery->requestActivate();
                                           }
                                       },
                                       [this] { delegate.terminate(); }})
        , trayPanel(host.engine(), panelModel, tray, trayIcon,
                    TrayPanel::Hooks{[](QWindow *window) { Platform::X11WindowHints::markAsFloating(quint32(window->winId())); }, {}})
        , splashDesktop(host.engine(), compositing)
        , floatingPanel(host.engine(), windowKinds, compositing)
        , miniWindow(floatingPanel, {{QStringLiteral("mini"), QVariant::fromValue<QObject *>(&state.mini())},
                                     {QStringLiteral("mixer"), QVariant::fromValue<QObject *>(&state.mixer())},
                                     {QStringLiteral("library"), QVariant::fromValue<QObject *>(&state.audioLibrary())},
                                     {QStringLiteral("wallpaper"), QVariant::fromValue<QObject *>(&state.wallpaper())},
                                     {QStringLiteral("catalog"), QVariant::fromValue<QObject *>(&state.catalog())}})
        , splash(Platform::Clock::system(), Defaults::standard(), splashDesktop, running.motion,
                 SplashController::Launch{StartupService::launchedAtLogin(), TestMode::isOn()})
    {
        Theme::provide(&theme);
        InterfaceClock::provide(&interfaceClock);
        AppServices::provide(&services);
        ChromeLayout::provide(&buttonLayout);
        ImportChooser::provide(&fileChooser);
        RemoveWallpaper::provide(&removeWallpaper);
        coordinator.registerOpener([this] { host.openGallery(); });
        // the mini player brings the gallery up the one way, splash skipped;
        // the menu's item follows whether it is open
        state.mini().openGallery = [this] { coordinator.openGalleryWindow(std::nullopt, true); };
        state.mini().setWindow(&miniWindow);
        QObject::connect(&state.mini(), &MiniPlayerControl::isOpenChanged, &menu,
                         [this] { menu.setHooks(menu.hooks()); });
        host.setTerminate([this] { delegate.terminate(); });
        QObject::connect(&colorScheme, &Platform::DesktopColorScheme::isDarkChanged, &trayIcon, [this] { trayIcon.refresh(); });
        // with no tray, the panel opens from the application menu (and `morivane --panel`)
        menu.hooks().trayMissing = [this] { return !tray.isAvailable(); };
        menu.hooks().openPanel = [this] { trayPanel.open(); };
        QObject::connect(&tray, &Platform::Tray::availabilityChanged, &menu, [this] { menu.setHooks(menu.hooks()); });

        // the splash plays first; the launch ambiance waits for its end, and
        // whatever opens the gallery cuts it short
        delegate.setShowSplash([this] { splash.showIfNeeded(false); });
        // quitting during a try-on puts the former desktop back first
        state.desktopPreview().setWindows(&tryOnWindows);
        delegate.setRevertTryOn([this] { return state.desktopPreview().revertBeforeQuit(); });
        coordinator.setSplash({[this] { return splash.isShowing(); }, [this] { splash.skip(); }});
        state.setSplashShowing([this] { return splash.isShowing(); });

        // the confirmation before the scene leaves the desktop, one for the
        // application, built the first time it is asked (it shows while asking)
        QObject::connect(&removeWallpaper, &RemoveWallpaper::askingChanged, &removeWallpaper, [this] {
            if (removeDialog || !removeWallpaper.asking())
                return;
            QQmlComponent dialog(&host.engine());
            dialog.setData("import Morivane.UI\nRemoveWallpaperDialog {}\n", QUrl(QStringLiteral("qrc:/morivane/remove-dialog.qml")));
            removeDialog.reset(dialog.create());
            if (!removeDialog)
                qCWarning(lcApp, "%s", qUtf8Printable(dialog.errorString()));
        });
    }
    ~Interface()
    {
        state.mini().setWindow(nullptr);
        // the gallery window before the rest: its bindings read the services,
        // the menu and the coordinator, which go before the host that holds it
        host.destroyGallery();
        removeDialog.reset();
        state.setSplashShowing({});
        RemoveWallpaper::provide(nullptr);
        state.desktopPreview().setWindows(nullptr);
        ChromeLayout::provide(nullptr);
        ImportChooser::provide(nullptr);
    }

    AppState &state;
    Platform::PortalColorScheme colorScheme;
    Appearance appearance;
    Theme theme;
    InterfaceClock interfaceClock;
    Platform::X11TaskbarPresence taskbar;
    SceneHost host;
    WindowCoordinator coordinator;
    MenuModel menu;
    AppServices services;
    AppDelegate delegate;
    Platform::DesktopWindowButtonLayout buttonLayout;
    // the desktop's own file chooser, through its portal
    Platform::PortalFileChooser fileChooser{QDBusConnection::sessionBus()};
    Platform::QtSystemTray tray;
    TrayIcon trayIcon;
    PanelModel panelModel;
    TrayPanel trayPanel;
    RemoveWallpaper removeWallpaper{nullptr};
    Platform::LinuxCompositing compositing;
    QuickSplashDesktop splashDesktop;
    Platform::X11WindowKinds windowKinds;
    // the try-on bar's and the mini player's windows
    FloatingPanel floatingPanel;
    TryOnWindows tryOnWindows{floatingPanel, state.desktopPreview()};
    QuickMiniPlayerWindow miniWindow;
    SplashController splash;
    std::unique_ptr<QObject> removeDialog;
};

} // namespace

namespace {

// After a failed hand-over: whether the running instance went away (it was
// quitting) within a few seconds and this process claimed its place.
QCoro::Task<bool> takeOverFromLeavingInstance(Platform::AppInstance &instance)
{
    using namespace std::chrono_literals;
    constexpr auto kPoll = 100ms;
    constexpr int kPolls = 50;
    for (int poll = 0; poll < kPolls; ++poll) {
        if (!co_await instance.isRunning())
            co_return co_await instance.claim() != Platform::AppInstance::Role::Secondary;
        co_await Platform::sleepFor(Platform::Clock::system(), kPoll);
    }
    co_return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Large blocks (decoded pictures, the gallery's textures on their way up)
    // get mappings of their own, handed back whole when freed. Left to its
    // own rule, the allocator raises that limit after the first large free
    // and later keeps such blocks inside its heaps, where the memory of a
    // closed gallery stayed resident and grew at each opening.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    Log::installHandler();
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        if (IntentCommand::isCommandLine(arguments))
            return runCommandLine(argc, argv);
    }
    if (!readCommandLine(argc, argv))
        return 1;
    // a termination asked for while the application object is made still ends cleanly
    Platform::UnixSignals::catchNow();

    // Qt takes it from the environment for the first window; a start handed
    // over shows none and tells the launcher itself
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    Platform::chooseMediaBackend();
    // a QApplication: the tray icon needs one
    QApplication app(argc, argv);
    // closing the gallery window never ends the application
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<Interface> interface;
    // First thing: a termination asked for during start-up still ends cleanly.
    Platform::UnixSignals signals_;
    QObject::connect(&signals_, &Platform::UnixSignals::terminationRequested, &app, [&interface](int number) {
        qCInfo(lcApp, "arrêt demandé (signal %d)", number);
        if (interface)
            interface->delegate.terminate();
        else
            QCoreApplication::quit();
    });

    std::unique_ptr<StartupPauses> startupPauses;
    if (qEnvironmentVariableIsSet("MORIVANE_STARTUP_TIMING"))
        startupPauses = std::make_unique<StartupPauses>();
    nameApplication();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Morivane::kAppId));
    AppLanguage::updateTranslations();

    const StartOptions options;
    const auto &contentBase = options.contentBase;
    QCommandLineParser parser;
    options.addTo(parser);
    parser.process(app);

    qCInfo(lcApp, "Morivane %s (Qt %s), langue %s%s", qUtf8Printable(UpdaterService::version()), qVersion(),
           qUtf8Printable(AppLanguage::code()), StartupService::launchedAtLogin() ? ", ouvert à la connexion" : "");

    // One running instance: the intents are offered before the name is
    // claimed, so that they answer as soon as it is ours; they answer that
    // Morivane is not ready until the application state fills the bridge.
    const QString appId = QString::fromLatin1(Morivane::kAppId);
    Platform::DBusAppInstance instance(appId, Platform::Clock::system());
    Platform::DBusIntentTransport intentTransport(appId);
    IntentBridge intentBridge(Platform::Clock::system());
    IntentService intents(intentBridge, intentTransport);
    intents.serve();
    // a run under the test suite tells the test that drives it where its
    // windows and their items are, so that it can point at them
    std::unique_ptr<Platform::DBusTestProbe> probe;
    if (TestMode::isOn())
        probe = std::make_unique<Platform::DBusTestProbe>(
            appId, [] { return QString::fromUtf8(QJsonDocument(VisibleItems::describe()).toJson(QJsonDocument::Compact)); });
    const LaunchRequest launch = LaunchRequest::fromArguments(QCoreApplication::arguments());
    QObject::connect(&instance, &Platform::AppInstance::handedOver, &app, [&interface](const QStringList &arguments) {
        qCInfo(lcApp, "second lancement : %lld argument(s) transmis", qlonglong(arguments.size()));
        if (!interface)
            return;
        const auto request = LaunchRequest::fromArguments(QStringList{QString()} + arguments);
        if (request.isEmpty()) {
            interface->delegate.reopen();
            return;
        }
        if (request.panel) {
            interface->trayPanel.open();
            if (!request.page && !request.link)
                return;
        }
        if (request.link) {
            // as the first start's link: once the scenes are known, so that
            // a scene it names is found, however early it comes
            if (interface->state.contentLoaded()) {
                interface->host.deliverLink(*request.link);
            } else {
                SceneHost *host = &interface->host;
                QObject::connect(
                    &interface->state, &AppState::contentLoadedChanged, host,
                    [host, link = *request.link] { host->deliverLink(link); }, Qt::SingleShotConnection);
            }
        }
        interface->coordinator.openGalleryWindow(request.page, true);
    });

    std::unique_ptr<Running> running;
    GraphicsWarmUp graphics;
    const auto startRunning = [&] {
        // the window the launch opens needs the graphics driver: loaded
        // meanwhile, beside the services
        if (!StartupService::launchedAtLogin())
            graphics.start();
        if (parser.isSet(contentBase)) {
            if (ContentAddress::setSessionBase(parser.value(contentBase)))
                qCInfo(lcApp, "contenu : %s", qUtf8Printable(ContentAddress::base(Defaults::standard())));
            else
                qCWarning(lcApp, "adresse de contenu ignorée (http ou https attendu) : %s",
                          qUtf8Printable(parser.value(contentBase)));
        }
        // Services receive these through their constructors, with
        // `Platform::Clock::system()`. Only the functions with no instance (the
        // power sample, the display identity, the default desktop picture) read
        // the installed power source, displays and desktop pictures.
        running = std::make_unique<Running>(intentBridge);
        qCInfo(lcFond, "images de bureau : %s", qUtf8Printable(running->desktop.desktopName()));
        interface = std::make_unique<Interface>(*running);
        if (startupPauses)
            QObject::connect(&interface->host, &SceneHost::galleryFirstFrame, &app, [&startupPauses] {
                if (startupPauses)
                    startupPauses->report();
            });
        // the first start's link once the scenes are known, so that a scene it names is found
        if (launch.link) {
            const auto deliver = [&interface, link = *launch.link] {
                interface->host.deliverLink(link);
                interface->coordinator.openGalleryWindow(std::nullopt, true);
            };
            if (running->state.contentLoaded())
                deliver();
            else
                QObject::connect(&running->state, &AppState::contentLoadedChanged, &app, deliver,
                                 Qt::SingleShotConnection);
        }
        interface->delegate.launched(StartupService::launchedAtLogin());
        // An ordinary start presents the gallery at once, brought forward
        // and given the keyboard, behind the splash when one plays; the
        // delegate's later opening finds it up and leaves it. A start at
        // login shows none. Built on the next turn of the event loop, so
        // that the interface thread is not held for the services and the
        // window in one go.
        if (!StartupService::launchedAtLogin()) {
            WindowCoordinator *coordinator = &interface->coordinator;
            QTimer::singleShot(0, coordinator, [coordinator] { coordinator->openGalleryWindow(std::nullopt, false); });
        }
        if (launch.panel)
            interface->trayPanel.open();
    };

    bool handedOver = false;
    QCoro::connect(instance.claim(), &app, [&](Platform::AppInstance::Role role) {
        if (role != Platform::AppInstance::Role::Secondary) {
            startRunning();
            return;
        }
        handedOver = true;
        // said to the one who started it, in the interface's language (the log keeps French)
        fprintf(stderr, "%s\n",
                qUtf8Printable(QCoreApplication::translate("CommandLine", "Morivane est déjà ouvert : les arguments lui sont transmis.")));
        // the running instance reads a page and a link out of them, nothing else
        QCoro::connect(instance.handOver(QCoreApplication::arguments().mid(1)), &app,
                       [&, startupId](const std::optional<QString> &failure) {
                           const auto leave = [startupId](const std::optional<QString> &failure) {
                               if (failure)
                                   qCWarning(lcApp, "%s", qUtf8Printable(*failure));
                               // this start shows no window: the launcher stops waiting for one
                               Platform::completeStartup(qgetenv("DISPLAY"), startupId);
                               QCoreApplication::exit(failure ? 1 : 0);
                           };
                           if (!failure) {
                               leave(std::nullopt);
                               return;
                           }
                           // an instance that was quitting leaves no one to take the arguments:
                           // once its name is gone this start runs in its place
                           QCoro::connect(takeOverFromLeavingInstance(instance), &app, [&, leave, failure](bool ours) {
                               if (!ours) {
                                   leave(failure);
                                   return;
                               }
                               qCInfo(lcApp, "l'instance ouverte s'est fermée : ce lancement prend sa place");
                               handedOver = false;
                               startRunning();
                           });
                       });
    });

    const int status = app.exec();
    interface.reset();
    running.reset();
    if (!handedOver)
        Defaults::standard().sync();
    qCInfo(lcApp, "au revoir");
    return status;
}

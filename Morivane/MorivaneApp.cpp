#include "App/AppLanguage.h"
#include "App/Defaults.h"
#include "App/Log.h"
#include "App/StartupService.h"
#include "App/UpdaterService.h"
#include "Services/ContentAddress.h"

#include "Platform/Facility.h"
#include "Platform/MediaBackend.h"
#include "Platform/Linux/DBusNotifications.h"
#include "Platform/Linux/LinuxDesktopFacilities.h"
#include "Platform/Linux/LinuxFileManager.h"
#include "Platform/Linux/LinuxLocationProvider.h"
#include "Platform/Linux/LinuxPowerSource.h"
#include "Platform/Linux/LinuxSleepMonitor.h"
#include "Platform/UnixSignals.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    Log::installHandler();
    Platform::chooseMediaBackend();
    QGuiApplication app(argc, argv);
    // First thing: a termination asked for during start-up still ends cleanly.
    Platform::UnixSignals signals_;
    QObject::connect(&signals_, &Platform::UnixSignals::terminationRequested, &app, [](int number) {
        qCInfo(lcApp, "arrêt demandé (signal %d)", number);
        QCoreApplication::quit();
    });

    QCoreApplication::setApplicationName(QStringLiteral("Morivane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("corvalisstudio.com"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Morivane::kAppId));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Morivane"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption contentBase(QStringLiteral("content-base"),
                                         QStringLiteral("Adresse du serveur de contenu pour cette session."),
                                         QStringLiteral("url"));
    parser.addOption(contentBase);
    // passed by the login entry; read by StartupService::launchedAtLogin
    parser.addOption(QCommandLineOption(StartupService::kLoginFlag.mid(2), QStringLiteral("Ouverture à la connexion.")));
    parser.process(app);

    AppLanguage::updateTranslations();

    qCInfo(lcApp, "Morivane %s (Qt %s), langue %s%s", qUtf8Printable(UpdaterService::version()), qVersion(),
           qUtf8Printable(AppLanguage::code()), StartupService::launchedAtLogin() ? ", ouvert à la connexion" : "");
    if (parser.isSet(contentBase)) {
        if (ContentAddress::setSessionBase(parser.value(contentBase)))
            qCInfo(lcApp, "contenu : %s", qUtf8Printable(ContentAddress::base(Defaults::standard())));
        else
            qCWarning(lcApp, "adresse de contenu ignorée (http ou https attendu) : %s", qUtf8Printable(parser.value(contentBase)));
    }

    // Services receive these through their constructors, with
    // `Platform::Clock::system()`. Only the functions with no instance (the
    // power sample, the display identity, the default desktop picture) read
    // the installed power source, displays and desktop pictures.
    Platform::LinuxPowerSource power;
    const Platform::ScopedFacility<Platform::PowerSource> powerFacility(&power);
    Platform::DBusNotifications notifications;
    Platform::LinuxLocationProvider location;
    Platform::LinuxSleepMonitor sleepMonitor(Platform::Clock::system());
    Platform::LinuxFileManager fileManager;

    Platform::LinuxDesktopFacilities desktop;
    qCInfo(lcFond, "images de bureau : %s", qUtf8Printable(desktop.desktopName()));

    const int status = app.exec();
    Defaults::standard().sync();
    qCInfo(lcApp, "au revoir");
    return status;
}

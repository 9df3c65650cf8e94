#include "App/AppLanguage.h"
#include "App/Defaults.h"
#include "App/Log.h"
#include "Services/ContentAddress.h"

#include "Platform/Facility.h"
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
    parser.process(app);

    AppLanguage::updateTranslations();

    qCInfo(lcApp, "Morivane %s (Qt %s), langue %s", Morivane::kVersion, qVersion(), qUtf8Printable(AppLanguage::code()));
    if (parser.isSet(contentBase)) {
        if (ContentAddress::setSessionBase(parser.value(contentBase)))
            qCInfo(lcApp, "contenu : %s", qUtf8Printable(ContentAddress::base()));
        else
            qCWarning(lcApp, "adresse de contenu ignorée (http ou https attendu) : %s", qUtf8Printable(parser.value(contentBase)));
    }

    Platform::LinuxPowerSource power;
    const Platform::ScopedFacility<Platform::PowerSource> powerFacility(&power);
    Platform::DBusNotifications notifications;
    const Platform::ScopedFacility<Platform::Notifications> notificationsFacility(&notifications);
    Platform::LinuxLocationProvider location;
    const Platform::ScopedFacility<Platform::LocationProvider> locationFacility(&location);
    Platform::LinuxSleepMonitor sleepMonitor;
    const Platform::ScopedFacility<Platform::SleepMonitor> sleepFacility(&sleepMonitor);
    Platform::LinuxFileManager fileManager;
    const Platform::ScopedFacility<Platform::FileManager> fileManagerFacility(&fileManager);

    Platform::LinuxDesktopFacilities desktop;
    qCInfo(lcFond, "images de bureau : %s", qUtf8Printable(desktop.desktopName()));

    const int status = app.exec();
    Defaults::standard().sync();
    qCInfo(lcApp, "au revoir");
    return status;
}

/*
 * Runs one widget window for the size given by --family. The arguments and the display are checked
 * first under a temporary application object, then the real one starts and claims the size's bus
 * name. From there data goes from WidgetProvider to NowModel to the window, and a finished action
 * in the model triggers a new build. The process exits with 2 for a bad size and 1 when there is
 * no display or the widget is already there.
 */
#include "NowModel.h"
#include "WidgetFamily.h"
#include "WidgetPlaces.h"
#include "WidgetProvider.h"
#include "WidgetWindow.h"

#include "Clock.h"
#include "Linux/DBusWidgetCenter.h"
#include "Linux/XdgAutostartLoginItem.h"
#include "UnixSignals.h"
#include "Version.h"
#include "Shared/DisplayCheck.h"
#include "Shared/InterfaceLanguage.h"

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Pulls in the statically linked QML module; without it the view's types would not be registered.
Q_IMPORT_QML_PLUGIN(Morivane_WidgetPlugin)

// The desktop widget, one window per size. It shows what the application
// writes into the shared container and sends the application its buttons'
// commands through the same folder.
int main(int argc, char *argv[])
{
    const auto nameProgram = [] {
        QCoreApplication::setApplicationName(QStringLiteral("MorivaneWidget"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(Morivane::kVersion));
    };
    // the command line first, with no display needed: --help and --version end here
    std::optional<WidgetFamily> family;
    {
        // Confined to this block because Qt allows one application object at a time: it must be
        // gone before QGuiApplication is built.
        QCoreApplication probe(argc, argv);
        nameProgram();
        // Before the parser, so that the option texts below are translated when help is printed.
        InterfaceLanguage::install();
        QCommandLineParser parser;
        parser.addHelpOption();
        parser.addVersionOption();
        const QCommandLineOption familyOption(QStringLiteral("family"),
                                              QCoreApplication::translate("WidgetMain", "La taille du widget : small, medium ou large."),
                                              QCoreApplication::translate("WidgetMain", "taille"));
        parser.addOption(familyOption);
        // Exits the process itself for --help, --version and unknown options.
        parser.process(probe);
        // Without --family the value is empty, which matches no size and leads to exit code 2.
        family = WidgetFamilies::fromRaw(parser.value(familyOption));
        // answered while the probe's translations are in
        if (!family) {
            std::fprintf(stderr, "morivane-widget: %s\n",
                         qUtf8Printable(QCoreApplication::translate("WidgetMain", "--family small, medium ou large")));
            return 2;
        }
        // Tested before QGuiApplication, whose constructor aborts the process when no platform
        // plugin can start.
        if (!DisplayCheck::canShowWindows()) {
            std::fprintf(stderr, "morivane-widget: %s\n",
                         qUtf8Printable(QCoreApplication::translate("WidgetMain", "pas d’affichage : ni DISPLAY ni WAYLAND_DISPLAY n’est défini")));
            return 1;
        }
    }
    QGuiApplication app(argc, argv);
    nameProgram();
    // Installed again because the first translations went in under the probe, which no longer
    // exists.
    InterfaceLanguage::install();

    const QString appId = QString::fromLatin1(Morivane::kAppId);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString busName = Platform::DBusWidgetCenter::widgetServiceName(appId, WidgetFamilies::busWord(*family));
    // one window per size: the name is the widget's, and tells the application it is there
    if (bus.isConnected() && !bus.registerService(busName)) {
        std::fprintf(stderr, "morivane-widget: %s\n",
                     qUtf8Printable(QCoreApplication::translate("WidgetMain", "le widget %1 est déjà sur le bureau")
                                        .arg(WidgetFamilies::title(*family))));
        return 1;
    }

    Platform::Clock &clock = Platform::Clock::system();
    WidgetProvider provider(clock);
    NowModel model(*family, clock);
    // Connected before the first rebuild below, so that the model receives the initial entry.
    // provider and model are captured by reference and live until main returns.
    QObject::connect(&provider, &WidgetProvider::entryChanged, &model, [&] { model.setEntry(provider.entry()); });
    QObject::connect(&model, &NowModel::actionFinished, &provider, &WidgetProvider::rebuild);
    if (bus.isConnected())
        provider.listen(bus, appId);
    // Done before the window exists, so the QML loads with a filled model.
    provider.rebuild();

    // Declared after the model, hence destroyed before it: the window's image provider keeps a
    // reference to the model.
    WidgetWindow window(*family, model, WidgetPlaces::defaultFile());

    // a placed widget comes back at login
    Platform::XdgAutostartLoginItem atLogin({busName,
                                             QStringLiteral("Morivane — %1").arg(WidgetFamilies::title(*family)),
                                             QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--family"), WidgetFamilies::toRaw(*family)}});
    // A failure is reported but does not stop the widget.
    if (const auto error = atLogin.enable())
        std::fprintf(stderr, "morivane-widget: %s\n", qPrintable(*error));
    // Removal disables the login item before leaving, whereas a termination signal leaves it
    // enabled, so the widget returns at the next login.
    QObject::connect(&window, &WidgetWindow::removeRequested, &app, [&] {
        (void)atLogin.disable();
        QCoreApplication::exit(0);
    });

    Platform::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &Platform::UnixSignals::terminationRequested, &app, [] { QCoreApplication::exit(0); });

    window.show();
    const int status = app.exec();
    // Reached once the event loop ends, by removal or by signal; frees the name for a later start
    // of this size.
    if (bus.isConnected())
        bus.unregisterService(busName);
    return status;
}

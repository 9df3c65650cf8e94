/*
 * Compares the module's own type description with hand-kept lists of singletons, then compares
 * what a QML document sees with the pointers the program holds. The generated document has one
 * property for each handed-over singleton and each service of AppServices. It runs in the engine
 * of the fixture's host, and its properties are read back and matched by address, so an equal but
 * separate object fails.
 */
#include "WindowFixture.h"

#include "App/MiniPlayer.h"
#include "App/Navigator.h"

#include <QFile>
#include <QQmlComponent>
#include <QRegularExpression>

#include <set>

// What QML reaches as a singleton, or through AppServices, must be the very
// object the program holds and listens to: a second instance would take the
// views' calls and tell no one (Qt 6.4 builds a default-constructible
// singleton type itself, whatever its `create` says).

namespace {

// The singleton types of the module, as its type description lists them.
std::set<QString> moduleSingletons()
{
    // With the variable unset the path starts at the file system's root. A failed open is only
    // recorded here, as a fatal assertion cannot be used in a function that returns a value; the
    // set then stays empty and the caller stops on that.
    QFile file(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane/UI/morivane_ui.qmltypes"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::set<QString> singletons;
    QString name;
    // Exactly eight spaces before the key pick out the name of the component itself; names nested
    // deeper, such as those of properties or methods, do not match.
    static const QRegularExpression nameLine(QStringLiteral("^        name: \"([^\"]+)\""));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Forgetting the previous name keeps a singleton flag from being credited to the component
        // before it.
        if (line.startsWith(QLatin1String("    Component {")))
            name.clear();
        if (const auto match = nameLine.match(line); match.hasMatch())
            name = match.captured(1);
        // The name has to come before this flag within a component: after a line naming Theme, the
        // flag line inserts Theme.
        if (line == QLatin1String("        isSingleton: true") && !name.isEmpty())
            singletons.insert(name);
    }
    return singletons;
}

class QmlSingletons : public WindowFixture
{
};

} // namespace

TEST_F(QmlSingletons, QmlReachesTheInstancesTheProgramHolds)
{
    // Has to come first: the maps below copy the fixture's pointers as they are at that moment.
    build();
    // the objects C++ builds and hands over; QML's own stateless helpers
    // (formulas, tables of sizes and words) are QML's to make
    const std::map<QString, QObject *> provided = {
        {QStringLiteral("Theme"), theme.get()},
        {QStringLiteral("InterfaceClock"), interfaceClock.get()},
        {QStringLiteral("AppServices"), services.get()},
        {QStringLiteral("RemoveWallpaper"), &removeWallpaper},
    };
    // These are only known by name; no instance is compared for them.
    const std::set<QString> madeByQml = {
        QStringLiteral("ShelfMetrics"),   QStringLiteral("SymbolIcons"),       QStringLiteral("KeyText"),
        QStringLiteral("Plural"),         QStringLiteral("AudioControlSizes"), QStringLiteral("MusicSeek"),
        QStringLiteral("SoundStyle"),     QStringLiteral("AcousticTileMath"),  QStringLiteral("SliderMath"),
        QStringLiteral("RailMath"),
    };
    const auto singletons = moduleSingletons();
    // With no names the loop below would pass without checking anything.
    ASSERT_FALSE(singletons.empty());
    for (const QString &name : singletons) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(provided.count(name) || madeByQml.count(name))
            << "a new singleton: hand over the program's instance, or list it as QML's own";
    }

    QString properties;
    // A QML property cannot start with a capital, so InterfaceClock becomes "property var
    // interfaceclock: InterfaceClock". The read-back lowers the name in the same way.
    for (const auto &[name, object] : provided)
        properties += QStringLiteral("property var %1: %2\n").arg(name.toLower(), name);
    // From here on this list hides the fixture's pointer of the same name, which is why the map
    // that needs that pointer is built earlier.
    const QStringList services = {QStringLiteral("catalog"),       QStringLiteral("wallpaper"),   QStringLiteral("rotation"),
                                  QStringLiteral("updater"),       QStringLiteral("startup"),     QStringLiteral("notifications"),
                                  QStringLiteral("cache"),         QStringLiteral("connectivity"), QStringLiteral("audioLibrary"),
                                  QStringLiteral("mixer"),         QStringLiteral("myWallpapers"), QStringLiteral("mini"),
                                  QStringLiteral("navigator"),     QStringLiteral("desktopPreview"), QStringLiteral("coordinator"),
                                  QStringLiteral("host"),          QStringLiteral("menu")};
    // For catalog this writes "property var service_catalog: AppServices.catalog"; the prefix
    // keeps services apart from the singletons' properties.
    for (const QString &service : services)
        properties += QStringLiteral("property var service_%1: AppServices.%1\n").arg(service);
    // Singleton instances belong to an engine, so the document must run in the host's; a fresh
    // engine would not show what the program's views reach.
    QQmlComponent component(&host->engine());
    component.setData(("import QtQml\nimport Morivane.UI\nQtObject {\n" + properties + "}\n").toUtf8(),
                      QUrl(QStringLiteral("file:///test/Singletons.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    for (const auto &[name, held] : provided)
        EXPECT_EQ(object->property(name.toLower().toUtf8()).value<QObject *>(), held) << name.toStdString();

    // The expected side, taken straight from C++ under the same keys as the list above; a new
    // service needs an entry in both.
    const std::map<QString, QObject *> held = {
        {QStringLiteral("catalog"), &app->catalog()},         {QStringLiteral("wallpaper"), &app->wallpaper()},
        {QStringLiteral("rotation"), &app->rotation()},       {QStringLiteral("updater"), &app->updater()},
        {QStringLiteral("startup"), &app->startup()},         {QStringLiteral("notifications"), &app->notifications()},
        {QStringLiteral("cache"), &app->cache()},             {QStringLiteral("connectivity"), &app->connectivity()},
        {QStringLiteral("audioLibrary"), &app->audioLibrary()}, {QStringLiteral("mixer"), &app->mixer()},
        {QStringLiteral("myWallpapers"), &app->myWallpapers()}, {QStringLiteral("mini"), &app->mini()},
        {QStringLiteral("navigator"), &app->navigator()},     {QStringLiteral("desktopPreview"), &app->desktopPreview()},
        {QStringLiteral("coordinator"), coordinator.get()},  {QStringLiteral("host"), host.get()},
        {QStringLiteral("menu"), menu.get()},
    };
    for (const QString &service : services) {
        SCOPED_TRACE(service.toStdString());
        // Stops with the service's name in the trace, where the lookup below would throw for a key
        // that is not in the map.
        ASSERT_TRUE(held.count(service));
        EXPECT_EQ(object->property(("service_" + service).toUtf8()).value<QObject *>(), held.at(service));
    }
}

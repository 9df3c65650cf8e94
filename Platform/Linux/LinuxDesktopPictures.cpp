/*
 * Picks the way to set desktop pictures and builds the object that does it. The facts come first,
 * gathered by currentSession into a plain Session; choose turns them into a Desktop without
 * touching the system except through the session's bus probe, and create turns the Desktop into an
 * implementation. Keeping the three apart lets a caller hand choose a made-up Session. A session
 * that fits nothing still gets an object, one that refuses.
 */
#include "LinuxDesktopPictures.h"

#include "DesktopPictureSupport.h"
#include "GSettingsDesktopPictures.h"
#include "PlasmaDesktopPictures.h"
#include "X11RootDesktopPictures.h"
#include "XfceDesktopPictures.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

namespace Platform::LinuxDesktopPictures {

namespace {
const QString kPlasmaShell = QStringLiteral("org.kde.plasmashell");
const QString kXfceDesktop = QStringLiteral("org.xfce.xfdesktop");

// A session whose desktop we cannot reach: every picture is refused, with the reason.
class Unsupported : public DesktopPictures
{
public:
    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo) override { co_return std::nullopt; }
    QCoro::Task<SetResult> setPicture(QUrl, DisplayInfo) override
    {
        co_return SetResult::refused(QCoreApplication::translate("DesktopPictures", "ce bureau ne permet pas de choisir son image"));
    }
    QStringList systemPictureFolders() const override { return DesktopPictureSupport::pictureFolders(); }
};
} // namespace

QString name(Desktop desktop)
{
    // No default label, so a compiler can warn when a new Desktop value has no case here; None
    // leaves the switch for the text below.
    switch (desktop) {
    case Desktop::Plasma: return QStringLiteral("Plasma");
    case Desktop::Xfce: return QStringLiteral("XFCE");
    case Desktop::Gnome: return QStringLiteral("GNOME");
    case Desktop::Cinnamon: return QStringLiteral("Cinnamon");
    case Desktop::Mate: return QStringLiteral("MATE");
    case Desktop::X11Root: return QStringLiteral("X11");
    case Desktop::None: break;
    }
    return QStringLiteral("aucun");
}

Desktop choose(const Session &session)
{
    // Calling an empty std::function would throw, so a Session without a probe counts as a bus
    // where no name is owned.
    const auto onBus = [&](const QString &name) { return session.onBus && session.onBus(name); };
    // the desktops the session names, in its order of preference
    for (const auto &token : session.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // "ubuntu:GNOME" gives "ubuntu", which matches nothing, then "gnome", which decides if
        // gsettings is there. A desktop that is named but lacks its means does not end the search:
        // the next token is tried, then the fallbacks after the loop.
        const auto word = token.trimmed().toLower();
        if (word == QLatin1String("kde")) {
            if (onBus(kPlasmaShell))
                return Desktop::Plasma;
        } else if (word == QLatin1String("xfce")) {
            if (onBus(kXfceDesktop))
                return Desktop::Xfce;
        } else if (word == QLatin1String("x-cinnamon") || word == QLatin1String("cinnamon")) {
            if (session.hasGSettings)
                return Desktop::Cinnamon;
        } else if (word == QLatin1String("mate")) {
            if (session.hasGSettings)
                return Desktop::Mate;
        } else if (word == QLatin1String("gnome") || word == QLatin1String("unity") || word == QLatin1String("budgie")
                   || word == QLatin1String("pantheon") || word == QLatin1String("gnome-flashback")) {
            // These desktops share the GNOME flavor, so a new one that reads the same settings
            // only needs its token here.
            if (session.hasGSettings)
                return Desktop::Gnome;
        }
    }
    // an unnamed session: a desktop that answers on the bus, else the root window
    if (onBus(kPlasmaShell))
        return Desktop::Plasma;
    if (onBus(kXfceDesktop))
        return Desktop::Xfce;
    // Also reached when a named desktop lacked its means: "GNOME" on plain X11 without gsettings
    // ends as X11Root.
    if (session.hasX11)
        return Desktop::X11Root;
    return Desktop::None;
}

Session currentSession(const QDBusConnection &bus)
{
    Session session;
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The connection is captured by value, as a handle to the shared bus, so the probe can be
    // called after this function has returned.
    session.onBus = [bus](const QString &name) {
        // There is no interface when the bus is not connected. The registration query waits for
        // the bus to answer, and a failed query yields false.
        const auto *interface = bus.interface();
        return interface && interface->isServiceRegistered(name).value();
    };
    session.hasGSettings = !QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty();
    // the root window is what the user sees only on a plain X11 session
    session.hasX11 = !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland");
    return session;
}

// Does not return null: None gets the refusing object. Only the three GSettings cases take
// `layout`, which they may call later, so whatever it captures must live as long as the result.
std::unique_ptr<DesktopPictures> create(Desktop desktop, std::function<QList<DisplayInfo>()> layout,
                                        const QDBusConnection &bus)
{
    switch (desktop) {
    case Desktop::Plasma: return std::make_unique<PlasmaDesktopPictures>(bus);
    case Desktop::Xfce: return std::make_unique<XfceDesktopPictures>(bus);
    case Desktop::Gnome:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::Flavor::Gnome, std::move(layout));
    case Desktop::Cinnamon:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::Flavor::Cinnamon, std::move(layout));
    case Desktop::Mate:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::Flavor::Mate, std::move(layout));
    case Desktop::X11Root: return std::make_unique<X11RootDesktopPictures>();
    case Desktop::None: break;
    }
    return std::make_unique<Unsupported>();
}

} // namespace Platform::LinuxDesktopPictures

/*
 * Checks how a way to set the desktop picture is picked, without needing any of the desktops.
 * choose() gets its facts from a Session filled in by hand: the desktop's name, a function that
 * says who is on the bus, and two flags. The second test covers the case where nothing was found
 * and setting a picture must fail with an error text.
 */
#include "Linux/LinuxDesktopPictures.h"

#include "DesktopPictureCalls.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Platform;
using Desktop = LinuxDesktopPictures::Desktop;

TEST(LinuxDesktopPictures, ChoosesFromTheSessionsDesktopAndWhatAnswersOnTheBus)
{
    const QString plasma = QStringLiteral("org.kde.plasmashell");
    const QString xfdesktop = QStringLiteral("org.xfce.xfdesktop");
    struct Case
    {
        const char *currentDesktop;
        QSet<QString> onBus;
        bool gsettings;
        bool x11;
        Desktop expected;
    };
    // Plasma and Xfce need their program on the bus, and Gnome needs GSettings. X11 alone is
    // enough for the root window, while GSettings alone is not enough for anything: sway with it
    // still gives None.
    const Case cases[] = {
        {"KDE", {plasma}, true, true, Desktop::Plasma},
        {"XFCE", {xfdesktop}, true, true, Desktop::Xfce},
        {"GNOME", {}, true, false, Desktop::Gnome},
        {"ubuntu:GNOME", {}, true, true, Desktop::Gnome},
        {"X-Cinnamon", {}, true, true, Desktop::Cinnamon},
        {"MATE", {}, true, true, Desktop::Mate},
        {"Budgie:GNOME", {}, true, true, Desktop::Gnome},
        // a named desktop that is not running falls through to what is there
        {"KDE", {}, true, true, Desktop::X11Root},
        {"XFCE", {}, true, false, Desktop::None},
        {"GNOME", {}, false, true, Desktop::X11Root},
        // an unnamed session: what answers on the bus, else the root window
        {"", {xfdesktop}, false, true, Desktop::Xfce},
        {"", {plasma}, false, false, Desktop::Plasma},
        {"i3", {}, true, true, Desktop::X11Root},
        {"sway", {}, true, false, Desktop::None},
    };
    for (const auto &c : cases) {
        LinuxDesktopPictures::Session session;
        session.currentDesktop = QString::fromUtf8(c.currentDesktop);
        // The lambda holds c by reference, which is fine because the session is used only within
        // this round of the loop.
        session.onBus = [&](const QString &name) { return c.onBus.contains(name); };
        session.hasGSettings = c.gsettings;
        session.hasX11 = c.x11;
        EXPECT_EQ(LinuxDesktopPictures::choose(session), c.expected)
            << c.currentDesktop << " → " << qPrintable(LinuxDesktopPictures::name(c.expected));
    }
}

TEST(LinuxDesktopPictures, ADesktopWeCannotReachRefusesWithAReason)
{
    // Even None yields an object to call, so callers need no null check for a desktop that is out
    // of reach.
    const auto pictures = LinuxDesktopPictures::create(Desktop::None, {});
    QString error;
    DisplayInfo display;
    display.name = QStringLiteral("DP-1");
    EXPECT_FALSE(set(*pictures, QUrl::fromLocalFile(QStringLiteral("/tmp/x.png")), display, &error));
    EXPECT_FALSE(error.isEmpty());
    // Reading has no error text; an empty optional is the whole answer.
    EXPECT_EQ(current(*pictures, display), std::nullopt);
}

/*
 * Checks the static lookups of WallpaperService, which are called here without an engine: the
 * identifier of a display, the connected display for an identifier, and the default desktop
 * picture. Each test makes a platform double, installs it through a ScopedFacility for the length
 * of the test, then changes the double's displays or folders and asks again. The double is
 * declared before the ScopedFacility that points at it, so it is destroyed after it. The picture
 * cases work on real files under the test environment's path.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Platform/Facility.h"
#include "Platform/Testing/TestDesktopPictures.h"
#include "Platform/Testing/TestDisplays.h"
#include "TestEnvironment.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Platform::DisplayInfo;

namespace {

// The geometry is left at its default, so a test that needs two lookalikes to differ sets it
// itself. A uuid can be absent or present but empty, and the cases below use both.
DisplayInfo display(const QString &name, std::optional<quint32> number, std::optional<QString> uuid)
{
    DisplayInfo d;
    d.name = name;
    d.number = number;
    d.uuid = std::move(uuid);
    return d;
}

const QString kUuid = QStringLiteral("4C2F7A9E-1B3D-5E6F-8A9B-0C1D2E3F4A5B");

} // namespace

TEST(WallpaperServiceDisplays, IdentifierIsTheUuidElseScreenAndNumberElseTheName)
{
    Platform::Testing::TestDisplays displays;
    Platform::ScopedFacility<Platform::Displays> installed(&displays);
    struct Case
    {
        DisplayInfo display;
        QString expected;
    };
    // The last row holds a UUID that is present but empty: it must count as none, so the number
    // decides. Its number is the largest a quint32 can hold, and would read as -1 if it were
    // formatted through a signed 32-bit integer.
    const Case cases[] = {
        {display(QStringLiteral("DP-1"), 71, kUuid), kUuid},
        {display(QStringLiteral("DP-2"), 3, std::nullopt), QStringLiteral("screen-3")},
        {display(QStringLiteral("Écran intégré"), std::nullopt, std::nullopt), QStringLiteral("Écran intégré")},
        // a monitor known by its own facts keeps its identity where the system numbers nothing (Wayland)
        {display(QStringLiteral("eDP-1"), std::nullopt, kUuid), kUuid},
        {display(QStringLiteral("DP-3"), 4294967295u, QString()), QStringLiteral("screen-4294967295")},
    };
    for (const auto &c : cases) {
        displays.setDisplays({c.display});
        EXPECT_EQ(WallpaperService::id(c.display), c.expected) << qPrintable(c.display.name);
    }
    // the system's identity by number
    displays.setDisplays({display(QStringLiteral("DP-1"), 71, kUuid), display(QStringLiteral("DP-2"), 3, std::nullopt)});
    // 71 is connected and has a UUID, 3 is connected without one, and 5 is not connected. The last
    // two give the same empty answer, so a caller cannot tell them apart.
    EXPECT_EQ(WallpaperService::displayUUID(71), kUuid);
    EXPECT_EQ(WallpaperService::displayUUID(3), std::nullopt);
    EXPECT_EQ(WallpaperService::displayUUID(5), std::nullopt);
}

TEST(WallpaperServiceDisplays, ScreenForAnIdentifierIsTheFirstConnectedMatch)
{
    Platform::Testing::TestDisplays displays;
    Platform::ScopedFacility<Platform::Displays> installed(&displays);
    auto first = display(QStringLiteral("HDMI-1"), std::nullopt, std::nullopt);
    first.geometry = QRect(0, 0, 1920, 1080);
    auto twin = first; // two displays that tell nothing share their name
    // Geometry is the one field set differently here. Both displays have the identifier HDMI-1, so
    // their order in the list decides which is found.
    twin.geometry = QRect(1920, 0, 1920, 1080);
    const auto numbered = display(QStringLiteral("DP-2"), 3, std::nullopt);
    const auto known = display(QStringLiteral("DP-1"), 71, kUuid);
    displays.setDisplays({known, first, numbered, twin});

    EXPECT_EQ(WallpaperService::screen(kUuid), known);
    EXPECT_EQ(WallpaperService::screen(QStringLiteral("screen-3")), numbered);
    EXPECT_EQ(WallpaperService::screen(QStringLiteral("HDMI-1")), first);
    EXPECT_EQ(WallpaperService::screen(QStringLiteral("DP-1")), std::nullopt) << "a display with a UUID is not found by name";

    // unplugged
    displays.setDisplays({first});
    // The identifiers that matched above now find nothing, because the lookup goes by the displays
    // connected at the time of the call.
    EXPECT_EQ(WallpaperService::screen(kUuid), std::nullopt);
    EXPECT_EQ(WallpaperService::screen(QStringLiteral("screen-3")), std::nullopt);
}

TEST(WallpaperServiceDefaultPicture, PrefersTheDistributionsThemeThenTheFirstByName)
{
    Platform::Testing::TestDesktopPictures pictures;
    Platform::ScopedFacility<Platform::DesktopPictures> installed(&pictures);
    // Names ending in a slash become folders, the others empty files; opening for writing creates
    // the file and the destructor closes it. The files have no content, so the choice must rest on
    // names and file types alone.
    const auto folder = [](const QString &name, const QStringList &files) {
        const auto path = TestEnvironment::path(name);
        QDir().mkpath(path);
        for (const auto &file : files) {
            if (file.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(path + QLatin1Char('/') + file);
                continue;
            }
            QFile f(path + QLatin1Char('/') + file);
            f.open(QIODevice::WriteOnly);
        }
        return path;
    };
    struct Case
    {
        const char *what;
        QStringList files;
        QString expected; // empty: nothing
    };
    // In the first case Abstract.png would lead by plain order, since capital A sorts before e,
    // yet a theme name wins; of the two theme names emerald-dawn comes before homeworld.
    // Emerald.png, with its capital, is no theme name, so Beach.png wins there by order.
    const Case cases[] = {
        {"theme names first, in name order",
         {QStringLiteral("homeworld.heic"), QStringLiteral("Abstract.png"), QStringLiteral("emerald-dawn.heic"),
          QStringLiteral("notes.txt")},
         QStringLiteral("emerald-dawn.heic")},
        {"else the first by name", {QStringLiteral("Blue.jpg"), QStringLiteral("Abstract.png")}, QStringLiteral("Abstract.png")},
        {"upper-case letters sort first", {QStringLiteral("abstract.png"), QStringLiteral("Zen.jpg")}, QStringLiteral("Zen.jpg")},
        {"extensions in any case", {QStringLiteral("Blue.JPG"), QStringLiteral("notes.txt")}, QStringLiteral("Blue.JPG")},
        {"jpeg, webp and svg are not chosen",
         {QStringLiteral("A.jpeg"), QStringLiteral("B.webp"), QStringLiteral("C.svg"), QStringLiteral("Z.png")},
         QStringLiteral("Z.png")},
        {"a theme name is matched by case", {QStringLiteral("Emerald.png"), QStringLiteral("Beach.png")}, QStringLiteral("Beach.png")},
        {"a folder named like a picture is no picture", {QStringLiteral("A.png/"), QStringLiteral("B.png")}, QStringLiteral("B.png")},
        {"nothing usable", {QStringLiteral("readme.txt")}, QString()},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A new folder for each case (case1, case2 and so on) keeps the files of earlier cases out
        // of the choice.
        const auto path = folder(QStringLiteral("case%1").arg(++n), c.files);
        pictures.setSystemPictureFolders({path});
        // An empty name has to become an empty optional; joined to the path it would give the URL
        // of the folder itself.
        const auto expected = c.expected.isEmpty() ? std::nullopt
                                                   : std::optional<QUrl>(QUrl::fromLocalFile(path + QLatin1Char('/') + c.expected));
        EXPECT_EQ(WallpaperService::defaultDesktopPicture(), expected) << c.what;
    }

    // the folders in order: a missing or empty one passes the turn to the next
    const auto empty = folder(QStringLiteral("empty"), {});
    const auto distribution = folder(QStringLiteral("distribution"), {QStringLiteral("desktop-grub.png")});
    pictures.setSystemPictureFolders({TestEnvironment::path(QStringLiteral("missing")), empty, distribution});
    EXPECT_EQ(WallpaperService::defaultDesktopPicture(), QUrl::fromLocalFile(distribution + QStringLiteral("/desktop-grub.png")));
    pictures.setSystemPictureFolders({});
    EXPECT_EQ(WallpaperService::defaultDesktopPicture(), std::nullopt);
}

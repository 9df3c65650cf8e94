/*
 * Opens the real gallery window on its settings page, checks what is laid out there and saves
 * pictures of the page and what opens over it. Control goes through the page's own SettingsModel,
 * found by object name: setting its properties opens a sheet, a drawer or a guide, while dialogs
 * are opened by calling their QML methods. Both tests call open() first and then go through the
 * light and dark schemes, closing what they opened before moving on. Fixed pauses let animations
 * finish before anything is measured or grabbed.
 */
#include "UI/Settings/SettingsModel.h"

#include "WindowFixture.h"
#include "../TextFit.h"

#include <QDir>
#include <QImage>

using namespace std::chrono_literals;

namespace {

// Beside the page tour's pictures.
QString picturePath(const QString &name)
{
    // Falls back to the temporary folder when the variable is not set. Names are reused, so each
    // run replaces the pictures of the last.
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/pages");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The settings page of the real gallery window on the test display, with a
// measured scene cache: some of it kept, some of it reclaimable.
class SettingsOnScreen : public WindowFixture
{
protected:
    // A failed ASSERT leaves only this helper, which is why the tests check model() again after
    // calling it.
    void open()
    {
        build();
        // The destination is chosen before the window is opened.
        app->navigator().go(QStringLiteral("settings"));
        window = openGallery();
        ASSERT_NE(window, nullptr);
        window->resize(1280, 800);
        ASSERT_TRUE(waitUntil([&] { return model() != nullptr; }));
        spin(700ms);
    }
    // Gives null until the page has been created; open() waits on exactly that.
    SettingsModel *model() const
    {
        auto *page = item(QStringLiteral("settingsPage"));
        return page ? page->findChild<SettingsModel *>(QStringLiteral("settingsModel")) : nullptr;
    }
    // A Qt Quick popup is an object but not a visual item, so it is looked up among the page's
    // child objects instead of through item().
    QObject *dialog(const QString &name) const
    {
        auto *page = item(QStringLiteral("settingsPage"));
        return page ? page->findChild<QObject *>(name) : nullptr;
    }
    void save(const QString &name)
    {
        // Half a second for whatever the caller has just opened or closed to settle before the
        // grab.
        spin(500ms);
        EXPECT_TRUE(window->grabWindow().save(picturePath(name)));
    }
    // How many pixels of `area` are near `colour`.
    int count(const QRect &area, QColor colour) const
    {
        const QImage image = window->grabWindow();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) < 14 && std::abs(c.green() - colour.green()) < 14
                     && std::abs(c.blue() - colour.blue()) < 14;
            }
        }
        return n;
    }

    // Null until open() has succeeded; save() uses it unchecked.
    QQuickWindow *window = nullptr;
};

} // namespace

// The page, its storage drawer, the saver guide and each confirmation
// dialog, in both schemes; the gauge follows a new measure of the cache.
// The page and its "Raccourcis & Crédits" sheet: every text whole and apart,
// in both schemes.
TEST_F(SettingsOnScreen, ThePageAndItsShortcutsSheetShowEveryTextWhole)
{
    open();
    auto *m = model();
    ASSERT_NE(m, nullptr);
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // The scheme is changed through the stored setting, so the window follows it while open.
        defaults.set(QStringLiteral("appearance"), scheme);
        spin(600ms);
        QStringList faults = TextFit::faults(item(QStringLiteral("settingsPage")));
        EXPECT_TRUE(faults.isEmpty()) << scheme.toStdString() << " page\n" << faults.join(u'\n').toStdString();

        m->setProperty("showShortcutsAndCredits", true);
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("shortcutsAndCreditsSheet")) != nullptr; }, 5s));
        // The sheet exists before it has come to rest; texts are measured once it has.
        spin(600ms);
        faults = TextFit::faults(item(QStringLiteral("shortcutsAndCreditsSheet")));
        EXPECT_TRUE(faults.isEmpty()) << scheme.toStdString() << " sheet\n" << faults.join(u'\n').toStdString();
        save(QStringLiteral("settings-shortcuts-") + scheme);
        m->setProperty("showShortcutsAndCredits", false);
        // The sheet needs time to go away, or the next scheme's page would be checked with it
        // still on top.
        spin(600ms);
    }
}

TEST_F(SettingsOnScreen, ThePageItsDrawerGuideAndDialogsInBothSchemes)
{
    open();
    auto *m = model();
    ASSERT_NE(m, nullptr);
    auto *gauge = item(QStringLiteral("gaugeKept"));
    ASSERT_NE(gauge, nullptr);
    // An empty cache has no gauge parts to show, so the kept part must be hidden.
    app->cache().setUsage({0, 0, 0});
    spin(200ms);
    EXPECT_FALSE(gauge->isVisible());
    // a measure that arrives while the page shows: both parts of the gauge
    app->cache().setUsage({8'000'000, 3, 2'000'000});
    // Waiting for a real width, not just visibility, avoids comparing the two parts before they
    // are laid out.
    ASSERT_TRUE(waitUntil([&] { return gauge->isVisible() && gauge->width() > 100; }, 5s))
        << "the gauge does not follow the measure";
    auto *reclaimable = item(QStringLiteral("gaugeReclaimable"));
    ASSERT_NE(reclaimable, nullptr);
    EXPECT_TRUE(reclaimable->isVisible());
    // Kept is 8 - 2 = 6 million against 2 million reclaimable, a ratio of 3; the tolerance leaves
    // room for rounding.
    EXPECT_NEAR(gauge->width() / reclaimable->width(), 3.0, 0.2);

    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        defaults.set(QStringLiteral("appearance"), scheme);
        spin(600ms);
        save(QStringLiteral("settings-page-") + scheme);

        m->setProperty("showStorageDrawer", true);
        save(QStringLiteral("settings-drawer-") + scheme);
        // There is no wait here: the pause in the next save() covers this closing as well as the
        // guide's opening.
        m->setProperty("showStorageDrawer", false);

        m->setProperty("showSaverPopover", true);
        save(QStringLiteral("settings-guide-") + scheme);
        m->setProperty("showSaverPopover", false);

        for (const QString &name : {QStringLiteral("resetDialog"), QStringLiteral("purgeSoundsDialog"), QStringLiteral("purgeScenesDialog")}) {
            auto *popup = dialog(name);
            ASSERT_NE(popup, nullptr) << name.toStdString();
            // Called by name, since the popup is only known here as a plain QObject.
            QMetaObject::invokeMethod(popup, "open");
            // "opened" turns true once the opening transition is over, so the picture shows the
            // dialog in full.
            ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }, 5s)) << name.toStdString();
            save(QStringLiteral("settings-") + name + QLatin1Char('-') + scheme);
            QMetaObject::invokeMethod(popup, "close");
            // "visible" stays true during the closing transition; waiting for it to end keeps this
            // dialog out of the next picture.
            ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }, 5s)) << name.toStdString();
        }
    }
}

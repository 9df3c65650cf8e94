/*
 * Tests the menu model by item id against an app, a window host and a local catalogue server built
 * by the fixture. A test reads an item's properties, triggers it or changes the state behind it,
 * then looks at the window, the catalogue, the mixer or the calls the fixture recorded. The model
 * is asked again after each change, as the maps it returns are snapshots. To add behaviour, a test
 * copies the current hooks, changes some and sets them back, which keeps the rest in place.
 */
#include "UI/Shell/MenuModel.h"

#include "Foundation/AppLanguage.h"
#include "Services/System/UpdaterService.h"
#include "Model/Notice.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Shell/GalleryState.h"
#include "UI/Shell/SupportMail.h"

#include "WindowFixture.h"

#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

class MenuModelTest : public WindowFixture
{
protected:
    void SetUp() override { build(); }

    // Hides the fixture's own item(), which looks up an item in the window. An absent id gives an
    // empty map, so its title reads as empty and it counts as not enabled; tests that must tell
    // absent from disabled check isEmpty().
    QVariantMap item(const QString &id) { return menu->item(id); }
    QString title(const QString &id) { return item(id).value(QStringLiteral("title")).toString(); }
    bool enabled(const QString &id) { return item(id).value(QStringLiteral("enabled")).toBool(); }
    QString shortcut(const QString &id) { return item(id).value(QStringLiteral("shortcut")).toString(); }
};

} // namespace

TEST_F(MenuModelTest, TheMenusAndTheirItemsInOrder)
{
    QStringList titles;
    for (const QVariant &m : menu->menus())
        titles.append(m.toMap().value(QStringLiteral("title")).toString());
    // Settings and quit sit at the top level beside the four menus, so they are part of this
    // order.
    EXPECT_EQ(titles, (QStringList{"Affichage", "Scène", "Ambiance", "Aide", "Réglages…", "Quitter Morivane"}));

    struct Case
    {
        QString id;
        QString title;
        QString shortcut;
        QString page; // the page it opens, if any
    };
    // Rows with an empty page only have their title and shortcut compared. They are not triggered,
    // so quit and the mail item have no effect here.
    const QList<Case> cases = {
        {"page.open", "Ouvrir la fenêtre", "Ctrl+0", "home"}, {"page.home", "Accueil", "Ctrl+1", "home"},
        {"page.browse", "Toutes les scènes", "Ctrl+2", "browse"}, {"page.ambiance", "Ambiance", "Ctrl+3", "ambiance"},
        {"page.mine", "Mes fonds", "Ctrl+4", "mine"}, {"page.schedule", "Ta journée", "Ctrl+5", "schedule"},
        {"page.screens", "Mes écrans", "Ctrl+6", "screens"}, {"page.favorites", "Favoris", "Ctrl+7", "favorites"},
        {"page.living", "Vivantes", "Ctrl+8", "living"}, {"page.animated", "Animées", "Ctrl+9", "animated"},
        {"page.search", "Rechercher", "Ctrl+F", "search"}, {"settings", "Réglages…", "Ctrl+,", "settings"},
        {"scene.next", "Fond suivant", "", ""}, {"scene.random", "Au hasard", "Ctrl+R", ""},
        {"scene.favorite", "Ajouter ou retirer des favoris", "Ctrl+D", ""},
        {"scene.bareDesktop", "Mode Œuvre (masquer les icônes du bureau)", "Ctrl+Alt+B", ""},
        {"scene.remove", "Retirer le fond", "", ""}, {"ambiance.toggle", "Écouter", "Ctrl+Alt+S", ""},
        {"ambiance.next", "Morceau suivant", "Ctrl+Alt+Right", ""},
        {"ambiance.previous", "Morceau précédent", "Ctrl+Alt+Left", ""},
        {"ambiance.scene", "Ambiance de la scène", "", ""}, {"ambiance.sleepTimer", "Minuteur de veille", "", ""},
        {"help.page", "Aide Morivane", "", ""}, {"help.mail", "Signaler un problème…", "", ""},
        {"help.onboarding", "Revoir la présentation", "", ""}, {"quit", "Quitter Morivane", "Ctrl+Q", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(title(c.id), c.title);
        EXPECT_EQ(shortcut(c.id), c.shortcut);
        if (c.page.isEmpty())
            continue;
        // each page item opens the window on its page, even when none exists
        ASSERT_TRUE(enabled(c.id));
        menu->trigger(c.id);
        ASSERT_NE(host->gallery(), nullptr);
        // Search is recognised by its input field, which may take a moment to appear, and not by
        // the destination's name.
        if (c.page == QLatin1String("search")) {
            EXPECT_TRUE(waitUntil([&] {
                return WindowFixture::find(host->gallery()->contentItem(), QStringLiteral("searchInput")) != nullptr;
            }));
        } else {
            const auto *state = qobject_cast<GalleryState *>(galleryState());
            ASSERT_NE(state, nullptr);
            // These three are shelves of the browse page: "living" must end on "browse", while
            // "schedule" must end on "schedule".
            const QString expected = c.page == QLatin1String("favorites") || c.page == QLatin1String("living")
                                             || c.page == QLatin1String("animated")
                                         ? QStringLiteral("browse")
                                         : c.page;
            EXPECT_EQ(state->destinationName(), expected);
        }
    }
    // no mini player yet: no item for it
    EXPECT_TRUE(item(QStringLiteral("ambiance.miniPlayer")).isEmpty());
}

// The menus read English when the interface does.
TEST_F(MenuModelTest, EnglishTitles)
{
    // The default locale belongs to the whole process. The texts are therefore copied while
    // English is on, and French is put back before anything is compared, so that later tests find
    // the language they expect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    QStringList menus;
    for (const QVariant &m : menu->menus())
        menus.append(m.toMap().value(QStringLiteral("title")).toString());
    const QStringList items{title(QStringLiteral("page.browse")), title(QStringLiteral("page.favorites")),
                            title(QStringLiteral("page.screens")), title(QStringLiteral("scene.bareDesktop")),
                            title(QStringLiteral("ambiance.toggle"))};
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();

    EXPECT_EQ(menus, (QStringList{"View", "Scene", "Ambiance", "Help", "Settings…", "Quit Morivane"}));
    EXPECT_EQ(items, (QStringList{"All scenes", "Favourites", "My displays", "Artwork mode (hide the desktop icons)",
                                  "Listen"}));
}

TEST_F(MenuModelTest, SceneItemsFollowTheEngineAndTheCatalogue)
{
    // an empty pool: no next scene, a random one still
    app->rotation().setProperty("pool", QStringLiteral("favorites"));
    // Makes sure the pool really is empty; otherwise the next check would say nothing about the
    // pool.
    ASSERT_TRUE(app->rotation().candidates().isEmpty());
    EXPECT_FALSE(enabled(QStringLiteral("scene.next")));
    EXPECT_TRUE(enabled(QStringLiteral("scene.random")));
    // nothing posted: no favourite, no animation, nothing to remove (and no hook)
    EXPECT_FALSE(enabled(QStringLiteral("scene.favorite")));
    // This passes for an item that is disabled and for one that is absent.
    EXPECT_FALSE(enabled(QStringLiteral("scene.animation")));
    EXPECT_FALSE(enabled(QStringLiteral("scene.remove")));
    EXPECT_TRUE(enabled(QStringLiteral("scene.bareDesktop")));
    // an empty catalogue: no random scene either
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(QJsonArray()), "application/json"});
    // The new reply only counts once the catalogue has been loaded again, so the load is awaited
    // before its pieces are read.
    await(app->catalog().load());
    ASSERT_TRUE(app->catalog().pieces().isEmpty());
    EXPECT_FALSE(enabled(QStringLiteral("scene.random")));
}

TEST_F(MenuModelTest, TheFavouriteItemTogglesThePostedSceneWithANotice)
{
    // The posted scene is written to the settings before the app is made again, so the new app
    // starts with it. The menu and services built around the former app are then dropped and built
    // anew; the menu must not be used between the app's reset and build().
    defaults.set(QStringLiteral("currentPiece"), QStringLiteral("lac"));
    app.reset();
    start();
    menu.reset();
    services.reset();
    build();
    ASSERT_TRUE(enabled(QStringLiteral("scene.favorite")));
    // Taken from the catalogue, so the expected notices follow the title that the served content
    // gives.
    const QString title = app->catalog().piece(QStringLiteral("lac"))->title;
    menu->trigger(QStringLiteral("scene.favorite"));
    EXPECT_TRUE(app->catalog().favorites().contains(QStringLiteral("lac")));
    // A fatal check, because the notice is dereferenced just below.
    ASSERT_TRUE(app->wallpaper().notice().has_value());
    EXPECT_EQ(app->wallpaper().notice()->text, QStringLiteral("« %1 » ajouté aux favoris.").arg(title));
    EXPECT_EQ(app->wallpaper().notice()->kind, Notice::Kind::info);
    // The same item a second time undoes the first: the scene leaves the favourites and a new
    // notice replaces the old one.
    menu->trigger(QStringLiteral("scene.favorite"));
    EXPECT_FALSE(app->catalog().favorites().contains(QStringLiteral("lac")));
    EXPECT_EQ(app->wallpaper().notice()->text, QStringLiteral("« %1 » retiré des favoris.").arg(title));
}

TEST_F(MenuModelTest, TheBareDesktopKeyIsLeftToTheGlobalGrabWhenItHoldsIt)
{
    // Reads the list of key bindings, whose enabled flag is separate from the one of the menu
    // item. An unlisted id gives false, so the key may be either disabled or left out while the
    // grab holds it.
    const auto bareKey = [&] {
        for (const QVariant &s : menu->shortcuts()) {
            if (s.toMap().value(QStringLiteral("id")) == QLatin1String("scene.bareDesktop"))
                return s.toMap().value(QStringLiteral("enabled")).toBool();
        }
        return false;
    };
    bareDesktopGrabbed = false;
    EXPECT_TRUE(bareKey());
    // Only the flag changes here, without setting hooks again, so the model has to look at it on
    // each call.
    bareDesktopGrabbed = true;
    EXPECT_FALSE(bareKey());
    // the item itself stays, with its key shown
    EXPECT_TRUE(enabled(QStringLiteral("scene.bareDesktop")));
    EXPECT_EQ(shortcut(QStringLiteral("scene.bareDesktop")), QStringLiteral("Ctrl+Alt+B"));
}

TEST_F(MenuModelTest, AmbianceTogglesAreOneGroupOfChoices)
{
    auto &mixer = app->mixer();
    // Without a draft there is no draft item, and the scene's ambiance is the choice that is on.
    ASSERT_FALSE(mixer.hasDraft());
    EXPECT_TRUE(item(QStringLiteral("ambiance.draft")).isEmpty());
    EXPECT_TRUE(item(QStringLiteral("ambiance.scene")).value(QStringLiteral("checked")).toBool());
    // choosing the item that is on selects it again and leaves it on
    menu->trigger(QStringLiteral("ambiance.scene"));
    EXPECT_TRUE(mixer.source() == MixerSource::scene());
    EXPECT_TRUE(item(QStringLiteral("ambiance.scene")).value(QStringLiteral("checked")).toBool());
    // nothing to play: no "Écouter"
    EXPECT_EQ(enabled(QStringLiteral("ambiance.toggle")), mixer.hasSomethingToPlay());
}

TEST_F(MenuModelTest, TheMiniPlayerItemComesWithItsHookAndNamesWhatItWillDo)
{
    // The hooks below capture these locals by reference, so they may be called only while this
    // test's body runs.
    bool open = false;
    int toggles = 0;
    // Starts from the hooks already set: a fresh set would drop those the fixture installed.
    auto hooks = menu->hooks();
    hooks.miniPlayerOpen = [&] { return open; };
    hooks.toggleMiniPlayer = [&] {
        ++toggles;
        open = !open;
    };
    menu->setHooks(hooks);
    EXPECT_EQ(title(QStringLiteral("ambiance.miniPlayer")), QStringLiteral("Mini-lecteur"));
    EXPECT_EQ(shortcut(QStringLiteral("ambiance.miniPlayer")), QStringLiteral("Ctrl+Alt+P"));
    menu->trigger(QStringLiteral("ambiance.miniPlayer"));
    EXPECT_EQ(toggles, 1);
    // The title names the next action, so it changes as soon as the hook reports the player open.
    EXPECT_EQ(title(QStringLiteral("ambiance.miniPlayer")), QStringLiteral("Fermer le mini-lecteur"));

    // the remove item waits for its confirmation hook and something posted
    int removals = 0;
    // The removal is not triggered here; its hook only has to exist for the item to become
    // available.
    hooks.removeWallpaper = [&] { ++removals; };
    menu->setHooks(hooks);
    // Compared with the wallpaper's own states rather than a fixed value, so it holds whether or
    // not something is posted.
    EXPECT_EQ(enabled(QStringLiteral("scene.remove")), !app->wallpaper().states().isEmpty());
}

TEST_F(MenuModelTest, ThePanelItemShowsOnlyWhileNoTrayShowsTheIconAndKeysReadAsWritten)
{
    bool trayMissing = false;
    int opened = 0;
    auto hooks = menu->hooks();
    hooks.trayMissing = [&] { return trayMissing; };
    hooks.openPanel = [&] { ++opened; };
    menu->setHooks(hooks);
    EXPECT_TRUE(item(QStringLiteral("panel.open")).isEmpty());
    trayMissing = true;
    // The hooks are set again after the flag changes, to tell the menu that its items may differ.
    menu->setHooks(hooks);
    EXPECT_EQ(title(QStringLiteral("panel.open")), QStringLiteral("Ouvrir le panneau"));
    // right after "Ouvrir la fenêtre"
    const auto pages = menu->menus().first().toMap().value(QStringLiteral("items")).toList();
    // Index 1 is the second entry of the first menu.
    EXPECT_EQ(pages.at(1).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("panel.open"));
    menu->trigger(QStringLiteral("panel.open"));
    EXPECT_EQ(opened, 1);

    // "keys" is the text shown to the user, in their language, while "shortcut" keeps the portable
    // form: "Ctrl+Alt+Droite" here against "Ctrl+Alt+Right" in the table above.
    EXPECT_EQ(item(QStringLiteral("ambiance.next")).value(QStringLiteral("keys")).toString(), QStringLiteral("Ctrl+Alt+Droite"));
    EXPECT_EQ(item(QStringLiteral("quit")).value(QStringLiteral("keys")).toString(), QStringLiteral("Ctrl+Q"));
}

TEST_F(MenuModelTest, HelpOpensThePageInTheLanguageAndTheMailCarriesVersionSystemAndDisplays)
{
    // The flag is true for French, which is the page's default and needs no query.
    EXPECT_EQ(MenuModel::helpUrl(true), QUrl(QStringLiteral("https://morivane.app/aide/")));
    EXPECT_EQ(MenuModel::helpUrl(false), QUrl(QStringLiteral("https://morivane.app/aide/?lang=en")));

    // The half pixel checks that a fractional size loses its fraction: 1511.5 is written as 1511.
    const QString body = SupportMail::body(QStringLiteral("1.4 (57)"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                                           {QSizeF(2560, 1440), QSizeF(1511.5, 982)});
    EXPECT_EQ(body, QStringLiteral("\n\n—\nMorivane 1.4 (57) · Debian GNU/Linux 12 (bookworm) · écrans 2560×1440, 1511×982"));
    EXPECT_EQ(SupportMail::subject(), QStringLiteral("Morivane : un problème"));
    // The ampersand has to be encoded in the link, or it would end the body and begin another
    // query item. With no displays the list stays empty after its label.
    const QUrl mail = SupportMail::url(QStringLiteral("1.4 (57)"), QStringLiteral("A & B"), {});
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("support@morivane.app"));
    const QUrlQuery query(mail);
    // Full decoding is asked for, since the default form may leave some characters
    // percent-encoded.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), SupportMail::subject());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("\n\n—\nMorivane 1.4 (57) · A & B · écrans "));

    menu->trigger(QStringLiteral("help.page"));
    menu->trigger(QStringLiteral("help.mail"));
    // The fixture records the links instead of handing them to the desktop. The count is a fatal
    // check because both entries are read by index below.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).host(), QStringLiteral("morivane.app"));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(QUrlQuery(opened.at(1)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .contains(UpdaterService::version()));
}

TEST_F(MenuModelTest, RevoirLaPresentationOpensTheWindowAndTheSheetAndQuitAsksTheHost)
{
    // Shows that the sheet was not already up, so the check after the trigger proves something.
    ASSERT_FALSE(host->showOnboarding());
    menu->trigger(QStringLiteral("help.onboarding"));
    EXPECT_NE(host->gallery(), nullptr);
    EXPECT_TRUE(host->showOnboarding());
    menu->trigger(QStringLiteral("quit"));
    // Quitting is only counted by the fixture, so the test process goes on.
    EXPECT_EQ(terminations, 1);
}

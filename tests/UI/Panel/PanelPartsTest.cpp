/*
 * Tests three parts of the tray panel: a window sketch returned as a flat list of shapes, the
 * rectangle where the panel opens, and the model behind the shortcuts and credits. The first two
 * are plain calculations, checked by comparing numbers for given sizes and anchors. The model is
 * tested through a fixture that writes an audio catalogue to disk, loads it into a library and
 * hands that library over. The catalogue of works reaches it separately, through a local HTTP
 * server. Addresses the model wants to open land in a list that the test can read.
 */
#include "MixerFixtures.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestTaskbarPresence.h"
#include "Services/Catalog/Catalog.h"
#include "UI/Panel/ShortcutsAndCreditsModel.h"
#include "UI/Panel/TrayPanel.h"
#include "UI/Panel/WindowSketchLayout.h"
#include "UI/Shell/SceneHost.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "Services/Catalog/ContentAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

bool inside(const QRectF &outer, const QRectF &inner)
{
    // The slack absorbs floating-point rounding, so a layer whose edge falls exactly on the frame
    // still counts as inside.
    constexpr double e = 1e-9;
    return inner.left() >= outer.left() - e && inner.top() >= outer.top() - e && inner.right() <= outer.right() + e
           && inner.bottom() <= outer.bottom() + e;
}

} // namespace

TEST(WindowSketchLayout, EveryLayerLiesInsideTheFrameAndOnlyTheTwoRadiiStayFixed)
{
    const QColor accent(0xE0, 0x7A, 0x3A);
    const auto big = WindowSketchLayout::shapes(400, 250, false, accent);
    // Both sides are a quarter of the big sketch (400 / 4 and 250 / 4), which is why scaled radii
    // are compared with a division by 4.
    const auto small = WindowSketchLayout::shapes(100, 62.5, false, accent);
    // The checks below address shapes by index, so order matters as much as the total of 18: the
    // menu is 5, its items 6 to 10, the shelf 13 and its thumbnails 14 to 17. The assertion stops
    // the test before a wrong size can lead to a bad index.
    ASSERT_EQ(big.size(), 3 + 2 + 1 + 5 + 2 + 1 + 4);
    ASSERT_EQ(small.size(), big.size());
    for (qsizetype i = 0; i < big.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(inside(QRectF(0, 0, 400, 250), big.at(i).rect));
        EXPECT_TRUE(inside(QRectF(0, 0, 100, 62.5), small.at(i).rect));
        // the same proportions at any size
        EXPECT_NEAR(big.at(i).rect.x() / 400, small.at(i).rect.x() / 100, 1e-9);
        EXPECT_NEAR(big.at(i).rect.height() / 250, small.at(i).rect.height() / 62.5, 1e-9);
        // the menu and the shelf keep 3, the thumbnails 2; capsules and circles scale
        const bool fixed = i == 5 || i >= 13;
        if (fixed)
            EXPECT_EQ(small.at(i).radius, big.at(i).radius);
        else
            EXPECT_NEAR(small.at(i).radius, big.at(i).radius / 4, 1e-9);
    }
    // the page menu ends at 0.71 w, the shelf at 0.97 w and 0.96 h
    const auto &menu = big.at(5);
    EXPECT_NEAR(menu.rect.right(), 0.71 * 400, 1e-9);
    EXPECT_EQ(menu.radius, 3);
    const auto &shelf = big.at(13);
    EXPECT_NEAR(shelf.rect.right(), 0.97 * 400, 1e-9);
    EXPECT_NEAR(shelf.rect.bottom(), 0.96 * 250, 1e-9);
    // the first page is chosen, the last thumbnail ends at the shelf's inset
    EXPECT_EQ(big.at(6).color, accent);
    // With a width of 400 the shelf ends at 388 and the inset is 10, so the last thumbnail must
    // end at 378.
    EXPECT_NEAR(big.at(17).rect.right(), shelf.rect.right() - 0.025 * 400, 1e-9);
    EXPECT_EQ(big.at(17).radius, 2);
}

TEST(WindowSketchLayout, LightAndDarkDifferOnlyInGlassAndInk)
{
    const QColor accent(0xE0, 0x7A, 0x3A);
    const auto light = WindowSketchLayout::shapes(300, 200, false, accent);
    const auto dark = WindowSketchLayout::shapes(300, 200, true, accent);
    // Collecting the indexes lets one comparison catch both a layer that wrongly changes and one
    // that wrongly stays. Index 6 is absent from the expected list because the chosen page keeps
    // the accent in both looks.
    QList<qsizetype> differing;
    for (qsizetype i = 0; i < light.size(); ++i) {
        EXPECT_EQ(light.at(i).rect, dark.at(i).rect);
        if (light.at(i).color != dark.at(i).color)
            differing.append(i);
    }
    // the menu's glass and its four ink items, the shelf's glass and its four thumbnails
    EXPECT_EQ(differing, (QList<qsizetype>{5, 7, 8, 9, 10, 13, 14, 15, 16, 17}));
    EXPECT_EQ(dark.at(5).color, QColor::fromRgbF(0, 0, 0, 0.56f));
    // rgb() leaves out the alpha, so this fixes the ink's colour but not its opacity.
    EXPECT_EQ(light.at(14).color.rgb(), QColor(0x16, 0x18, 0x1C).rgb());
}

// Placement centres the panel on the anchor, leaves 6 pixels between them, and keeps 8 pixels to
// the screen's edge when it has to move the panel.
TEST(TrayPanel, ThePanelSitsAtTheIconWholeOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(336, 600);
    struct Case
    {
        const char *what;
        QRect anchor;
        QRect expected;
    };
    // First case: the integer centre of 1000 to 1023 is 1011, and 1011 - 168 = 843; the top is 24
    // + 6 = 30. At the bottom, 1056 - 6 - 600 = 450. At the right edge, 1920 - 336 - 8 = 1576. For
    // the pointer, neither below (507 + 600) nor above (500 - 606) fits, so the top becomes 1080 -
    // 600 - 8 = 472.
    const QList<Case> cases = {
        {"a tray at the top: under the icon, centred", QRect(1000, 0, 24, 24), QRect(843, 30, 336, 600)},
        {"a tray at the bottom: above the icon", QRect(1000, 1056, 24, 24), QRect(843, 450, 336, 600)},
        {"at the right edge: pulled in", QRect(1900, 0, 20, 20), QRect(1576, 26, 336, 600)},
        {"at the pointer in the middle", QRect(100, 500, 1, 1), QRect(8, 472, 336, 600)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrayPanel::placement(c.anchor, size, screen), c.expected) << c.what;
}

// Holds a model with its two sources, the sound library in the harness and the catalogue of works.
// Each test connects just the sources it needs.
class ShortcutsAndCreditsTest : public ::testing::Test
{
protected:
    // The fixture catalogue has no credits of its own choosing, so they are inserted into the
    // parsed JSON before it is written. A second call overwrites audio.json and loads the folder
    // again, which lets one test go from an empty library to a filled one.
    void loadSounds(const QJsonArray &sounds, const QJsonArray &music, const QJsonArray &credits)
    {
        auto root = QJsonDocument::fromJson(MixerFixtures::catalogue(sounds, music)).object();
        root.insert(QStringLiteral("credits"), credits);
        writeFile(h.file(QStringLiteral("audio.json")), QJsonDocument(root).toJson());
        h.loadFrom(QUrl::fromLocalFile(h.folder()));
        model.setLibrary(&h.library);
    }
    static QJsonObject credit(const QString &sound, const QString &title, const QString &url)
    {
        return {{QStringLiteral("sound"), QJsonObject{{QStringLiteral("fr"), sound}}},
                {QStringLiteral("title"), title},
                {QStringLiteral("author"), QStringLiteral("Ana")},
                {QStringLiteral("url"), url},
                {QStringLiteral("license"), QStringLiteral("CC BY 4.0")}};
    }

    // The harness comes before the catalogue because the catalogue is built from its defaults;
    // members are destroyed in reverse, so the model goes before both.
    MixerFixtures::Harness h;
    Catalog catalog{h.defaults};
    ShortcutsAndCreditsModel model;
    QList<QUrl> opened;
};

TEST_F(ShortcutsAndCreditsTest, TheCountsNeverTurnSingularAndTheRegistryKeepsCatalogueOrder)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.start());
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue({QStringLiteral("lac")}), "application/json"});
    // The address must be in place before load() runs. It is set in the harness's defaults and in
    // the standard ones, and its /v2 suffix matches the path the server answers.
    h.defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    Defaults::standard().set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    await(catalog.load());
    ASSERT_EQ(catalog.pieces().size(), 1);
    model.setCatalog(&catalog);
    // An empty library still produces a counts line, with 0 tracks and an empty registry.
    loadSounds({}, {}, {});
    EXPECT_EQ(model.countsLine(), QStringLiteral("1 œuvres · 0 pistes"));
    EXPECT_TRUE(model.registry().isEmpty());

    loadSounds({MixerFixtures::sound(QStringLiteral("pluie")), MixerFixtures::sound(QStringLiteral("vent"))},
               {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))},
               {credit(QStringLiteral("Vent"), QStringLiteral("Bise"), QStringLiteral("https://sons.example/bise")),
                credit(QString(), QStringLiteral("Averse"), QStringLiteral("http://sons.example/averse"))});
    // the sum in the counts, apart in the third block's title
    EXPECT_EQ(model.countsLine(), QStringLiteral("1 œuvres · 3 pistes"));
    // Blocks are read by position: weather data at 0, the works at 1, sounds and music at 2. The
    // two loops and one track that make 3 in the counts line appear here as separate numbers.
    const auto blocks = model.creditBlocks();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks.at(2).toMap().value(QStringLiteral("title")).toString(),
              QStringLiteral("Musiques (1 titres) & Sons d'environnement (2 boucles)"));
    EXPECT_EQ(blocks.at(0).toMap().value(QStringLiteral("body")).toString(),
              QStringLiteral("Données météo fournies par Open-Meteo. Calcul astronomique local sans suivi."));
    EXPECT_EQ(blocks.at(1).toMap().value(QStringLiteral("body")).toString(), QStringLiteral("Créations originales Corvalis Studio."));
    EXPECT_TRUE(model.legalLine().endsWith(QStringLiteral(" · Moteur Qt Quick & HEVC 10 bits")));

    const auto registry = model.registry();
    ASSERT_EQ(registry.size(), 2);
    EXPECT_EQ(registry.at(0).toMap().value(QStringLiteral("sound")).toString(), QStringLiteral("Vent"));
    // The text is assembled from title, author and licence; the sound's name stays in its own
    // field.
    EXPECT_EQ(registry.at(0).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("« Bise » par Ana · CC BY 4.0"));
    EXPECT_EQ(registry.at(1).toMap().value(QStringLiteral("sound")).toString(), QString());
}

TEST_F(ShortcutsAndCreditsTest, TheKeysAreWrittenAsLinuxWritesThem)
{
    EXPECT_EQ(model.everywhere(), QStringLiteral("Partout sur l'ordinateur"));
    QStringList keys;
    // Global shortcuts are listed before those of the window, and the expected list relies on that
    // order. A row holds a list of alternatives, joined here with a slash, so Entrée and
    // Ctrl+Entrée share one row.
    for (const auto &list : {model.globalShortcuts(), model.windowShortcuts()})
        for (const auto &row : list)
            keys.append(row.toMap().value(QStringLiteral("keys")).toStringList().join(QStringLiteral(" / ")));
    EXPECT_EQ(keys, (QStringList{"Ctrl+Alt+N", "Ctrl+Alt+R", "Ctrl+Alt+B", "Ctrl+Alt+P", "Espace", "Entrée / Ctrl+Entrée",
                                 "Ctrl+F / Ctrl+,"}));
}

TEST_F(ShortcutsAndCreditsTest, OnlyWebAddressesOpenAndTheButtonsReachHelpMailAndThePresentation)
{
    // The opener has to be replaced before the first request, since it is what records the
    // addresses.
    model.setOpener([this](const QUrl &url) { opened.append(url); });
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://sons.example/a", "https://", ""})
        EXPECT_FALSE(model.openCredit(QUrl(QString::fromLatin1(refused)))) << refused;
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(model.openCredit(QUrl(QStringLiteral("https://sons.example/bise"))));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://sons.example/bise"))}));

    model.openHelp();
    model.reportProblem();
    // The list already holds the credit opened above, so help is expected at index 1 and the mail
    // at 2.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.at(1).path(), QStringLiteral("/aide/"));
    EXPECT_EQ(opened.at(2).scheme(), QStringLiteral("mailto"));

    Platform::Testing::TestTaskbarPresence taskbar;
    SceneHost host(h.defaults, taskbar);
    model.setHost(&host);
    model.replayIntro();
    // Replaying the introduction opens no address; it goes through the host, whose onboarding flag
    // is the visible result.
    EXPECT_TRUE(host.showOnboarding());
}

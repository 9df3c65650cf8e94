/*
 * Checks the models behind the window's chrome without loading any QML: the brand badge, the
 * appearance toggle, the notice stack and the question asked before the wallpaper is removed. A
 * test attaches a model to its services, changes a condition at the source (the sun's position,
 * the network, the catalogue, the mixer, the clock) and reads the model's getters back. The
 * services come from a fixture built anew for each test, while the badge's looks and the toggle
 * are checked without it. Work that ends later is awaited or given a short spin before the result
 * is read.
 */
#include "MixerFixtures.h"
#include "ChromeServices.h"

#include "Services/System/Appearance.h"
#include "Services/System/Connectivity.h"
#include "Foundation/Defaults.h"
#include "Model/CapitalizedFirst.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "UI/Design/Theme.h"
#include "UI/Shell/BrandBadgeModel.h"
#include "UI/Shell/CrepusculeToggleModel.h"
#include "UI/Shell/NoticeStackModel.h"
#include "UI/Shell/RemoveWallpaper.h"
#include "UI/Splash/SplashGlyphs.h"

#include "Platform/Testing/TestDesktopColorScheme.h"
#include "Platform/Testing/TestNetworkStatus.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// GoogleTest creates a new fixture object for each test, so a position override, a notice or a
// served catalogue does not carry over to the next. The aliases below only give the groups their
// own suite names.
class ChromeFixture : public ::testing::Test, public ChromeServices
{
};

// --- brand badge ------------------------------------------------------------

using BrandBadgeTest = ChromeFixture;

TEST_F(BrandBadgeTest, TheLanternBurnsAtDawnDuskAndNightOrWhileSoundPlays)
{
    BrandBadgeModel badge;
    badge.setWallpaperObject(wallpaper.get());
    // The spy starts after the wallpaper is attached, so what the attachment itself may emit is
    // not counted among the nine changes.
    QSignalSpy changes(&badge, &BrandBadgeModel::changed);
    const struct
    {
        // Position keys as the weather service takes them. They are not the displayed words: aube
        // is shown as "Aurore" further down, although aurore is a key too.
        const char *position;
        bool lit;
    } rows[] = {{"aube", true},   {"aurore", true}, {"matin", false}, {"jour", false},
                {"midi", false},  {"apresmidi", false}, {"coucher", true}, {"soir", true}, {"nuit", true}};
    for (const auto &row : rows) {
        wallpaper->weather()->setPositionOverride(QString::fromLatin1(row.position));
        EXPECT_EQ(badge.isLit(), row.lit) << row.position;
        // The warm layer has two levels and nothing between them, so an exact comparison is
        // enough.
        EXPECT_EQ(badge.lanternWarmOpacity(), row.lit ? 0.55 : 0.2) << row.position;
    }
    // Nine rows, so nine signals at least; a position that emits more than once is accepted.
    EXPECT_GE(changes.size(), 9) << "each change of the sun redraws the badge";

    // the tooltip names the moment, capitalised, then the sky
    wallpaper->weather()->setPositionOverride(QStringLiteral("aube"));
    // The sky line is taken from the service and compared as it is, so the check does not depend
    // on its wording, only on its place at the end of the tooltip.
    const QString sky = wallpaper->weather()->skyLine();
    ASSERT_FALSE(sky.isEmpty());
    EXPECT_EQ(badge.tooltip(), QStringLiteral("Morivane · Aurore · ") + sky);
    wallpaper->weather()->setPositionOverride(QStringLiteral("jour"));
    EXPECT_TRUE(badge.tooltip().startsWith(QStringLiteral("Morivane · Jour")));
    EXPECT_EQ(BrandBadgeModel::accessibleName(), QStringLiteral("Morivane, revenir à l'Accueil"));
    // The first letter can lie outside ASCII, as é here, and an empty string must come back empty.
    EXPECT_EQ(capitalizedFirst(QStringLiteral("été")), QStringLiteral("Été"));
    EXPECT_EQ(capitalizedFirst({}), QString());
}

// Two conditions can light the badge, the position and the mixer. This holds the position at day,
// where the badge is dark, and starts the mixer to see its effect alone.
TEST_F(BrandBadgeTest, AtNoonThePlayingMixerLightsItAsAtNight)
{
    using namespace MixerFixtures;
    Harness h;
    // The sound's file, a 440 Hz tone at half amplitude, is made before the load that lists a
    // sound of the same name.
    h.sound(QStringLiteral("pluie.wav"), QStringLiteral("0.5*cos(2*PI*440*t)"), 1.0);
    h.load({sound(QStringLiteral("pluie"))}, {});
    BrandBadgeModel badge;
    badge.setWallpaperObject(wallpaper.get());
    badge.setMixerObject(h.mixer.get());
    wallpaper->weather()->setPositionOverride(QStringLiteral("jour"));
    ASSERT_FALSE(badge.isLit());
    // QColor keeps its alpha as an integer, so alphaF() comes back slightly rounded and needs a
    // tolerance.
    EXPECT_NEAR(badge.wordGlowColor().alphaF(), 0.25, 0.001);
    EXPECT_EQ(badge.wordGlowRadius(), 5);
    // The ambiance gives the mixer its one sound, at level 0.5, before play() is called.
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), std::nullopt,
                                         {SoundLevel{QStringLiteral("pluie"), 0.5}}, start()));
    h.mixer->play();
    ASSERT_TRUE(h.mixer->isPlaying());
    // The position has not changed since the badge was dark: playing alone raises the glow from
    // 0.25 to 0.45 and its radius from 5 to 8.
    EXPECT_TRUE(badge.isLit());
    EXPECT_NEAR(badge.wordGlowColor().alphaF(), 0.45, 0.001);
    EXPECT_EQ(badge.wordGlowRadius(), 8);
    // The mixer plays through both readings. Night on top of music gives the same shadows as music
    // by day, so the two conditions do not add up.
    wallpaper->weather()->setPositionOverride(QStringLiteral("nuit"));
    const auto night = badge.lanternShadows();
    wallpaper->weather()->setPositionOverride(QStringLiteral("jour"));
    EXPECT_EQ(badge.lanternShadows(), night);
}

// No wallpaper and no mixer are attached, so the badge stays unlit throughout and only the scheme
// changes its looks.
TEST(BrandBadgeLooksTest, LightAndDarkOpacitiesPaddingsAndInk)
{
    BrandBadgeModel badge;
    struct Row
    {
        bool clair;
        double padding, first, second, black;
        QColor ink;
        bool themeShadowsClear;
    };
    const Row rows[] = {{true, 10, 0.35, 0.14, 0.2, QColor(35, 28, 22), true},
                        {false, 4, 0.55, 0.22, 0.6, QColor(251, 243, 230), false}};
    for (const auto &row : rows) {
        badge.setClair(row.clair);
        EXPECT_EQ(badge.padding(), row.padding);
        EXPECT_EQ(badge.glowFirstStop(), row.first);
        EXPECT_EQ(badge.glowSecondStop(), row.second);
        EXPECT_EQ(badge.lanternBlackOpacity(), row.black);
        EXPECT_EQ(badge.brandInk(), row.ink);
        const auto shadows = badge.wordShadows();
        // Fatal on a mismatch, because the lines below index the three entries directly.
        ASSERT_EQ(shadows.size(), 3);
        // the glow, then the theme's two shadows over images, clear when light
        EXPECT_EQ(shadows[0].toMap()[QStringLiteral("color")].value<QColor>().alpha() == 0, row.clair);
        // An alpha of 0 is how a shadow is switched off: the list keeps its three entries in both
        // schemes.
        EXPECT_EQ(shadows[1].toMap()[QStringLiteral("color")].value<QColor>().alpha() == 0, row.themeShadowsClear);
        EXPECT_EQ(shadows[2].toMap()[QStringLiteral("radius")].toDouble(), Theme::overImageShadowWide().radius);
    }
    // unlit: no wanted warm shadow beyond 0.2, whatever the scheme
    EXPECT_EQ(badge.lanternWarmOpacity(), 0.2);
    // The badge's word is tied to the splash's glyph size by a fixed ratio, so a change of one
    // must carry over to the other.
    EXPECT_EQ(BrandBadgeModel::wordSize(), SplashGlyphs::size() * (20.0 / 62.0));
}

// --- appearance toggle --------------------------------------------------------

TEST(CrepusculeToggleTest, SettingAndDesktopSchemeGiveTheLandscapeAndTheWrittenValue)
{
    // night is the landscape expected before the click, written the setting the click must store.
    // With "system" on a dark desktop the toggle shows night and a click stores "light", not
    // "system". With "light" on a dark desktop it shows day: an explicit setting wins over the
    // desktop. "sombre" is not one of the settings and gives day on a light desktop.
    struct Row
    {
        const char *setting;
        bool desktopDark;
        bool night;
        const char *written;
    };
    const Row rows[] = {
        {"system", true, true, "light"},  {"system", false, false, "dark"}, {"light", true, false, "dark"},
        {"dark", false, true, "light"},   {"", true, true, "light"},        {"sombre", false, false, "dark"},
    };
    for (const auto &row : rows) {
        // The rows share one file, so each writes its own setting before the Appearance is built
        // on it. The toggle is declared last and destroyed first, before the Appearance it points
        // to.
        Defaults defaults(TestEnvironment::path(QStringLiteral("toggle.json")));
        defaults.set(Appearance::settingKey, QString::fromLatin1(row.setting));
        Platform::Testing::TestDesktopColorScheme desktop(row.desktopDark);
        Platform::Testing::TestMotionPreference motion(false);
        Appearance appearance(defaults, desktop, motion);
        CrepusculeToggleModel toggle;
        toggle.setAppearanceObject(&appearance);
        // the landscape follows the interface, the root's value
        toggle.setClair(appearance.isLight());
        EXPECT_EQ(toggle.night(), row.night) << row.setting << " " << row.desktopDark;
        EXPECT_EQ(toggle.accessibleValue(), row.night ? QStringLiteral("activée") : QStringLiteral("désactivée"));
        EXPECT_EQ(toggle.help(), row.night ? QStringLiteral("Passer l'interface en clair") : QStringLiteral("Passer l'interface en sombre"));
        toggle.click();
        EXPECT_EQ(defaults.string(Appearance::settingKey), QString::fromLatin1(row.written)) << row.setting;
        // A toggle that showed night must leave a light interface, so isLight() after the click
        // equals night before it. The toggle's own landscape is not read again, since setClair()
        // is not called after the click.
        EXPECT_EQ(appearance.isLight(), row.night) << "the click turned the interface over";
    }
    EXPECT_EQ(CrepusculeToggleModel::accessibleName(), QStringLiteral("Interface sombre"));
    EXPECT_EQ(CrepusculeToggleModel::spots().size(), 6);
    // Computed values, hence the comparison that tolerates the last bits of a double.
    EXPECT_DOUBLE_EQ(CrepusculeToggleModel::starDelay(5), 0.6);
    EXPECT_DOUBLE_EQ(CrepusculeToggleModel::starBeat(4), 0.8);
}

// --- notice toasts ------------------------------------------------------------

using NoticeStackTest = ChromeFixture;

// Reduces the stack to its kinds, in order, so that one comparison checks both which toasts show
// and how they are sorted.
QStringList kinds(const NoticeStackModel &stack)
{
    QStringList list;
    for (const auto &toast : stack.toasts())
        list.append(toast.toMap()[QStringLiteral("kind")].toString());
    return list;
}

// Each condition is raised with the others absent, so a toast of the wrong kind would show up in
// the list; the last part raises them together.
TEST_F(NoticeStackTest, EachConditionAloneThenAllFourInOrder)
{
    NoticeStackModel stack;
    stack.setWallpaperObject(wallpaper.get());
    stack.setCatalogObject(&catalog);
    stack.setConnectivityObject(&connectivity);
    EXPECT_TRUE(stack.toasts().isEmpty());

    wallpaper->post(Notice::Kind::error, QStringLiteral("Impossible de poser la scène."));
    ASSERT_EQ(kinds(stack), QStringList{QStringLiteral("notice")});
    auto toast = stack.toasts()[0].toMap();
    EXPECT_EQ(toast[QStringLiteral("icon")].toString(), QStringLiteral("ic-alerte"));
    EXPECT_EQ(toast[QStringLiteral("tint")].toString(), QStringLiteral("danger"));
    EXPECT_TRUE(toast[QStringLiteral("close")].toBool());
    EXPECT_TRUE(stack.property("takesClicks").toBool());
    // The second notice replaces the first instead of queuing behind it: one closeNotice() below
    // is enough to empty the stack.
    wallpaper->post(Notice::Kind::info, QStringLiteral("Scène posée."));
    toast = stack.toasts()[0].toMap();
    EXPECT_EQ(toast[QStringLiteral("icon")].toString(), QStringLiteral("ic-valide"));
    EXPECT_EQ(toast[QStringLiteral("tint")].toString(), QStringLiteral("live"));
    EXPECT_EQ(toast[QStringLiteral("text")].toString(), QStringLiteral("Scène posée."));
    stack.closeNotice();
    EXPECT_TRUE(stack.toasts().isEmpty());

    // offline alone: shown, and the clicks go through to the page
    network.report(false);
    ASSERT_EQ(kinds(stack), QStringList{QStringLiteral("offline")});
    EXPECT_FALSE(stack.property("takesClicks").toBool());
    EXPECT_EQ(stack.toasts()[0].toMap()[QStringLiteral("text")].toString(),
              QStringLiteral("Hors ligne : les scènes déjà téléchargées restent disponibles."));
    EXPECT_EQ(stack.toasts()[0].toMap()[QStringLiteral("tint")].toString(), QStringLiteral("gray"));
    // Back online, or the offline toast would stand beside the update one in the next check.
    network.report(true);

    // a catalogue that wants a newer Morivane
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("lac"))}, QStringLiteral("2.3"));
    ASSERT_EQ(kinds(stack), QStringList{QStringLiteral("update")});
    EXPECT_EQ(stack.updateText(),
              QStringLiteral("Ce catalogue demande Morivane 2.3 : mets l'app à jour pour voir les nouvelles scènes."));
    EXPECT_EQ(stack.toasts()[0].toMap()[QStringLiteral("icon")].toString(), QStringLiteral("ic-telecharger"));

    // a scene change waiting for its still: the download toast, label-less here
    auto applying = applyWaitingForDownload();
    // The download starts after the apply is launched, so the toast is waited for.
    ASSERT_TRUE(waitUntil([&] { return stack.showsDownload(); }));
    const QString label = catalog.downloader().label().value_or(QString());
    EXPECT_EQ(stack.downloadText(), QStringLiteral("Téléchargement de ") + label + QStringLiteral("…"));

    wallpaper->post(Notice::Kind::info, QStringLiteral("Téléchargement en cours."));
    network.report(false);
    // The order is fixed by kind and not by time: the update and the download came first here,
    // then the notice, then the loss of the network.
    EXPECT_EQ(kinds(stack), (QStringList{QStringLiteral("notice"), QStringLiteral("offline"), QStringLiteral("update"),
                                        QStringLiteral("download")}));
    // The still is not going to be answered; a timeout of 1 ms keeps the pending request from
    // waiting its usual time.
    catalog.downloader().setTimeout(1ms);
}

// The download toast needs an apply as well as a download: a file fetched by itself stays silent.
TEST_F(NoticeStackTest, ADownloadWithoutAnApplyIsNotTold)
{
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("lac"))});
    NoticeStackModel stack;
    stack.setWallpaperObject(wallpaper.get());
    stack.setCatalogObject(&catalog);
    // The reply is set before ensure() asks for the file, so the request finds a server that holds
    // its answer.
    server.reply(QStringLiteral("/v2/scenes/lac/still.jpg"), {200, QByteArray(10, 'x'), "image/jpeg", LoopbackHttpServer::Behaviour::NeverAnswer});
    auto fetching = catalog.downloader().ensure({catalog.pieces().constFirst().still});
    // Without this wait the checks below would pass simply because the download had not begun.
    ASSERT_TRUE(waitUntil([&] { return catalog.downloader().progress().has_value(); }));
    EXPECT_FALSE(wallpaper->isApplying());
    EXPECT_FALSE(stack.showsDownload());
    EXPECT_TRUE(stack.toasts().isEmpty());
    catalog.downloader().setTimeout(1ms);
}

TEST_F(NoticeStackTest, ClosingANoticeKeepsALaterOne)
{
    NoticeStackModel stack;
    stack.setWallpaperObject(wallpaper.get());
    wallpaper->post(Notice::Kind::info, QStringLiteral("Première."));
    stack.closeNotice();
    EXPECT_FALSE(stack.showsNotice());
    // The clock moves only by hand. The first notice is posted at 0 s and the second at 2 s; the
    // next step leads to 4.5 s, past the 4.2 s when the first would have cleared.
    clock.advance(2s);
    wallpaper->post(Notice::Kind::error, QStringLiteral("Seconde."));
    // the first notice's clearing falls due at 4.2 s: it leaves the second alone
    clock.advance(2500ms);
    EXPECT_EQ(stack.noticeText(), QStringLiteral("Seconde."));
    // 4.5 + 6.6 = 11.1 s, just past the second notice's own end at 2 + 9 = 11 s. The short spin
    // lets the event loop deliver the clearing.
    clock.advance(6600ms);
    spin(10ms);
    EXPECT_FALSE(stack.showsNotice()) << "its own clearing, 9 s after it";
}

// --- remove confirmation --------------------------------------------------------

using RemoveWallpaperTest = ChromeFixture;

// confirm() only opens the question; the removal starts with accept(), and only while the question
// is open.
TEST_F(RemoveWallpaperTest, CancelRemovesNothingAndAcceptRemovesOnce)
{
    RemoveWallpaper confirmation{nullptr};
    QSignalSpy notices(wallpaper.get(), &WallpaperService::noticeChanged);
    LogCapture log("fond");
    confirmation.confirm(wallpaper.get());
    EXPECT_TRUE(confirmation.asking());
    confirmation.cancel();
    EXPECT_FALSE(confirmation.asking());
    // The cancel has closed the question, so this accept has nothing to act on.
    confirmation.accept();
    // A removal would finish a little later, so time is given for one to show before its absence
    // is checked.
    spin(50ms);
    EXPECT_EQ(log.count(QStringLiteral("fond retiré à la demande")), 0);
    EXPECT_TRUE(pictures.calls().isEmpty());
    EXPECT_TRUE(notices.isEmpty());

    // posted, then taken off: a double press removes once
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("lac"))});
    const auto piece = catalog.pieces().constFirst();
    // The still is put on disk before the apply, which then has no need to download it.
    writeFile(piece.still.toLocalFile(), QByteArray(10, 'x'));
    ASSERT_TRUE(await(wallpaper->apply(piece, displays.displays(), &catalog.downloader(), true)));
    ASSERT_EQ(wallpaper->currentPieceID(), QStringLiteral("lac"));
    confirmation.confirm(wallpaper.get());
    confirmation.accept();
    // The first accept has used up the question; the second must not start another removal.
    confirmation.accept();
    ASSERT_TRUE(waitUntil([&] { return !wallpaper->currentPieceID().has_value(); }));
    // The piece is already gone at this point; the extra wait gives a second removal time to reach
    // the log before the count.
    spin(50ms);
    EXPECT_EQ(log.count(QStringLiteral("fond retiré à la demande")), 1);
    EXPECT_FALSE(confirmation.asking());
    EXPECT_EQ(RemoveWallpaper::title(), QStringLiteral("Retirer le fond posé par Morivane ?"));
    EXPECT_EQ(RemoveWallpaper::confirmTitle(), QStringLiteral("Retirer le fond"));
}

} // namespace

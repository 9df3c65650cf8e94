#include "MixerFixtures.h"
#include "../../Services/Wallpaper/WallpaperServiceFixture.h"

#include "Platform/Testing/TestDesktopColorScheme.h"
#include "Platform/Testing/TestLocationProvider.h"
#include "Platform/Testing/TestLoginItem.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Companion/SaverHandOff.h"
#include "Services/System/Appearance.h"
#include "Services/System/StartupService.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Onboarding/OnboardingModel.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using MixerFixtures::Harness;
using Platform::LocationAuthorization;
using Platform::Testing::TestLoginItem;
using Status = Platform::LoginItem::Status;

namespace {

const QString kKoi = OnboardingModel::kDefaultOpening;
const QString kMiyajima = OnboardingModel::kSecondOpening;
const QString kCervin = QStringLiteral("montagnes/cervin-riffelsee-aube");
const QString kOther = QStringLiteral("lacs/lac-du-soir");

// The sheet's model over the real services: the wallpaper engine on the
// platform doubles with a location double, a sound catalogue and mixer,
// the login entry, the notification centre and the appearance setting.
class OnboardingModelTest : public WallpaperServiceFixture
{
protected:
    OnboardingModelTest()
    {
        displays.setDisplays({kMainDisplay});
        wallpaper = makeEngine(defaults);
    }
    std::unique_ptr<WallpaperService> makeEngine(Defaults &store)
    {
        auto f = facilities();
        f.location = &location;
        return std::make_unique<WallpaperService>(f, store, clock, catalog, &notifications, &tryOn, saver);
    }
    // A first run again: an engine that never posed anything.
    void restartEngine()
    {
        waitUntil([&] { return !wallpaper->applyingPieceID(); }, std::chrono::seconds(5));
        model.setWallpaper(nullptr);
        wallpaper.reset();
        engineStores.push_back(std::make_unique<Defaults>(
            TestEnvironment::path(QStringLiteral("engine-%1.json").arg(engineStores.size()))));
        wallpaper = makeEngine(*engineStores.back());
    }
    ~OnboardingModelTest() override
    {
        waitUntil([&] { return !wallpaper->applyingPieceID(); }, std::chrono::seconds(5));
    }
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        model.setCatalog(&catalog);
        model.setWallpaper(wallpaper.get());
        model.setStartup(&startup);
        model.setNotifications(&notifications);
        model.setAppearanceService(&appearance);
        model.setClockObject(&interfaceClock);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void loadSounds(bool withSounds = true)
    {
        if (withSounds) {
            h.load({MixerFixtures::sound(QStringLiteral("pluie"))}, {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
            h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Avant"), std::nullopt,
                                                     {{QStringLiteral("pluie"), 0.4}}, MixerFixtures::start()));
        } else {
            h.load({}, {});
        }
        model.setMixer(h.mixer.get());
    }
    void goTo(int step)
    {
        while (model.step() < step)
            model.primary();
    }
    // The scene the engine poses or has posed, once it settles.
    QString posed()
    {
        waitUntil([&] { return !wallpaper->applyingPieceID() && wallpaper->currentPieceID(); }, std::chrono::seconds(5));
        return wallpaper->currentPieceID().value_or(QString());
    }

    Platform::Testing::TestLocationProvider location;
    std::vector<std::unique_ptr<Defaults>> engineStores;
    SaverHandOff lackingSaver{clock, {TestEnvironment::path(QStringLiteral("shared")), TestEnvironment::path(QStringLiteral("no-programs")),
                                      TestEnvironment::path(QStringLiteral("home")), TestEnvironment::path(QStringLiteral("data"))}};
    SaverHandOff *saver = &lackingSaver;
    std::unique_ptr<WallpaperService> wallpaper;
    TestLoginItem loginItem;
    StartupService startup{loginItem};
    Platform::Testing::TestDesktopColorScheme desktopScheme;
    Platform::Testing::TestMotionPreference motionPreference;
    Appearance appearance{defaults, desktopScheme, motionPreference};
    Platform::Testing::ManualClock wallClock{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30))};
    InterfaceClock interfaceClock{wallClock};
    Harness h;
    OnboardingModel model;
};

TEST_F(OnboardingModelTest, EachStepHasItsHeaderAndButtons)
{
    struct Row
    {
        QString kicker;
        QString title;
        QString subtitleHas;
        bool skip;
        bool back;
        QString primary;
    };
    const QList<Row> rows = {
        {QStringLiteral("MORIVANE · CORVALIS STUDIO"), QStringLiteral("Des fonds d'écran qui vivent."),
         QStringLiteral("les 6 moments du soleil."), true, false, QStringLiteral("Continuer")},
        {QStringLiteral("AUTORISATIONS SYSTÈME · ZÉRO PISTAGE"), QStringLiteral("Le soleil et la météo d'ici."),
         QStringLiteral("sans jamais quitter ton ordinateur."), false, true, QStringLiteral("Continuer")},
        {QStringLiteral("INTÉGRATION SYSTÈME & APPARENCE"), QStringLiteral("Sombre, clair et écran verrouillé."),
         QStringLiteral("écran du système (morivane-saver)"), false, true, QStringLiteral("Continuer")},
        {QStringLiteral("PREMIÈRE POSE & AMBIANCE -21 LUFS"), QStringLiteral("Choisis ta première œuvre."),
         QStringLiteral("aperçu de son ambiance sonore."), false, true, QStringLiteral("Poser sur mon bureau & Commencer")},
    };
    QSignalSpy dismissed(&model, &OnboardingModel::dismissRequested);
    for (int step = 0; step < rows.size(); ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(model.step(), step);
        const auto &row = rows[step];
        EXPECT_EQ(model.kicker(), row.kicker);
        EXPECT_EQ(model.showsBrand(), step == 0);
        EXPECT_EQ(model.title(), row.title);
        EXPECT_TRUE(model.subtitle().contains(row.subtitleHas)) << model.subtitle().toStdString();
        EXPECT_EQ(model.showsSkip(), row.skip);
        EXPECT_EQ(model.showsBack(), row.back);
        EXPECT_EQ(model.primaryTitle(), row.primary);
        EXPECT_EQ(model.progressLabel(), QStringLiteral("Étape %1 sur 4").arg(step + 1));
        EXPECT_TRUE(model.pressKey(Qt::Key_Return));
    }
    // Return on the last step finishes
    EXPECT_EQ(model.step(), 3);
    EXPECT_EQ(dismissed.size(), 1);

    // back goes down one step, never below the first
    model.back();
    EXPECT_EQ(model.step(), 2);
    model.back();
    model.back();
    model.back();
    EXPECT_EQ(model.step(), 0);
    EXPECT_FALSE(model.pressKey(Qt::Key_Space));
}

TEST_F(OnboardingModelTest, EscapeSkipsFromEveryStepPosingTheChosenSceneWithoutTheLoginChoice)
{
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        OnboardingModel sheet;
        sheet.setCatalog(&catalog);
        sheet.setWallpaper(wallpaper.get());
        sheet.setStartup(&startup);
        sheet.appeared();
        while (sheet.step() < step)
            sheet.primary();
        sheet.setLaunchAtLogin(true);
        QSignalSpy dismissed(&sheet, &OnboardingModel::dismissRequested);
        EXPECT_TRUE(sheet.pressKey(Qt::Key_Escape));
        EXPECT_EQ(dismissed.size(), 1);
        EXPECT_EQ(sheet.step(), step);
    }
    EXPECT_TRUE(loginItem.requests().isEmpty());
    EXPECT_FALSE(startup.isEnabled());
}

TEST_F(OnboardingModelTest, FinishingSetsTheLoginEntryOnlyWhenTheChoiceDiffers)
{
    struct Row
    {
        Status before;
        bool choice;
        QList<bool> requests;
    };
    const QList<Row> rows = {
        {Status::NotRegistered, false, {}},
        {Status::NotRegistered, true, {true}},
        {Status::Enabled, true, {}},
        {Status::Enabled, false, {false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.before) * 10 + row.choice);
        TestLoginItem item;
        item.setStatus(row.before);
        StartupService service{item};
        service.refresh();
        OnboardingModel sheet;
        sheet.setStartup(&service);
        sheet.appeared();
        EXPECT_EQ(sheet.launchAtLogin(), row.before == Status::Enabled);
        // only remembered while the sheet shows
        sheet.setLaunchAtLogin(row.choice);
        EXPECT_TRUE(item.requests().isEmpty());
        while (sheet.step() < 3)
            sheet.primary();
        EXPECT_TRUE(item.requests().isEmpty());
        sheet.primary();
        EXPECT_EQ(item.requests(), row.requests);
        EXPECT_EQ(service.isEnabled(), row.choice);
    }
}

TEST_F(OnboardingModelTest, PosingTheChosenSceneFollowsTheCatalogueAndLeavesAPostedDesktopAlone)
{
    struct Row
    {
        const char *name;
        QList<QString> pieces;
        QString selected;
        QString expected; // empty: nothing posed
    };
    const QList<Row> rows = {
        {"the selection", {kOther, kMiyajima, kKoi, kCervin}, kCervin, kCervin},
        {"the default", {kOther, kMiyajima, kKoi}, QString(), kKoi},
        {"selection missing: the second opening", {kOther, kMiyajima}, kKoi, kMiyajima},
        {"neither: the first piece", {kOther, QStringLiteral("lacs/autre")}, kCervin, kOther},
        {"empty catalogue", {}, QString(), QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        restartEngine();
        QList<Piece> pieces;
        for (const auto &id : row.pieces)
            pieces.append(scene(id, id.section(QLatin1Char('/'), 1)));
        catalog.setPieces(pieces);
        OnboardingModel sheet;
        sheet.setCatalog(&catalog);
        sheet.setWallpaper(wallpaper.get());
        if (!row.selected.isEmpty()) {
            while (sheet.step() < 3)
                sheet.primary();
            sheet.chooseOpening(row.selected);
        }
        EXPECT_EQ(sheet.chosenOpeningPiece().has_value(), !row.expected.isEmpty());
        sheet.skip();
        if (row.expected.isEmpty()) {
            // the engine keeps its own first pose for when the catalogue comes
            EXPECT_TRUE(wallpaper->needsInitialPose());
            EXPECT_TRUE(wallpaper->states().isEmpty());
        } else {
            EXPECT_EQ(posed(), row.expected);
            EXPECT_EQ(wallpaper->states().size(), 1);
        }
    }

    // a display already holds a scene: finishing changes nothing
    restartEngine();
    catalog.setPieces({scene(kKoi, QStringLiteral("Koï")), scene(kOther, QStringLiteral("Lac"))});
    ASSERT_TRUE(await(wallpaper->apply(*catalog.piece(kOther), displays.displays(), &catalog.downloader(), true)));
    const auto applies = wallpaper->userApplies();
    OnboardingModel sheet;
    sheet.setCatalog(&catalog);
    sheet.setWallpaper(wallpaper.get());
    for (int i = 0; i < 4; ++i)
        sheet.primary();
    EXPECT_EQ(posed(), kOther);
    EXPECT_EQ(wallpaper->userApplies(), applies);
}

TEST_F(OnboardingModelTest, StoppingTheSheetsSoundEndsAPreviewPausesPlayingSoundAndLeavesSilence)
{
    loadSounds();
    catalog.setPieces({scene(kKoi, QStringLiteral("Koï"))});
    auto &m = *h.mixer;

    // silence stays silence
    model.stopOnboardingAudio();
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(m.pausedBy(), std::nullopt);

    // sound the sheet did not start is paused, by the user
    m.play();
    ASSERT_TRUE(m.isPlaying());
    model.stopOnboardingAudio();
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(m.pausedBy(), PauseReason::user);

    // a preview ends and what played before comes back
    m.play();
    goTo(3);
    model.pressPreview();
    ASSERT_TRUE(m.isPreviewing());
    model.back();
    EXPECT_EQ(model.step(), 2);
    EXPECT_FALSE(m.isPreviewing());
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.sceneAmbiance().name, QStringLiteral("Avant"));
}

TEST_F(OnboardingModelTest, ThePreviewButtonFollowsPlayingAndTilesSwitchThePreviewOnlyWhileSoundPlays)
{
    loadSounds();
    catalog.setPieces({scene(kKoi, QStringLiteral("Koï")), scene(kMiyajima, QStringLiteral("Miyajima")),
                       scene(kCervin, QStringLiteral("Cervin"))});
    auto &m = *h.mixer;
    goTo(3);
    EXPECT_EQ(model.selectedOpeningID(), kKoi);
    EXPECT_TRUE(model.previewEnabled());
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Écouter l'ambiance (-21 LUFS)"));
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-lecture"));

    // in silence a tile only selects
    model.chooseOpening(kCervin);
    EXPECT_EQ(model.selectedOpeningID(), kCervin);
    EXPECT_EQ(model.artworkKey(), kCervin);
    EXPECT_FALSE(m.isPlaying());

    model.pressPreview();
    ASSERT_TRUE(m.isPreviewing());
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(m.previewPiece()->id, kCervin);
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Arrêter l'aperçu sonore"));
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-pause"));

    // while sound plays a tile moves the preview to its scene
    model.chooseOpening(kMiyajima);
    EXPECT_TRUE(m.isPreviewing());
    EXPECT_EQ(m.previewPiece()->id, kMiyajima);

    // pressed again: the preview ends and silence comes back
    model.pressPreview();
    EXPECT_FALSE(m.isPreviewing());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-lecture"));

    // an ambiance that played before the sheet offers to stop from the start
    m.play();
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Arrêter l'aperçu sonore"));
    model.pressPreview();
    EXPECT_EQ(m.pausedBy(), PauseReason::user);
}

TEST_F(OnboardingModelTest, ThePreviewButtonIsOffWithAnEmptySoundLibraryAndTilesStillChoose)
{
    loadSounds(false);
    catalog.setPieces({scene(kKoi, QStringLiteral("Koï"))});
    goTo(3);
    EXPECT_FALSE(model.previewEnabled());
    model.pressPreview();
    EXPECT_FALSE(h.mixer->isPlaying());
    model.chooseOpening(kCervin);
    EXPECT_EQ(model.selectedOpeningID(), kCervin);
}

TEST_F(OnboardingModelTest, OpeningTilesNameTheCataloguesScenesOrTheirOwnTitle)
{
    catalog.setPieces({scene(kMiyajima, QStringLiteral("Miyajima au matin"))});
    const auto tiles = model.openingTiles();
    ASSERT_EQ(tiles.size(), 3);
    const QStringList ids = {kKoi, kMiyajima, kCervin};
    const QStringList captions = {QStringLiteral("Maison de thé, jardin aux koïs"), QStringLiteral("Miyajima au matin"),
                                  QStringLiteral("Cervin, reflet au lac Riffelsee")};
    const QStringList badges = {QStringLiteral("Animée 4K · 120 états"), QStringLiteral("Vivante 5K · 6 moments"),
                                QStringLiteral("Vivante 5K · Saisons")};
    for (int i = 0; i < 3; ++i) {
        const auto tile = tiles[i].toMap();
        EXPECT_EQ(tile[QStringLiteral("id")].toString(), ids[i]);
        EXPECT_EQ(tile[QStringLiteral("caption")].toString(), captions[i]);
        EXPECT_EQ(tile[QStringLiteral("badge")].toString(), badges[i]);
        EXPECT_EQ(tile[QStringLiteral("piece")].isValid(), i == 1);
    }
    // the selection missing from the catalogue: the second opening stands in
    EXPECT_EQ(model.chosenOpeningPiece()->id, kMiyajima);
}

TEST_F(OnboardingModelTest, TheLocationCardShowsEachStatus)
{
    struct Row
    {
        LocationAuthorization status;
        bool granted;
    };
    const QList<Row> rows = {
        {LocationAuthorization::NotDetermined, false}, {LocationAuthorization::Restricted, false},
        {LocationAuthorization::Denied, false},        {LocationAuthorization::AuthorizedAlways, true},
        {LocationAuthorization::AuthorizedWhenInUse, true},
    };
    QSignalSpy cards(&model, &OnboardingModel::cardsChanged);
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        location.setAuthorization(row.status);
        EXPECT_EQ(model.locationGranted(), row.granted);
        if (row.granted) {
            EXPECT_EQ(model.locationIcon(), QStringLiteral("location.fill"));
            EXPECT_TRUE(model.locationSubtitle().startsWith(
                QStringLiteral("Autorisée · Éphémérides et ciel local synchronisés (")));
            EXPECT_TRUE(model.locationSubtitle().endsWith(wallpaper->weather()->skyLine() + QLatin1Char(')')));
        } else {
            EXPECT_EQ(model.locationIcon(), QStringLiteral("sun.max.trianglebadge.exclamationmark"));
            EXPECT_EQ(model.locationSubtitle(), QStringLiteral("Calcul solaire local et météo Open-Meteo. Jamais stockée."));
        }
    }
    EXPECT_GE(cards.size(), rows.size());

    // asked once when nothing was decided, the settings once refused
    location.setAuthorization(LocationAuthorization::NotDetermined);
    location.setAnswer(LocationAuthorization::AuthorizedWhenInUse);
    model.authorizeLocation();
    EXPECT_EQ(location.authorizationRequests(), 1);
    EXPECT_TRUE(model.locationGranted());
    location.setAuthorization(LocationAuthorization::Denied);
    model.authorizeLocation();
    EXPECT_EQ(location.authorizationRequests(), 1);
    EXPECT_EQ(location.settingsOpened(), 1);
}

TEST_F(OnboardingModelTest, TheNotificationCardShowsEachStatusAndAsksOnlyWhileUndecided)
{
    using A = NotificationService::Authorization;
    struct Row
    {
        A status;
        QString icon;
        OnboardingModel::CardControl control;
    };
    const QList<Row> rows = {
        {A::NotDetermined, QStringLiteral("bell"), OnboardingModel::CardControl::activate},
        {A::Denied, QStringLiteral("bell"), OnboardingModel::CardControl::settings},
        {A::Authorized, QStringLiteral("bell.badge.fill"), OnboardingModel::CardControl::badge},
        {A::Provisional, QStringLiteral("bell.badge.fill"), OnboardingModel::CardControl::badge},
    };
    QString offLine;
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        notificationCenter.setAuthorization(row.status);
        await(notifications.refreshAuthorization());
        EXPECT_EQ(model.notificationIcon(), row.icon);
        EXPECT_EQ(model.notificationControl(), row.control);
        EXPECT_EQ(model.notificationsOn(), row.control == OnboardingModel::CardControl::badge);
        if (row.control == OnboardingModel::CardControl::badge)
            EXPECT_NE(model.notificationSubtitle(), offLine);
        else if (offLine.isEmpty())
            offLine = model.notificationSubtitle();
        else
            EXPECT_EQ(model.notificationSubtitle(), offLine);
    }

    // denied: never asks, the settings open instead
    notificationCenter.setAuthorization(A::Denied);
    await(notifications.refreshAuthorization());
    model.activateNotifications();
    model.openNotificationSettings();
    EXPECT_EQ(notificationCenter.requests(), 0);
    EXPECT_EQ(notificationCenter.settingsOpened(), 1);

    // "Activer" twice asks once
    notificationCenter.setAuthorization(A::NotDetermined);
    notificationCenter.setAnswerToRequest(A::Authorized);
    await(notifications.refreshAuthorization());
    model.activateNotifications();
    model.activateNotifications();
    ASSERT_TRUE(waitUntil([&] { return model.notificationsOn(); }));
    model.activateNotifications();
    EXPECT_EQ(notificationCenter.requests(), 1);
    EXPECT_EQ(model.notificationControl(), OnboardingModel::CardControl::badge);
}

TEST_F(OnboardingModelTest, AppearanceTilesStoreTheirTagsAndAFailedInstallKeepsTheSaverRow)
{
    const auto tiles = OnboardingModel::appearanceTiles();
    ASSERT_EQ(tiles.size(), 3);
    const QStringList tags = {QStringLiteral("system"), QStringLiteral("dark"), QStringLiteral("light")};
    const QStringList labels = {QStringLiteral("Comme le système"), QStringLiteral("Sombre"), QStringLiteral("Clair")};
    EXPECT_EQ(model.appearance(), QStringLiteral("system"));
    for (int i = 0; i < 3; ++i) {
        const auto tile = tiles[i].toMap();
        EXPECT_EQ(tile[QStringLiteral("tag")].toString(), tags[i]);
        EXPECT_EQ(tile[QStringLiteral("label")].toString(), labels[i]);
    }
    QSignalSpy changed(&model, &OnboardingModel::appearanceChanged);
    for (const auto &tag : {QStringLiteral("dark"), QStringLiteral("light"), QStringLiteral("system")}) {
        model.chooseAppearance(tag);
        EXPECT_EQ(defaults.string(Appearance::settingKey), tag);
        EXPECT_EQ(model.appearance(), tag);
    }
    EXPECT_EQ(changed.size(), 3);

    // no program to install: the row keeps its offer and the engine tells why
    EXPECT_FALSE(model.saverInstalled());
    EXPECT_EQ(model.saverButtonTitle(), QStringLiteral("Installer en 1 clic"));
    EXPECT_EQ(model.saverDetail(), QStringLiteral("Synchronise la scène 5K/4K active avec l'économiseur d'écran du système."));
    model.installSaver();
    ASSERT_TRUE(waitUntil([&] { return wallpaper->notice().has_value(); }));
    EXPECT_EQ(wallpaper->notice()->kind, Notice::Kind::error);
    EXPECT_FALSE(model.saverInstalled());
    EXPECT_EQ(model.saverButtonTitle(), QStringLiteral("Installer en 1 clic"));
}

TEST_F(OnboardingModelTest, TheSaverRowTurnsInstalledAfterASuccessfulInstall)
{
    SaverHandOff built{clock, {TestEnvironment::path(QStringLiteral("shared")),
                               qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane"),
                               TestEnvironment::path(QStringLiteral("home")), TestEnvironment::path(QStringLiteral("data"))}};
    auto f = facilities();
    WallpaperService engine{f, defaults, clock, catalog, &notifications, &tryOn, &built};
    OnboardingModel sheet;
    sheet.setWallpaper(&engine);
    sheet.appeared();
    EXPECT_FALSE(sheet.saverInstalled());
    sheet.installSaver();
    ASSERT_TRUE(waitUntil([&] { return sheet.saverInstalled(); }));
    EXPECT_EQ(sheet.saverButtonTitle(), QStringLiteral("✓ Installé"));
    EXPECT_EQ(sheet.saverDetail(), QStringLiteral("Programme morivane-saver installé dans ~/.local/share/Morivane/saver/"));

    // a new sheet sees it from the start
    OnboardingModel again;
    again.setWallpaper(&engine);
    again.appeared();
    EXPECT_TRUE(again.saverInstalled());
}

TEST_F(OnboardingModelTest, TheArtworkFollowsTheStepAndOnTheLastTheSelection)
{
    const QStringList keys = {kMiyajima, QStringLiteral("japon/kyoto-gion-heure-bleue"),
                              QStringLiteral("japon/fuji-pagode-chureito"), kKoi};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(model.artworkKey(), keys[step]);
        if (step < 3)
            model.primary();
    }
    model.chooseOpening(kMiyajima);
    EXPECT_EQ(model.artworkKey(), kMiyajima);
    model.back();
    EXPECT_EQ(model.artworkKey(), QStringLiteral("japon/fuji-pagode-chureito"));
}

TEST_F(OnboardingModelTest, TheMomentsBandHighlightsTheSkysPositionAndNothingOutsideTheSix)
{
    EXPECT_EQ(OnboardingModel::momentNames().size(), 6);
    auto &sky = *wallpaper->weather();
    for (int i = 0; i < 6; ++i) {
        sky.force(std::nullopt, std::nullopt, OnboardingModel::momentNames()[i]);
        EXPECT_EQ(model.highlightedMoment(), i);
    }
    sky.force(std::nullopt, std::nullopt, QStringLiteral("midi"));
    EXPECT_EQ(sky.positionName(), QStringLiteral("midi"));
    EXPECT_EQ(model.highlightedMoment(), -1);
}

TEST_F(OnboardingModelTest, TheLockScreenClockChangesAtTheMinuteBoundary)
{
    EXPECT_EQ(model.dateText(), QStringLiteral("jeudi 31 décembre"));
    EXPECT_EQ(model.timeText(), QStringLiteral("23:59"));
    QSignalSpy redrawn(&model, &OnboardingModel::clockTextsChanged);
    wallClock.advance(std::chrono::seconds(29));
    EXPECT_EQ(redrawn.size(), 0);
    wallClock.advance(std::chrono::seconds(1));
    EXPECT_EQ(redrawn.size(), 1);
    EXPECT_EQ(model.dateText(), QStringLiteral("vendredi 1 janvier"));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:00"));
    wallClock.advance(std::chrono::minutes(1));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:01"));

    // the clock stops with its step
    model.primary();
    wallClock.advance(std::chrono::minutes(3));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:01"));
    model.back();
    EXPECT_EQ(model.timeText(), QStringLiteral("00:04"));
}

TEST(OnboardingDates, TheLongDateLosesOnlyItsYear)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(7, 0));
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("jeudi 17 décembre"));
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Thursday, December 17"));
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Donnerstag, 17. Dezember"));
}

} // namespace

/*
 * Walks the four-step welcome sheet through its model and checks what each step shows and what
 * leaving it does. The fixture joins real services to platform doubles, so a test presses a button
 * on the model and reads the result in the wallpaper engine, the mixer, the login entry or the
 * doubles' counters. Many tests build a sheet of their own, because choices are held in the sheet
 * until it is finished or skipped. Posing, installing and fetching pictures run asynchronously, so
 * their results are awaited with a time limit. The wall clock is manual and starts just before
 * midnight.
 */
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
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Onboarding/OnboardingModel.h"

#include <algorithm>

#include <QBuffer>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using MixerFixtures::Harness;
using Platform::LocationAuthorization;
using Platform::Testing::TestLoginItem;
using Status = Platform::LoginItem::Status;

namespace {

// The scene selected when nobody has chosen, and the first of the three tiles.
const QString kKoi = OnboardingModel::kDefaultOpening;
// Stands in when the selected scene is missing from the catalogue.
const QString kMiyajima = OnboardingModel::kSecondOpening;
const QString kCervin = QStringLiteral("montagnes/cervin-riffelsee-aube");
// Not one of the three tiles, so it can only be posed as the catalogue's first piece or by
// applying it directly.
const QString kOther = QStringLiteral("lacs/lac-du-soir");

// The sheet's model over the real services: the wallpaper engine on the
// platform doubles with a location double, a sound catalogue and mixer,
// the login entry, the notification centre and the appearance setting.
class OnboardingModelTest : public WallpaperServiceFixture
{
protected:
    // One display, so a completed pose leaves exactly one state. The engine is made in the body
    // because makeEngine uses members that must already exist.
    OnboardingModelTest()
    {
        displays.setDisplays({kMainDisplay});
        wallpaper = makeEngine(defaults);
    }
    std::unique_ptr<WallpaperService> makeEngine(Defaults &store)
    {
        // Adds the location double to the base fixture's facilities, so the location cards read a
        // status the test controls.
        auto f = facilities();
        f.location = &location;
        return std::make_unique<WallpaperService>(f, store, clock, catalog, &notifications, &tryOn, saver);
    }
    // A first run again: an engine that never posed anything.
    void restartEngine()
    {
        // Lets a pose in progress finish before its engine is destroyed, for 5 seconds at most.
        waitUntil([&] { return !wallpaper->applyingPieceID(); }, std::chrono::seconds(5));
        // The shared model lets go before the engine dies and is not attached to the new one;
        // tests that restart the engine use their own sheet.
        model.setWallpaper(nullptr);
        wallpaper.reset();
        // Each engine gets a fresh file, engine-0.json, then engine-1.json, so it finds no earlier
        // pose. The stores are kept because the engines are given references to them.
        engineStores.push_back(std::make_unique<Defaults>(
            TestEnvironment::path(QStringLiteral("engine-%1.json").arg(engineStores.size()))));
        wallpaper = makeEngine(*engineStores.back());
    }
    ~OnboardingModelTest() override
    {
        // The members are destroyed after this body, the engine among them, so a running pose must
        // end here.
        waitUntil([&] { return !wallpaper->applyingPieceID(); }, std::chrono::seconds(5));
    }
    void SetUp() override
    {
        // Dates, times and texts are compared in French, so the locale is set before the model
        // receives its services.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        model.setCatalog(&catalog);
        model.setWallpaper(wallpaper.get());
        model.setStartup(&startup);
        model.setNotifications(&notifications);
        model.setAppearanceService(&appearance);
        model.setClockObject(&interfaceClock);
    }
    // The default locale belongs to the process; without this, later tests would inherit French.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The model has no mixer until this is called. Passing false gives an empty library, the case
    // where there is nothing to preview.
    void loadSounds(bool withSounds = true)
    {
        if (withSounds) {
            h.load({MixerFixtures::sound(QStringLiteral("pluie"))}, {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
            // The ambiance has one sound and no music. Its name, "Avant", lets a test see that it
            // came back after a preview.
            h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Avant"), std::nullopt,
                                                     {{QStringLiteral("pluie"), 0.4}}, MixerFixtures::start()));
        } else {
            h.load({}, {});
        }
        model.setMixer(h.mixer.get());
    }
    // The catalogue serves these scenes (identifier, title) and loads them;
    // each still is a picture on disk, as the catalogue describes it.
    void serve(const QList<std::pair<QString, QString>> &scenes)
    {
        // Builds each entry from the picture actually written, then loads the whole list; a later
        // call replaces the scenes of an earlier one.
        QJsonArray entries;
        for (const auto &[id, title] : scenes) {
            // A small plain picture is enough: the tests look at its size and presence, not at
            // what it shows.
            QImage image(320, 180, QImage::Format_RGB32);
            image.fill(QColor(0x3A, 0x6E, 0xA5));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG");
            const QString path = QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg");
            // on disk before the catalogue arrives, as a download leaves it
            writeFile(Downloader::cacheDirectory().value() + QLatin1Char('/') + path, bytes);
            auto e = CatalogFixtures::entry(id);
            e.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}, {QStringLiteral("en"), title}});
            // The size and digest are computed from the same bytes as the file, so the catalogue's
            // description matches what is on disk.
            e.insert(QStringLiteral("files"),
                     QJsonObject{{QStringLiteral("still"), QJsonObject{{QStringLiteral("path"), path},
                                                                       {QStringLiteral("bytes"), bytes.size()},
                                                                       {QStringLiteral("sha256"), QString::fromLatin1(sha256Hex(bytes))}}}});
            entries.append(e);
        }
        loadCatalog(entries, false);
    }
    // Goes forward only, and no further than step 3: there primary finishes the sheet instead of
    // advancing, so a higher target would never be reached.
    void goTo(int step)
    {
        while (model.step() < step)
            model.primary();
    }
    // The scene the engine poses or has posed, once it settles.
    QString posed()
    {
        // The result of the wait is not checked; when nothing was posed in time, the empty string
        // below makes the caller's comparison fail.
        waitUntil([&] { return !wallpaper->applyingPieceID() && wallpaper->currentPieceID(); }, std::chrono::seconds(5));
        return wallpaper->currentPieceID().value_or(QString());
    }

    Platform::Testing::TestLocationProvider location;
    // Declared before the engine so that the stores outlive it.
    std::vector<std::unique_ptr<Defaults>> engineStores;
    // Its programs folder is one where the tests put nothing, so an install from it fails.
    SaverHandOff lackingSaver{clock, {TestEnvironment::path(QStringLiteral("shared")), TestEnvironment::path(QStringLiteral("no-programs")),
                                      TestEnvironment::path(QStringLiteral("home")), TestEnvironment::path(QStringLiteral("data"))}};
    // makeEngine passes this pointer on, so the engines it makes get the hand-off that cannot
    // install.
    SaverHandOff *saver = &lackingSaver;
    std::unique_ptr<WallpaperService> wallpaper;
    TestLoginItem loginItem;
    StartupService startup{loginItem};
    Platform::Testing::TestDesktopColorScheme desktopScheme;
    Platform::Testing::TestMotionPreference motionPreference;
    Appearance appearance{defaults, desktopScheme, motionPreference};
    // Half a minute before the new year: one short advance changes the minute, the day, the month
    // and the year together.
    Platform::Testing::ManualClock wallClock{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30))};
    InterfaceClock interfaceClock{wallClock};
    Harness h;
    // Declared last, so it is destroyed first, while the services it points to still exist.
    OnboardingModel model;
};

TEST_F(OnboardingModelTest, EachStepHasItsHeaderAndButtons)
{
    struct Row
    {
        QString kicker;
        QString title;
        // A fragment of the subtitle, searched for within the whole text.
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
        // The brand belongs to the first step alone.
        EXPECT_EQ(model.showsBrand(), step == 0);
        EXPECT_EQ(model.title(), row.title);
        EXPECT_TRUE(model.subtitle().contains(row.subtitleHas)) << model.subtitle().toStdString();
        EXPECT_EQ(model.showsSkip(), row.skip);
        EXPECT_EQ(model.showsBack(), row.back);
        EXPECT_EQ(model.primaryTitle(), row.primary);
        EXPECT_EQ(model.progressLabel(), QStringLiteral("Étape %1 sur 4").arg(step + 1));
        // Return acts as the primary button: three presses advance, and the fourth finishes.
        EXPECT_TRUE(model.pressKey(Qt::Key_Return));
    }
    // Return on the last step finishes
    EXPECT_EQ(model.step(), 3);
    // Finishing asks for dismissal once and leaves the step at 3; closing the sheet is up to
    // whoever receives the signal.
    EXPECT_EQ(dismissed.size(), 1);

    // back goes down one step, never below the first
    model.back();
    EXPECT_EQ(model.step(), 2);
    // Three more presses from step 2 go to 1, to 0, then stay at 0.
    model.back();
    model.back();
    model.back();
    EXPECT_EQ(model.step(), 0);
    // False leaves the key to others; Space is not a shortcut of the sheet.
    EXPECT_FALSE(model.pressKey(Qt::Key_Space));
}

TEST_F(OnboardingModelTest, EscapeSkipsFromEveryStepPosingTheChosenSceneWithoutTheLoginChoice)
{
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        // A new sheet for each step, since a skipped one has already asked to be dismissed. They
        // share one engine and one login service.
        OnboardingModel sheet;
        sheet.setCatalog(&catalog);
        sheet.setWallpaper(wallpaper.get());
        sheet.setStartup(&startup);
        sheet.appeared();
        while (sheet.step() < step)
            sheet.primary();
        // Asks for launch at login just before skipping, so that an empty request list proves the
        // choice was dropped.
        sheet.setLaunchAtLogin(true);
        QSignalSpy dismissed(&sheet, &OnboardingModel::dismissRequested);
        EXPECT_TRUE(sheet.pressKey(Qt::Key_Escape));
        EXPECT_EQ(dismissed.size(), 1);
        // Skipping dismisses from where it is and does not run through the remaining steps.
        EXPECT_EQ(sheet.step(), step);
    }
    EXPECT_TRUE(loginItem.requests().isEmpty());
    EXPECT_FALSE(startup.isEnabled());
}

TEST_F(OnboardingModelTest, FinishingSetsTheLoginEntryOnlyWhenTheChoiceDiffers)
{
    struct Row
    {
        // The entry's status before the sheet opens, the choice made in the sheet, and the
        // requests the system should then receive.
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
        // Gives each pair its own number in the trace: ten times the status, plus 1 when the
        // choice is true.
        SCOPED_TRACE(static_cast<int>(row.before) * 10 + row.choice);
        TestLoginItem item;
        item.setStatus(row.before);
        StartupService service{item};
        // The status was set on the double directly, so the service has to read it again before
        // the sheet asks.
        service.refresh();
        OnboardingModel sheet;
        sheet.setStartup(&service);
        sheet.appeared();
        // The switch starts from the entry's present state; a sheet finished untouched therefore
        // asks for nothing.
        EXPECT_EQ(sheet.launchAtLogin(), row.before == Status::Enabled);
        // only remembered while the sheet shows
        sheet.setLaunchAtLogin(row.choice);
        EXPECT_TRUE(item.requests().isEmpty());
        while (sheet.step() < 3)
            sheet.primary();
        // Advancing to the last step still sends nothing. The next press is the one that finishes.
        EXPECT_TRUE(item.requests().isEmpty());
        sheet.primary();
        // Row four goes from enabled to false and expects one request, false; rows one and three
        // already match and expect none.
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
    // The rows descend the order of preference: the selection, the default, the second opening,
    // then the first piece. In the third, Koï is selected but absent, so Miyajima is posed.
    const QList<Row> rows = {
        {"the selection", {kOther, kMiyajima, kKoi, kCervin}, kCervin, kCervin},
        {"the default", {kOther, kMiyajima, kKoi}, QString(), kKoi},
        {"selection missing: the second opening", {kOther, kMiyajima}, kKoi, kMiyajima},
        {"neither: the first piece", {kOther, QStringLiteral("lacs/autre")}, kCervin, kOther},
        {"empty catalogue", {}, QString(), QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // An engine that has posed a scene would leave its desktop alone, so every row needs one
        // that never did.
        restartEngine();
        QList<std::pair<QString, QString>> pieces;
        for (const auto &id : row.pieces)
            pieces.append({id, id.section(QLatin1Char('/'), 1)});
        // The title is the part of the identifier after the slash, "autre" for "lacs/autre".
        serve(pieces);
        // Lives within one pass, so it is gone before the next restart destroys the engine it
        // points to.
        OnboardingModel sheet;
        sheet.setCatalog(&catalog);
        sheet.setWallpaper(wallpaper.get());
        if (!row.selected.isEmpty()) {
            // The tiles are on the last step, so the sheet is taken there before choosing.
            while (sheet.step() < 3)
                sheet.primary();
            sheet.chooseOpening(row.selected);
        }
        // The sheet knows beforehand whether it has a piece to pose, and with an empty catalogue
        // it has none.
        EXPECT_EQ(sheet.chosenOpeningPiece().has_value(), !row.expected.isEmpty());
        // Skipping poses the chosen scene just as finishing does.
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
    serve({{kKoi, QStringLiteral("Koï")}, {kOther, QStringLiteral("Lac")}});
    // Applied directly and awaited, so the display holds a scene before the sheet exists. It is
    // not one of the tiles, so a pose by the sheet could not be mistaken for it.
    ASSERT_TRUE(await(wallpaper->apply(*catalog.piece(kOther), displays.displays(), &catalog.downloader(), true)));
    // The same scene posed twice would look unchanged, so the count of applies is compared too.
    const auto applies = wallpaper->userApplies();
    OnboardingModel sheet;
    sheet.setCatalog(&catalog);
    sheet.setWallpaper(wallpaper.get());
    // Three presses reach the last step, and the fourth finishes.
    for (int i = 0; i < 4; ++i)
        sheet.primary();
    EXPECT_EQ(posed(), kOther);
    EXPECT_EQ(wallpaper->userApplies(), applies);
}

TEST_F(OnboardingModelTest, StoppingTheSheetsSoundEndsAPreviewPausesPlayingSoundAndLeavesSilence)
{
    loadSounds();
    serve({{kKoi, QStringLiteral("Koï")}});
    auto &m = *h.mixer;

    // silence stays silence
    model.stopOnboardingAudio();
    EXPECT_FALSE(m.isPlaying());
    // No reason is recorded either: stopping silence must not count as a pause by the user.
    EXPECT_EQ(m.pausedBy(), std::nullopt);

    // sound the sheet did not start is paused, by the user
    m.play();
    ASSERT_TRUE(m.isPlaying());
    model.stopOnboardingAudio();
    EXPECT_FALSE(m.isPlaying());
    // The reason is the user's, as if the sound had been paused by hand.
    EXPECT_EQ(m.pausedBy(), PauseReason::user);

    // a preview ends and what played before comes back: on the last step a
    // tile pressed while sound plays previews its scene
    goTo(3);
    m.play();
    // Sound is playing on the last step, so choosing a tile starts the preview at once.
    model.chooseOpening(kKoi);
    ASSERT_TRUE(m.isPreviewing());
    // Leaving the last step ends the preview without a call to stopOnboardingAudio.
    model.back();
    EXPECT_EQ(model.step(), 2);
    EXPECT_FALSE(m.isPreviewing());
    // Sound played before the preview, so it plays again with its own ambiance. Started from
    // silence, a preview would return to silence.
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.sceneAmbiance().name, QStringLiteral("Avant"));
}

TEST_F(OnboardingModelTest, ThePreviewButtonFollowsPlayingAndTilesSwitchThePreviewOnlyWhileSoundPlays)
{
    loadSounds();
    serve({{kKoi, QStringLiteral("Koï")}, {kMiyajima, QStringLiteral("Miyajima")}, {kCervin, QStringLiteral("Cervin")}});
    auto &m = *h.mixer;
    goTo(3);
    EXPECT_EQ(model.selectedOpeningID(), kKoi);
    // The button needs sounds in the library, not sound already playing.
    EXPECT_TRUE(model.previewEnabled());
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Écouter l'ambiance (-21 LUFS)"));
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-lecture"));

    // in silence a tile only selects
    model.chooseOpening(kCervin);
    // The picture follows the tile even in silence; only the preview waits for the button.
    EXPECT_EQ(model.selectedOpeningID(), kCervin);
    EXPECT_EQ(model.artworkKey(), kCervin);
    EXPECT_FALSE(m.isPlaying());

    model.pressPreview();
    ASSERT_TRUE(m.isPreviewing());
    EXPECT_TRUE(model.isPlaying());
    // The preview takes the scene chosen while it was silent, not the default.
    EXPECT_EQ(m.previewPiece()->id, kCervin);
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Arrêter l'aperçu sonore"));
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-pause"));

    // while sound plays a tile moves the preview to its scene
    model.chooseOpening(kMiyajima);
    EXPECT_TRUE(m.isPreviewing());
    // The running preview moves to the new scene without a second press.
    EXPECT_EQ(m.previewPiece()->id, kMiyajima);

    // pressed again: the preview ends and silence comes back
    model.pressPreview();
    EXPECT_FALSE(m.isPreviewing());
    // Nothing played before this preview, so nothing resumes.
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(model.previewIcon(), QStringLiteral("ic-lecture"));

    // an ambiance that played before the sheet offers to stop from the start
    m.play();
    // The title follows any sound from the mixer, whether or not it is a preview.
    EXPECT_EQ(model.previewTitle(), QStringLiteral("Arrêter l'aperçu sonore"));
    model.pressPreview();
    // There is no preview to end here, so the same button pauses the ambiance instead.
    EXPECT_EQ(m.pausedBy(), PauseReason::user);
}

TEST_F(OnboardingModelTest, ThePreviewButtonIsOffWithAnEmptySoundLibraryAndTilesStillChoose)
{
    loadSounds(false);
    serve({{kKoi, QStringLiteral("Koï")}});
    goTo(3);
    EXPECT_FALSE(model.previewEnabled());
    // Pressing the disabled button directly must do nothing as well.
    model.pressPreview();
    EXPECT_FALSE(h.mixer->isPlaying());
    // This scene is not in the served catalogue either: a tile can be selected without a piece
    // behind it.
    model.chooseOpening(kCervin);
    EXPECT_EQ(model.selectedOpeningID(), kCervin);
}

TEST_F(OnboardingModelTest, OpeningTilesNameTheCataloguesScenesOrTheirOwnTitle)
{
    // One of the three openings is served, so the tiles show both cases: a title from the
    // catalogue and their built-in caption.
    serve({{kMiyajima, QStringLiteral("Miyajima au matin")}});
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
        // The middle tile is the one with a piece. The others leave it unset and still have their
        // caption and badge.
        EXPECT_EQ(tile[QStringLiteral("piece")].isValid(), i == 1);
    }
    // the selection missing from the catalogue: the second opening stands in
    EXPECT_EQ(model.chosenOpeningPiece()->id, kMiyajima);
}

TEST_F(OnboardingModelTest, TheLocationCardShowsEachStatus)
{
    struct Row
    {
        // The desktop's answer about location, and whether the card should count it as granted.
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
            // The line ends with the current sky in brackets, read from the same weather service
            // the card uses.
            EXPECT_TRUE(model.locationSubtitle().endsWith(wallpaper->weather()->skyLine() + QLatin1Char(')')));
        } else {
            EXPECT_EQ(model.locationIcon(), QStringLiteral("sun.max.trianglebadge.exclamationmark"));
            EXPECT_EQ(model.locationSubtitle(), QStringLiteral("Calcul solaire local et météo Open-Meteo. Jamais stockée."));
        }
    }
    // each change of status redraws the card (the first row is the start)
    EXPECT_GE(cards.size(), rows.size() - 1);

    // asked once when nothing was decided, the settings once refused
    location.setAuthorization(LocationAuthorization::NotDetermined);
    // Sets what the double will answer when asked, so the request below turns the status to
    // authorised.
    location.setAnswer(LocationAuthorization::AuthorizedWhenInUse);
    model.authorizeLocation();
    EXPECT_EQ(location.authorizationRequests(), 1);
    EXPECT_TRUE(model.locationGranted());
    location.setAuthorization(LocationAuthorization::Denied);
    model.authorizeLocation();
    // The request count stays at 1: once refused, the same button opens the settings instead of
    // asking again.
    EXPECT_EQ(location.authorizationRequests(), 1);
    EXPECT_EQ(location.settingsOpened(), 1);
}

// "Autoriser" where the desktop may have no prompt: the card tells what came
// of it (granted, refused, no location service, still looking), also when
// the status did not change.
TEST_F(OnboardingModelTest, TheLocationCardTellsWhatAutoriserFound)
{
    // The four outcomes. The granted text is compared by its start, because the sky line follows
    // it.
    const QString granted = QStringLiteral("Autorisée · Éphémérides et ciel local synchronisés (");
    const QString refused = QStringLiteral("Refusée · Autorise la localisation dans les réglages du système pour suivre le soleil d'ici.");
    const QString unavailable = QStringLiteral("Indisponible · Aucun service de localisation ne répond : heures du soleil sans position.");
    const QString looking = QStringLiteral("Recherche du service de localisation…");
    struct Row
    {
        // The status before the press. The Restricted rows expect the same text whether or not the
        // settings can be opened.
        LocationAuthorization before;
        std::optional<LocationAuthorization> answer; // what asking the desktop brings
        bool settingsKnown;
        QString subtitle; // its start
    };
    const QList<Row> rows = {
        {LocationAuthorization::NotDetermined, LocationAuthorization::AuthorizedAlways, true, granted},
        {LocationAuthorization::NotDetermined, LocationAuthorization::Denied, true, refused},
        {LocationAuthorization::NotDetermined, LocationAuthorization::Restricted, true, unavailable},
        {LocationAuthorization::NotDetermined, std::nullopt, true, looking},
        // no status changes: the settings open, or nothing at all can
        {LocationAuthorization::Restricted, std::nullopt, false, unavailable},
        {LocationAuthorization::Restricted, std::nullopt, true, unavailable},
        {LocationAuthorization::Denied, std::nullopt, false, refused},
    };
    for (const auto &row : rows) {
        // Several rows start from the same status, so the expected text is traced as well.
        SCOPED_TRACE(static_cast<int>(row.before));
        SCOPED_TRACE(row.subtitle.toStdString());
        location.setAuthorization(row.before);
        // Without an answer the request stays open, which is how the fourth row reaches
        // "Recherche".
        location.setAnswer(row.answer);
        location.setSettingsKnown(row.settingsKnown);
        // A new card for each row: the outcome is told only after a press on that card, so an
        // earlier result must not carry over.
        OnboardingModel card;
        card.setWallpaper(wallpaper.get());
        const QString before = card.locationSubtitle();
        // Before the press a refused or restricted status reads like an undecided one.
        EXPECT_EQ(before, QStringLiteral("Calcul solaire local et météo Open-Meteo. Jamais stockée."));
        QSignalSpy redrawn(&card, &OnboardingModel::cardsChanged);
        card.authorizeLocation();
        EXPECT_TRUE(card.locationSubtitle().startsWith(row.subtitle)) << card.locationSubtitle().toStdString();
        // The card has to redraw even in the rows where the status does not change, or the new
        // text would not appear.
        EXPECT_GE(redrawn.size(), 1);
        EXPECT_EQ(card.locationGranted(), row.subtitle == granted);
    }
}

TEST_F(OnboardingModelTest, TheNotificationCardShowsEachStatusAndAsksOnlyWhileUndecided)
{
    using A = NotificationService::Authorization;
    struct Row
    {
        A status;
        QString icon;
        // What the card offers: a button to activate, a way to the settings, or a badge once
        // notifications are on.
        OnboardingModel::CardControl control;
    };
    const QList<Row> rows = {
        {A::NotDetermined, QStringLiteral("bell"), OnboardingModel::CardControl::Activate},
        {A::Denied, QStringLiteral("bell"), OnboardingModel::CardControl::Settings},
        {A::Authorized, QStringLiteral("bell.badge.fill"), OnboardingModel::CardControl::Badge},
        {A::Provisional, QStringLiteral("bell.badge.fill"), OnboardingModel::CardControl::Badge},
    };
    // Holds the subtitle of the first row that is off. The rows that are off come first, so that
    // the later ones have a text to differ from.
    QString offLine;
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        notificationCenter.setAuthorization(row.status);
        // The service learns of a change in the notification centre through this refresh, so the
        // card is read after it has finished.
        await(notifications.refreshAuthorization());
        EXPECT_EQ(model.notificationIcon(), row.icon);
        EXPECT_EQ(model.notificationControl(), row.control);
        EXPECT_EQ(model.notificationsOn(), row.control == OnboardingModel::CardControl::Badge);
        if (row.control == OnboardingModel::CardControl::Badge)
            EXPECT_NE(model.notificationSubtitle(), offLine);
        else if (offLine.isEmpty())
            offLine = model.notificationSubtitle();
        else
            EXPECT_EQ(model.notificationSubtitle(), offLine);
    }

    // denied: never asks, the settings open instead
    notificationCenter.setAuthorization(A::Denied);
    await(notifications.refreshAuthorization());
    // Both calls together must open the settings once and make no request.
    model.activateNotifications();
    model.openNotificationSettings();
    EXPECT_EQ(notificationCenter.requests(), 0);
    EXPECT_EQ(notificationCenter.settingsOpened(), 1);

    // "Activer" twice asks once
    notificationCenter.setAuthorization(A::NotDetermined);
    notificationCenter.setAnswerToRequest(A::Authorized);
    await(notifications.refreshAuthorization());
    // The second press comes before the answer to the first has been waited for and must not send
    // another request.
    model.activateNotifications();
    model.activateNotifications();
    ASSERT_TRUE(waitUntil([&] { return model.notificationsOn(); }));
    // A third press, now authorised, adds no request either.
    model.activateNotifications();
    EXPECT_EQ(notificationCenter.requests(), 1);
    EXPECT_EQ(model.notificationControl(), OnboardingModel::CardControl::Badge);
}

TEST_F(OnboardingModelTest, AppearanceTilesStoreTheirTagsAndAFailedInstallKeepsTheSaverRow)
{
    const auto tiles = OnboardingModel::appearanceTiles();
    ASSERT_EQ(tiles.size(), 3);
    const QStringList tags = {QStringLiteral("system"), QStringLiteral("dark"), QStringLiteral("light")};
    const QStringList labels = {QStringLiteral("Comme le système"), QStringLiteral("Sombre"), QStringLiteral("Clair")};
    // With nothing stored yet, the choice is to follow the system.
    EXPECT_EQ(model.appearance(), QStringLiteral("system"));
    for (int i = 0; i < 3; ++i) {
        const auto tile = tiles[i].toMap();
        EXPECT_EQ(tile[QStringLiteral("tag")].toString(), tags[i]);
        EXPECT_EQ(tile[QStringLiteral("label")].toString(), labels[i]);
    }
    QSignalSpy changed(&model, &OnboardingModel::appearanceChanged);
    // Begins with "dark" because "system" is already active; each of the three is then a real
    // change and signals once.
    for (const auto &tag : {QStringLiteral("dark"), QStringLiteral("light"), QStringLiteral("system")}) {
        model.chooseAppearance(tag);
        // Reads the store directly, so the choice is known to be saved and not just shown.
        EXPECT_EQ(defaults.string(Appearance::settingKey), tag);
        EXPECT_EQ(model.appearance(), tag);
    }
    EXPECT_EQ(changed.size(), 3);

    // no program to install: the row keeps its offer and the engine tells why
    EXPECT_FALSE(model.saverInstalled());
    EXPECT_EQ(model.saverButtonTitle(), QStringLiteral("Installer en 1 clic"));
    EXPECT_EQ(model.saverDetail(), QStringLiteral("Synchronise la scène 5K/4K active avec l'économiseur d'écran du système."));
    model.installSaver();
    // The failure arrives later and reaches the user as a notice from the engine, not through the
    // row.
    ASSERT_TRUE(waitUntil([&] { return wallpaper->notice().has_value(); }));
    EXPECT_EQ(wallpaper->notice()->kind, Notice::Kind::error);
    EXPECT_FALSE(model.saverInstalled());
    EXPECT_EQ(model.saverButtonTitle(), QStringLiteral("Installer en 1 clic"));
}

TEST_F(OnboardingModelTest, TheSaverRowTurnsInstalledAfterASuccessfulInstall)
{
    // Takes its programs from the build folder named by the environment variable, so the variable
    // must be set and that folder must hold the built programs.
    SaverHandOff built{clock, {TestEnvironment::path(QStringLiteral("shared")),
                               qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane"),
                               TestEnvironment::path(QStringLiteral("home")), TestEnvironment::path(QStringLiteral("data"))}};
    auto f = facilities();
    // A second engine, because the fixture's own has the hand-off that cannot install. It is
    // declared after that hand-off and before the sheets, so it is destroyed between them.
    WallpaperService engine{f, defaults, clock, catalog, &notifications, &tryOn, &built};
    OnboardingModel sheet;
    sheet.setWallpaper(&engine);
    sheet.appeared();
    EXPECT_FALSE(sheet.saverInstalled());
    sheet.installSaver();
    // The install ends later, so the row is awaited rather than read straight after the press.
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
    // One key for each step. The first three are fixed, and the last is the selected opening, Koï
    // until a tile is chosen.
    const QStringList keys = {kMiyajima, QStringLiteral("japon/kyoto-gion-heure-bleue"),
                              QStringLiteral("japon/fuji-pagode-chureito"), kKoi};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(model.artworkKey(), keys[step]);
        // Stops at the last step, where one more press would finish the sheet.
        if (step < 3)
            model.primary();
    }
    model.chooseOpening(kMiyajima);
    EXPECT_EQ(model.artworkKey(), kMiyajima);
    model.back();
    // The selection has no effect on the earlier steps: going back shows their fixed picture
    // again.
    EXPECT_EQ(model.artworkKey(), QStringLiteral("japon/fuji-pagode-chureito"));
}

TEST_F(OnboardingModelTest, TheColumnShimmersWhileLoadingShowsTheLanternAfterAFailureThenThePictures)
{
    using Layer = OnboardingModel::ArtworkLayer;
    model.appeared();
    // nothing to load yet: the pass returns at once
    EXPECT_EQ(model.artworkLayer(), Layer::Shimmer);
    EXPECT_TRUE(model.artworkSource().isEmpty());

    // the catalogue fails with nothing cached: the lantern on every step
    ASSERT_TRUE(server.start());
    // The path includes /v2, so the catalogue is requested at the address that replies with an
    // error below.
    const auto base = server.baseUrl().toString() + QStringLiteral("/v2");
    server.reply(QStringLiteral("/v2/catalog.json"), {500, QByteArray("panne")});
    // The address goes into the fixture's store and the standard one, both before the load that
    // needs it.
    defaults.set(ContentAddress::settingKey(), base);
    Defaults::standard().set(ContentAddress::settingKey(), base);
    await(catalog.load());
    // The lantern depends on a recorded failure; without one the column would still shimmer.
    ASSERT_TRUE(catalog.lastError());
    // The press also runs after the fourth pass, so the sheet is finished once while its step
    // stays at 3.
    for (int step = 0; step < 4; ++step, model.primary()) {
        SCOPED_TRACE(step);
        EXPECT_EQ(model.artworkLayer(), Layer::Lantern);
    }
    // Three steps back to the first, where the loop over the pictures has to begin.
    model.back();
    model.back();
    model.back();

    // the catalogue arrives while the sheet shows: a pass fetches the five
    // pictures, the Kyoto step (missing) showing the first piece's
    const int held = SceneImageProvider::count();
    QSignalSpy artwork(&model, &OnboardingModel::artworkChanged);
    // Kyoto is left out. The five pictures are those of Koï, Miyajima, Cervin and Fuji, and that
    // of the first piece, "Lac", in Kyoto's place.
    serve({{kOther, QStringLiteral("Lac")}, {kKoi, QStringLiteral("Koï")}, {kMiyajima, QStringLiteral("Miyajima")},
           {kCervin, QStringLiteral("Cervin")}, {QStringLiteral("japon/fuji-pagode-chureito"), QStringLiteral("Fuji")}});
    const QStringList ids = {kKoi, kMiyajima, kCervin, QStringLiteral("japon/kyoto-gion-heure-bleue"),
                             QStringLiteral("japon/fuji-pagode-chureito")};
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return model.hasImage(id); });
    }, std::chrono::seconds(10)));
    EXPECT_EQ(SceneImageProvider::count(), held + 5);
    EXPECT_GE(artwork.size(), 1);
    for (int step = 0; step < 4; ++step, model.primary()) {
        SCOPED_TRACE(step);
        EXPECT_EQ(model.artworkLayer(), Layer::Picture);
        EXPECT_EQ(model.artworkSource(), model.imageFor(model.artworkKey()));
    }
    // the decoded pictures are no larger than the column asks
    const QUrl shown = model.imageFor(kKoi);
    QSize size;
    SceneImageProvider provider;
    // The provider expects the identifier without the slash that begins the URL's path.
    const auto image = provider.requestImage(shown.path().mid(1), &size, {});
    EXPECT_LE(std::max(image.width(), image.height()), model.decodePixels());
    // The tile and the column share one picture instead of decoding it twice.
    EXPECT_EQ(model.openingTiles().first().toMap().value(QStringLiteral("image")).toUrl(), shown);

    // a new piece count starts a pass, which fetches nothing it holds
    serve({{kOther, QStringLiteral("Lac")}, {kKoi, QStringLiteral("Koï")}, {kMiyajima, QStringLiteral("Miyajima")},
           {kCervin, QStringLiteral("Cervin")}, {QStringLiteral("japon/fuji-pagode-chureito"), QStringLiteral("Fuji")},
           {QStringLiteral("japon/kyoto-gion-heure-bleue"), QStringLiteral("Kyoto")}});
    // There is no event to wait for when nothing should happen, so the pass gets 300 ms to fetch
    // something by mistake.
    spin(std::chrono::milliseconds(300));
    // Kyoto is in the catalogue now, but its place was already filled, so the count does not rise.
    EXPECT_EQ(SceneImageProvider::count(), held + 5);
}

TEST_F(OnboardingModelTest, TheMomentsBandHighlightsTheSkysPositionAndNothingOutsideTheSix)
{
    EXPECT_EQ(OnboardingModel::momentNames().size(), 6);
    auto &sky = *wallpaper->weather();
    for (int i = 0; i < 6; ++i) {
        // Forces the position by name, in the order of the band, so name i must light place i.
        sky.force(Sky{}, std::nullopt, OnboardingModel::momentNames()[i]);
        EXPECT_EQ(model.highlightedMoment(), i);
    }
    // A valid position for the sky that is not one of the six names, so the band highlights
    // nothing rather than the nearest moment.
    sky.force(Sky{}, std::nullopt, QStringLiteral("midi"));
    EXPECT_EQ(sky.positionName(), QStringLiteral("midi"));
    EXPECT_EQ(model.highlightedMoment(), -1);
}

TEST_F(OnboardingModelTest, TheLockScreenClockChangesAtTheMinuteBoundary)
{
    EXPECT_EQ(model.dateText(), QStringLiteral("jeudi 31 décembre"));
    EXPECT_EQ(model.timeText(), QStringLiteral("23:59"));
    QSignalSpy redrawn(&model, &OnboardingModel::clockTextsChanged);
    // 23:59:30 plus 29 s is 23:59:59: still the same minute, so no redraw.
    wallClock.advance(std::chrono::seconds(29));
    EXPECT_EQ(redrawn.size(), 0);
    wallClock.advance(std::chrono::seconds(1));
    // One redraw for the boundary, although the date and the time both change.
    EXPECT_EQ(redrawn.size(), 1);
    EXPECT_EQ(model.dateText(), QStringLiteral("vendredi 1 janvier"));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:00"));
    wallClock.advance(std::chrono::minutes(1));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:01"));

    // the clock stops with its step
    model.primary();
    // The clock reaches 00:04 while the first step is hidden, and the text keeps its last value.
    wallClock.advance(std::chrono::minutes(3));
    EXPECT_EQ(model.timeText(), QStringLiteral("00:01"));
    model.back();
    // Returning reads the time at once and does not wait for the next minute.
    EXPECT_EQ(model.timeText(), QStringLiteral("00:04"));
}

TEST(OnboardingDates, TheLongDateLosesOnlyItsYear)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(7, 0));
    // Each locale puts the year elsewhere and joins it differently, so the separators around it
    // must go too: no comma is left after "December 17" in English.
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("jeudi 17 décembre"));
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Thursday, December 17"));
    EXPECT_EQ(OnboardingModel::dateWithoutYear(when, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Donnerstag, 17. Dezember"));
    // the time keeps the locale's clock, without seconds
    const QDateTime late(QDate(2026, 12, 17), QTime(21, 5, 42));
    EXPECT_EQ(OnboardingModel::shortTime(late, QLocale(QLocale::French, QLocale::France)), QStringLiteral("21:05"));
    // (the space before the marker is a narrow one in newer locale data)
    EXPECT_EQ(OnboardingModel::shortTime(late, QLocale(QLocale::English, QLocale::UnitedStates))
                  .remove(QChar(0x202F))
                  .remove(QLatin1Char(' ')),
              QStringLiteral("9:05PM"));
    // The C locale has no wording of its own to follow here and gives the 24-hour form.
    EXPECT_EQ(OnboardingModel::shortTime(late, QLocale::c()), QStringLiteral("21:05"));
}

} // namespace

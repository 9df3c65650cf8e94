/*
 * Drives a SettingsModel wired to the services of a running test application and compares its
 * French texts, its switches and its effects on stored settings, caches and platform doubles. Each
 * test gets the model from model(), which starts the application on first use, so anything that
 * must be in place at launch is set before that call. Work that takes time is awaited, and its
 * outcome is then read from the model, from the files on disk or from the wallpaper service's
 * notice, which serves as the message channel for the purges, the saver install and the reset.
 */
#include "UI/Settings/SettingsModel.h"
#include "UI/Settings/SettingsStorage.h"

#include "App/MiniPlayer.h"
#include "Model/CapitalizedFirst.h"
#include "Model/SleepTimer.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/DesktopVideoService.h"

#include "ReadOnlyFolder.h"
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// The settings page's model on a whole application state, with the saver
// settings programs the test says are installed.
class SettingsModelTest : public ShellFixture
{
protected:
    // Builds the model once and returns the same one afterwards. The application is started only
    // if the test has not done so already.
    SettingsModel &model()
    {
        if (!m_model) {
            if (!app)
                start();
            // The two callbacks stand in for looking up and starting programs. They read the
            // fixture's lists when called, so a test may change `installed` after the model
            // exists.
            m_model = std::make_unique<SettingsModel>(
                defaults,
                SettingsModel::Programs{[this](const QString &name) {
                                            return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
                                        },
                                        [this](const QString &program) {
                                            // The request is only noted, and true reports it as
                                            // started; no process runs.
                                            started << program;
                                            return true;
                                        }});
            // These are pointers to services owned by the application, so the model must not be
            // used once the application is gone.
            m_model->setCatalog(&app->catalog());
            m_model->setWallpaper(&app->wallpaper());
            m_model->setRotation(&app->rotation());
            m_model->setUpdater(&app->updater());
            m_model->setStartup(&app->startup());
            m_model->setNotifications(&app->notifications());
            m_model->setCache(&app->cache());
            m_model->setMixer(&app->mixer());
            m_model->setLibrary(&app->audioLibrary());
            m_model->setNavigator(&app->navigator());
            m_model->setMini(&app->mini());
        }
        return *m_model;
    }
    // Needs a running application, so call model() or start() first.
    std::optional<Notice> notice() { return app->wallpaper().notice(); }
    // Creates the missing parent folders and a file of exactly `size` bytes. The file is closed
    // when the helper returns, so a later measure sees its full size.
    static void write(const QString &path, qint64 size)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 's'));
    }

    QStringList installed;
    QStringList started;
    // As a member of the derived class, the model is destroyed before the members of ShellFixture.
    std::unique_ptr<SettingsModel> m_model;
};

} // namespace

TEST_F(SettingsModelTest, HeroKickerAndNavigation)
{
    auto &m = model();
    EXPECT_FALSE(m.kickerIsPiece());
    EXPECT_EQ(m.kicker(), QStringLiteral("MORIVANE · CORVALIS STUDIO"));
    m.openKickerPiece();
    // take() hands over the pending destination; none may have been left by the call above.
    EXPECT_EQ(app->navigator().take(), std::nullopt) << "the studio kicker opens nothing";
}

TEST_F(SettingsModelTest, HeroKickerNamesThePostedScene)
{
    // Stored before model() starts the application, so the scene counts as posted from launch.
    defaults.set(QStringLiteral("currentPiece"), QStringLiteral("dune"));
    auto &m = model();
    ASSERT_TRUE(m.kickerIsPiece());
    EXPECT_EQ(m.kicker(), QStringLiteral("SUR TON BUREAU · TITRE DUNE"));
    // The help text keeps the title's own case, while the kicker shows it in capitals.
    EXPECT_EQ(m.kickerHelp(), QStringLiteral("Ouvrir la fiche de « Titre dune »"));
    m.openKickerPiece();
    EXPECT_EQ(app->navigator().take(), QStringLiteral("piece:dune"));
}

TEST_F(SettingsModelTest, SummaryAndWeatherHintFollowTheLiveWeather)
{
    struct Case
    {
        Weather weather;
        std::optional<QString> temperature;
        QString summary, hint;
    };
    // Without a temperature its part is dropped, separator included. With 12° the summary joins it
    // by a space ("Pluie 12°") and the hint by a dot ("Pluie · 12°").
    const QList<Case> cases{
        {Weather::clair, std::nullopt, QStringLiteral("Dégagé · Version 2.1"), QStringLiteral("(Dégagé)")},
        {Weather::pluie, QStringLiteral("12°"), QStringLiteral("Pluie 12° · Version 2.1"), QStringLiteral("(Pluie · 12°)")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettingsModel::summary(c.weather, c.temperature, QStringLiteral("2.1")), c.summary);
        EXPECT_EQ(SettingsModel::weatherHint(c.weather, c.temperature), c.hint);
    }

    auto &m = model();
    auto &sky = *app->wallpaper().weather();
    // The live weather is noted before the override, as it is what the texts must go on showing.
    const auto live = capitalizedFirst(title(sky.weather()));
    // The forced weather must differ from the live one or the checks below would prove nothing:
    // snow is forced if it is stormy now, a storm otherwise.
    sky.setOverride(Sky{sky.weather() == Weather::orage ? Weather::neige : Weather::orage, DayMoment::nuit});
    // Either form is accepted, since the live weather may come with a temperature or without.
    EXPECT_TRUE(m.summary().startsWith(live + QLatin1Char(' ')) || m.summary().startsWith(live + QStringLiteral(" · ")))
        << m.summary().toStdString();
    EXPECT_TRUE(m.summary().endsWith(QStringLiteral(" · Version ") + UpdaterService::version()));
    EXPECT_FALSE(m.summary().contains(QStringLiteral("(?)"))) << m.summary().toStdString();
    EXPECT_TRUE(m.weatherHint().startsWith(QLatin1Char('(') + live));
}

TEST_F(SettingsModelTest, WeatherButtonStates)
{
    // The first flag settles the text when true. When it is false, the second one chooses between
    // going to the settings and asking for permission.
    EXPECT_EQ(SettingsModel::weatherButtonText(true, true), QStringLiteral("Autorisé ›"));
    EXPECT_EQ(SettingsModel::weatherButtonText(false, true), QStringLiteral("Réglages…"));
    EXPECT_EQ(SettingsModel::weatherButtonText(false, false), QStringLiteral("Autoriser"));
}

TEST_F(SettingsModelTest, GaugeWidthsFollowTheFormula)
{
    struct Case
    {
        const char *name;
        qint64 total, kept, reclaimable;
        SettingsModel::Gauge expected;
    };
    // The expected widths leave a gap of 2 points when there is something kept, so 198 of the 200
    // are shared: half and half gives 99 each, and with nothing kept the reclaimable part takes
    // the full 200. A part that is not empty gets at least 6 points. When the reclaimable part is
    // raised to 6, the kept part shrinks to 198 - 6 = 192; when the kept part is raised, the other
    // stays at 198 × 0.99999 = 197.99802.
    const QList<Case> cases{
        {"total 0", 0, 0, 0, {true, 0, 0}},
        {"kept only", 1000, 1000, 0, {false, 198, 0}},
        {"reclaimable only", 1000, 0, 1000, {false, 0, 200}},
        {"half and half", 1000, 500, 500, {false, 99, 99}},
        {"tiny reclaimable keeps 6 points", 100000, 99999, 1, {false, 192, 6}},
        {"tiny kept keeps 6 points", 100000, 1, 99999, {false, 6, 197.99802}},
    };
    for (const auto &c : cases) {
        const auto g = SettingsModel::gauge(200, c.total, c.kept, c.reclaimable);
        EXPECT_EQ(g.track, c.expected.track) << c.name;
        EXPECT_NEAR(g.kept, c.expected.kept, 0.001) << c.name;
        EXPECT_NEAR(g.reclaimable, c.expected.reclaimable, 0.001) << c.name;
    }
    // 1 point less the gap of 2 is below zero and is taken as 0, after which both parts still get
    // their minimum of 6.
    EXPECT_EQ(SettingsModel::gauge(1, 1000, 500, 500), (SettingsModel::Gauge{false, 6, 6})) << "negative width counts 0";
}

TEST_F(SettingsModelTest, StorageColumnTextsAndStates)
{
    auto &m = model();
    app->cache().setUsage({5000, 2, 3000});
    EXPECT_EQ(m.totalBytes(), 5000);
    // The kept part is what a purge would leave: 5000 - 3000 = 2000.
    EXPECT_EQ(m.keptBytes(), 2000);
    EXPECT_EQ(m.freeButtonText(), QStringLiteral("Libérer ") + CacheManager::format(3000));
    EXPECT_EQ(m.purgeScenesTitle(), QStringLiteral("Libérer ") + CacheManager::format(3000) + QStringLiteral(" ?"));
    EXPECT_TRUE(m.freeEnabled());
    // While the cache is being worked on, the total gives way to an ellipsis and a second purge
    // cannot be started.
    app->cache().setWorking(true);
    EXPECT_EQ(m.totalText(), QStringLiteral("…"));
    EXPECT_FALSE(m.freeEnabled());
    app->cache().setWorking(false);
    // With nothing reclaimable the button is off, though 5000 bytes are still stored.
    app->cache().setUsage({5000, 2, 0});
    EXPECT_FALSE(m.freeEnabled());
    EXPECT_EQ(m.purgeScenesTitle(), QStringLiteral("Libérer ") + CacheManager::format(0) + QStringLiteral(" ?"));

    // sounds count in the total and the kept part, never in what a purge frees
    write(SettingsStorage::soundCacheDirectory().value() + QStringLiteral("/a.m4a"), 1500);
    // The file is on disk but not measured yet; the model learns of it in appearing().
    EXPECT_FALSE(m.purgeSoundsEnabled());
    await(m.appearing());
    EXPECT_EQ(m.soundCacheBytes(), 1500);
    EXPECT_TRUE(m.purgeSoundsEnabled());
    // The usage is read again instead of expecting 5000, because appearing() measures the scene
    // cache as well.
    EXPECT_EQ(m.totalBytes(), app->cache().usage().bytes + 1500);
    EXPECT_EQ(m.keptBytes(), m.totalBytes() - app->cache().usage().reclaimable);
    EXPECT_EQ(m.soundCacheText(), QStringLiteral("Sons en cache : ") + CacheManager::format(1500));
}

TEST_F(SettingsModelTest, SoundPurgeStopsPurgesMeasuresAndTells)
{
    auto &m = model();
    const auto audio = SettingsStorage::soundCacheDirectory().value();
    write(audio + QStringLiteral("/a.m4a"), 1500);
    // Checks the starting point, so that the 0 after the purge is known to come from the purge.
    await(m.appearing());
    ASSERT_EQ(m.soundCacheBytes(), 1500);

    await(m.purgingSounds());
    // The folder itself goes, not only the files in it.
    EXPECT_FALSE(QFileInfo::exists(audio));
    EXPECT_EQ(m.soundCacheBytes(), 0);
    EXPECT_FALSE(m.purgeSoundsEnabled());
    ASSERT_TRUE(notice());
    EXPECT_EQ(notice()->kind, Notice::Kind::info);
    EXPECT_EQ(notice()->text, QStringLiteral("Sons téléchargés supprimés du cache local."));

    // a removal that fails says so, and the size shows what is left
    write(audio + QStringLiteral("/locked/b.m4a"), 700);
    // The file is written first, since nothing can be added once the folder is read-only. Deleting
    // a file needs write access to its folder, which is what makes this purge fail.
    ReadOnlyFolder locked(audio + QStringLiteral("/locked"));
    // The restriction may not take hold, for instance for a root user, and the purge would then
    // succeed; the rest is skipped in that case.
    if (!locked.held())
        GTEST_SKIP() << "cannot make a folder read-only here";
    await(m.purgingSounds());
    // The size is measured again after the failure, so it is neither the 0 from the first purge
    // nor a guess.
    EXPECT_EQ(m.soundCacheBytes(), 700);
    ASSERT_TRUE(notice());
    EXPECT_EQ(notice()->kind, Notice::Kind::error);
    EXPECT_EQ(notice()->text, QStringLiteral("Des sons n'ont pas pu être supprimés du cache local."));
}

TEST_F(SettingsModelTest, ScenePurgeTellsWhatItFreed)
{
    auto &m = model();
    const auto scenes = CacheManager::scenesDirectory().value();
    // One 600-byte file under a scene that is expected to count as reclaimable in full.
    write(scenes + QStringLiteral("/scenes/ancien/still.jpg"), 600);
    await(m.appearing());
    EXPECT_EQ(m.reclaimableBytes(), 600);
    EXPECT_EQ(m.purgeScenesTitle(), QStringLiteral("Libérer ") + CacheManager::format(600) + QStringLiteral(" ?"));

    await(m.purgingScenes());
    EXPECT_FALSE(QFileInfo::exists(scenes + QStringLiteral("/scenes/ancien/still.jpg")));
    ASSERT_TRUE(notice());
    // The notice must carry the cache manager's own message, so the wording is compared with that
    // and not spelled out here.
    EXPECT_EQ(notice()->text, app->cache().lastMessage().value());
    EXPECT_EQ(m.reclaimableBytes(), 0);
}

TEST_F(SettingsModelTest, ColumnOneRules)
{
    auto &m = model();
    // tiles: the stored tag selects one, an unknown one none
    for (const auto &tag : {QStringLiteral("system"), QStringLiteral("dark"), QStringLiteral("light")}) {
        m.setAppearance(tag);
        EXPECT_EQ(defaults.string(QStringLiteral("appearance")), tag);
        EXPECT_TRUE(m.isAppearance(tag));
    }
    defaults.set(QStringLiteral("appearance"), QString());
    for (const auto &tag : {QStringLiteral("system"), QStringLiteral("dark"), QStringLiteral("light")})
        EXPECT_FALSE(m.isAppearance(tag)) << tag.toStdString();

    // the login switch ends on the real state
    platform.loginItem.failNext(QStringLiteral("refusé"));
    m.setLoginEnabled(true);
    EXPECT_FALSE(m.loginEnabled());
    m.setLoginEnabled(true);
    EXPECT_TRUE(m.loginEnabled());

    // the alert row's two forms; asking only when turning it on
    platform.notifications.setAuthorization(Platform::NotificationAuthorization::NotDetermined);
    platform.notifications.setAnswerToRequest(Platform::NotificationAuthorization::Denied);
    await(app->notifications().refreshAuthorization());
    EXPECT_EQ(m.rotationAlertLabel(), QStringLiteral("Alerte de rotation"));
    EXPECT_TRUE(m.rotationAlert()) << "absent counts as on";
    await(m.changeRotationAlert(false));
    EXPECT_EQ(defaults.boolean(QStringLiteral("notify.rotation")), false);
    // Turning the alert off must not bring up a permission request.
    EXPECT_EQ(platform.notifications.requests(), 0);
    await(m.changeRotationAlert(true));
    // Turning it on asks once; the prepared answer is a refusal, which changes the label to its
    // second form.
    EXPECT_EQ(platform.notifications.requests(), 1);
    EXPECT_TRUE(m.notificationsDenied());
    EXPECT_EQ(m.rotationAlertLabel(), QStringLiteral("Alertes de rotation"));
    m.openNotificationSettings();
    EXPECT_EQ(platform.notifications.settingsOpened(), 1);
}

TEST_F(SettingsModelTest, ColumnTwoRules)
{
    auto &m = model();
    EXPECT_FALSE(m.bareDesktopEnabled()) << "nothing posed";
    m.setBareDesktop(true);
    EXPECT_FALSE(m.bareDesktop()) << "the engine's toggle does nothing without a posed scene";

    // the shortcut switch releases and registers the three keys
    m.setGlobalShortcuts(false);
    // The keys are let go and taken again some time after the switch is set, hence the waits.
    EXPECT_TRUE(waitUntil([&] { return platform.hotKeys.held().isEmpty(); }));
    m.setGlobalShortcuts(true);
    EXPECT_TRUE(waitUntil([&] { return platform.hotKeys.held().size() == 3; }));

    // the saver host's settings: a fixed program, none when no host is here
    EXPECT_FALSE(m.canOpenSaverSettings());
    m.openSaverSettings();
    EXPECT_TRUE(started.isEmpty());
    // Two programs are present and the second is the one expected, so the choice does not follow
    // the order of this list.
    installed = QStringList{QStringLiteral("mate-screensaver-preferences"), QStringLiteral("xscreensaver-demo")};
    EXPECT_TRUE(m.canOpenSaverSettings());
    // Opened by hand first, so that the last check shows that starting the program closes it.
    m.setProperty("showSaverPopover", true);
    m.openSaverSettings();
    EXPECT_EQ(started, QStringList{QStringLiteral("/usr/bin/xscreensaver-demo")});
    EXPECT_FALSE(m.property("showSaverPopover").toBool());
}

TEST_F(SettingsModelTest, SaverInstallFailureKeepsInstallAndNoGuide)
{
    // the test's saver folders hold no program to install
    auto &m = model();
    await(m.appearing());
    ASSERT_FALSE(m.saverInstalled());
    EXPECT_EQ(m.saverButtonText(), QStringLiteral("Installer"));
    // With no saver installed the button tries to install one. After the failure its text must
    // still offer the install, and the guide must stay closed.
    await(m.saverButton());
    EXPECT_FALSE(m.saverInstalled());
    EXPECT_EQ(m.saverButtonText(), QStringLiteral("Installer"));
    EXPECT_FALSE(m.property("showSaverPopover").toBool());
    ASSERT_TRUE(notice());
    EXPECT_EQ(notice()->kind, Notice::Kind::error);
}

TEST_F(SettingsModelTest, ResetLeavesExactlyTheDefaultState)
{
    auto &m = model();
    // every listed key away from its default, a timer running
    m.setAppearance(QStringLiteral("dark"));
    m.setRestoreOnLaunch(false);
    m.setAutoplay(false);
    m.setHideDockIcon(true);
    m.setGlobalShortcuts(false);
    m.setPauseWhenMicInUse(false);
    m.setMiniPlayerAutomatic(false);
    // Checked on the running player and not only in the settings, since the reset below has to
    // reach both.
    EXPECT_FALSE(app->mini().automatic()) << "the running mini player follows the switch";
    app->mini().setSize(MiniPlayerControl::Size::compact);
    // These keys are written directly; the reset must remove them, not store a default for them.
    defaults.set(QStringLiteral("thumbSecond"), 3);
    defaults.set(QStringLiteral("loopSpeed"), 2);
    defaults.set(QStringLiteral("audio.pauseOnLowBattery"), true);
    app->rotation().setMode(RotationService::Mode::interval);
    app->rotation().setIntervalHours(6);
    app->rotation().setPool(RotationService::Pool::favorites());
    app->wallpaper().setAnimateLoops(false);
    app->wallpaper().video()->setPauseOnBattery(false);
    app->mixer().setMusicOn(false);
    app->mixer().setSoundsOn(false);
    app->mixer().setMusicVolume(0.1);
    app->mixer().setSoundsVolume(0.2);
    app->mixer().setTimerChime(false);
    app->mixer().setTimer(SleepTimer::m15);
    app->notifications().setEnabled(NotificationService::Kind::Rotation, false);
    app->notifications().setEnabled(NotificationService::Kind::DownloadDone, false);
    // Forces both a weather and a season, as the reset has to lift the two overrides.
    app->wallpaper().weather()->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, std::nullopt);
    app->updater().setAutomatic(false);
    // The double is changed behind the application's back, so a refresh is needed for it to
    // notice.
    platform.loginItem.setStatus(Platform::LoginItem::Status::Enabled);
    app->startup().refresh();

    // The second round starts from settings that are already reset: it must end in the same state
    // and still tell the user.
    for (int run = 0; run < 2; ++run) {
        // Without this, the second round could pass on the notice left by the first.
        app->wallpaper().clearNotice();
        m.resetSettings();
        const auto b = [&](const char *key) { return defaults.boolean(QString::fromLatin1(key)); };
        for (const auto *key : {"restoreOnLaunch", "globalShortcuts", "animateLoops", "pauseOnBattery", "audio.musicOn",
                                "audio.soundsOn", "audio.timerChime", "audio.pauseWhenMicInUse",
                                "miniPlayer.automatic", "notify.rotation", "notify.updateInstalled",
                                "notify.downloadDone"})
            EXPECT_EQ(b(key), true) << key;
        EXPECT_EQ(b("hideDockIcon"), false);
        EXPECT_EQ(defaults.string(QStringLiteral("appearance")), QStringLiteral("system"));
        EXPECT_EQ(defaults.string(QStringLiteral("rotationMode")), QStringLiteral("off"));
        EXPECT_EQ(defaults.string(QStringLiteral("rotationPool")), QStringLiteral("all"));
        EXPECT_EQ(defaults.integer(QStringLiteral("rotationHours")), 3);
        EXPECT_EQ(defaults.number(QStringLiteral("audio.musicVolume")), 0.5);
        EXPECT_EQ(defaults.number(QStringLiteral("audio.soundsVolume")), 0.7);
        EXPECT_EQ(defaults.string(QStringLiteral("miniPlayer.size")), QStringLiteral("normal"));
        // Absent is the default state for these, so the keys themselves must be gone.
        for (const auto *key : {"thumbSecond", "loopSpeed", "audio.pauseOnLowBattery", "bareDesktop"})
            EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
        // left alone
        EXPECT_EQ(b("autoplay"), false);
        EXPECT_FALSE(app->updater().automatic());
        EXPECT_TRUE(app->startup().isEnabled());
        // the running application follows
        EXPECT_EQ(app->mixer().timer(), SleepTimer::off);
        EXPECT_TRUE(app->mini().automatic());
        EXPECT_EQ(app->mini().size(), MiniPlayerControl::Size::normal);
        EXPECT_FALSE(app->wallpaper().weather()->override());
        EXPECT_FALSE(app->wallpaper().weather()->seasonOverride());
        ASSERT_TRUE(notice()) << run;
        EXPECT_EQ(notice()->text, QStringLiteral("Les réglages d'origine ont été rétablis."));
    }
}

TEST_F(SettingsModelTest, BecomingActiveRereadsSaverAndNotificationsOnly)
{
    auto &m = model();
    m.setShown(true);
    // Starting the application may already have read the authorization, so only the difference
    // counts.
    const auto reads = platform.notifications.authorizationReads();
    // These figures do not match what is on disk, so a new measure would replace them and be
    // noticed.
    app->cache().setUsage({1, 1, 1});
    // Ten bytes that only a new measure of the sounds would find.
    write(SettingsStorage::soundCacheDirectory().value() + QStringLiteral("/a.m4a"), 10);
    await(m.becameActive());
    EXPECT_EQ(platform.notifications.authorizationReads(), reads + 1);
    EXPECT_EQ(app->cache().usage(), (CacheUsage{1, 1, 1})) << "the cache is not measured again";
    EXPECT_EQ(m.soundCacheBytes(), 0) << "nor the sounds";
}

#include "ProgramRun.h"
#include "MprisClient.h"
#include "QmlWarnings.h"
#include "RecordingNotificationServer.h"
#include "ShownItems.h"
#include "SinkRecording.h"
#include "TestFiles.h"

#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

// The real program over the sample content, acted on as a person does: every
// command of the application menu and the dialogs and windows they lead to
// is picked with the pointer on the test display, and its effect is looked
// for where a person would see it: the page shown, the desktop, the settings
// file, the sound on the sink, a window or a dialog, the address handed to
// the desktop. The program's output is read throughout: a QML warning fails
// the tour with its line.

namespace {

QJsonObject settings()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// How many displays show one of our scenes, as the settings file keeps it.
int displaysDressed()
{
    const QJsonObject tagged = settings().value(QStringLiteral("appliedStates")).toObject();
    const QByteArray data = QByteArray::fromBase64(tagged.value(QStringLiteral("$data")).toString().toLatin1());
    return int(QJsonDocument::fromJson(data).object().size());
}

// What the session's sink plays for a moment, as a loudness.
double heardLoudness()
{
    SinkRecording::Recording recording;
    spin(700ms);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

// Whether what the sink plays turned from sound to silence, or back, since
// `heard` was measured.
bool soundTurned(bool heard)
{
    return heard ? heardLoudness() < 0.0005 : heardLoudness() > 0.002;
}

bool soundHeard()
{
    return heardLoudness() > 0.002;
}

// A stand-in for the desktop's opener on the program's PATH: it writes down
// each address it is handed, as a browser or a mail client would receive it.
struct DesktopOpener
{
    QTemporaryDir folder;
    QString log() const { return folder.filePath(QStringLiteral("opened")); }
    bool install()
    {
        const QString script = folder.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log()).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (folder.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        return true;
    }
    QStringList opened() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

class ActionTour : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(site.start());
        ASSERT_TRUE(opener.install());
        // the interface's own texts, which name what is picked
        qputenv("LANGUAGE", "fr");
        qputenv("LANG", "fr_FR.UTF-8");
        // the desktop's notification server, which records what it is sent
        ASSERT_TRUE(notifications.start());
        writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                                   {QStringLiteral("hasOnboarded"), true},
                                   {QStringLiteral("splash"), false},
                                   {QStringLiteral("appearance"), QStringLiteral("light")}});
        app = std::make_unique<Running>(program(QStringLiteral("Morivane/morivane")), QStringList{}, true, true);
        ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("première image de la galerie")); }, 60s))
            << log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return shownItem(QStringLiteral("topMenu.menu")).has_value(); }, 30s));
        // the sample catalogue and its first scene
        ASSERT_TRUE(poseNextScene());
        ASSERT_TRUE(waitUntil([&] { return settings().contains(QStringLiteral("currentPiece")); }, 30s));
    }

    void TearDown() override
    {
        const auto warnings = qmlWarnings(log());
        EXPECT_TRUE(warnings.isEmpty()) << "QML warnings:\n" << warnings.join(QLatin1Char('\n')).toStdString();
    }

    QString log() const { return QString::fromUtf8(app ? app->output : QByteArray()); }
    int routed(const QString &page) const { return int(log().count(QStringLiteral("page routée : ") + page + QLatin1Char('\n'))); }

    // Clicks each item in turn once it shows, as a hand on the pointer does.
    // False, with what showed, when one never did.
    bool pick(const QStringList &path)
    {
        for (QString selector : path) {
            // "right:" asks for the context menu, as the pointer's right
            // button does; "hover:" only moves the pointer over the item
            const bool right = selector.startsWith(QLatin1String("right:"));
            const bool hover = selector.startsWith(QLatin1String("hover:"));
            if (right || hover)
                selector = selector.mid(6);
            std::optional<ShownItem> item;
            const bool shown = waitUntil([&] {
                item = shownItem(selector);
                return item && item->enabled && !item->rect.isEmpty();
            }, 15s);
            if (!shown) {
                ADD_FAILURE() << "not shown: " << selector.toStdString() << "\n" << describeShown().toStdString();
                return false;
            }
            // (menus open under the pointer: it comes from outside them, as a hand's does)
            if (hover)
                movePointer(item->centre());
            else
                click(item->centre(), right ? 3 : 1);
            spin(350ms);
            // what the pick opened lies whole on the screen and in its window
            const QStringList misplaced = misplacedSurfaces();
            EXPECT_TRUE(misplaced.isEmpty()) << "after " << selector.toStdString() << ":\n"
                                             << misplaced.join(QLatin1Char('\n')).toStdString();
        }
        return true;
    }

    // The application menu's item `id` under the sub-menu `menu` ("" for the
    // top level).
    bool pickInMenu(const QString &menu, const QString &id)
    {
        if (!openApplicationMenu())
            return false;
        QStringList path;
        if (!menu.isEmpty())
            path << QStringLiteral("text:") + menu;
        path << QStringLiteral("menu.") + id;
        return pick(path);
    }

    // Whether a menu or popup shows.
    static bool popupShown()
    {
        for (const auto &window : shownWindows())
            for (const auto &item : window.items)
                if (item.type == QLatin1String("PopupItem") && item.rect.width() > 100)
                    return true;
        return false;
    }

    // Opens the application menu and waits until it shows: the top menu's
    // tabs bear the names of its sub-menus.
    bool openApplicationMenu()
    {
        return pick({QStringLiteral("topMenu.menu")}) && waitUntil([] { return popupShown(); }, 10s);
    }

    // Whether the application menu, opened again, shows item `id` checked.
    std::optional<bool> checkedInMenu(const QString &menu, const QString &id)
    {
        if (!openApplicationMenu() || !pick({QStringLiteral("text:") + menu}))
            return std::nullopt;
        std::optional<ShownItem> item;
        waitUntil([&] { return (item = shownItem(QStringLiteral("menu.") + id)).has_value(); }, 10s);
        closeMenus();
        return item ? item->checked : std::nullopt;
    }

    // A second start that hands `link` to the running program.
    static bool open(const QString &link)
    {
        Running second(program(QStringLiteral("Morivane/morivane")), {link});
        return second.finish(30s) && second.process.exitCode() == 0;
    }

    // Poses scene `id` from its page (a scene already posed shows no
    // "Poser"), and waits until the settings file says so.
    bool poseFromItsPage(const QString &id)
    {
        const auto current = [] { return settings().value(QStringLiteral("currentPiece")).toString(); };
        if (current() == id)
            return true;
        // (a key of the last menu still on its way may close the page as it
        // opens: it is opened once more then)
        const auto opened = [&] {
            return open(QStringLiteral("morivane://piece/") + id)
                   && waitUntil([] { return shownItem(QStringLiteral("poseButton")).has_value(); }, 10s);
        };
        if (!opened() && !opened()) {
            ADD_FAILURE() << "the page of " << id.toStdString() << " shows no \"Poser\"\n" << describeShown().toStdString();
            return false;
        }
        return pick({QStringLiteral("poseButton")}) && waitUntil([&] { return current() == id; }, 60s);
    }

    // The names of the shown items that begin with `prefix`, without it.
    static QSet<QString> shownNames(const QString &prefix)
    {
        QSet<QString> names;
        for (const auto &window : shownWindows())
            for (const auto &item : window.items)
                if (item.name.startsWith(prefix))
                    names.insert(item.name.mid(prefix.size()));
        return names;
    }

    void closeMenus()
    {
        pressKey(0xff1b);
        spin(200ms);
        pressKey(0xff1b);
        spin(400ms);
    }

    static bool windowShown(const QString &name)
    {
        for (const auto &window : shownWindows())
            if (window.name == name)
                return true;
        return false;
    }

    static QString describeShown()
    {
        QString text;
        for (const auto &window : shownWindows()) {
            text += QStringLiteral("window %1\n").arg(window.name);
            for (const auto &item : window.items)
                text += QStringLiteral("  %1 \"%2\" %3\n").arg(item.name, item.text, item.type);
        }
        return text;
    }

    SampleSite site{QStringLiteral("content")};
    DesktopOpener opener;
    RecordingNotificationServer notifications{QDBusConnection::sessionBus()};
    std::unique_ptr<Running> app;
};

// One line per command: what is picked, and what a person then sees.
struct Command
{
    const char *menu;  // the sub-menu's title, "" at the top level
    const char *id;
    // returns the check of the effect, given the state just before the pick
    std::function<std::function<bool()>(ActionTour &)> expect;
    // a scene posed from its page first, for what the command needs of it
    const char *posedFirst = nullptr;
};

} // namespace

TEST_F(ActionTour, EveryCommandOfTheApplicationMenuDoesWhatItSays)
{
    const auto routedTo = [](const char *page) {
        return [page](ActionTour &tour) {
            const int before = tour.routed(QString::fromLatin1(page));
            return std::function<bool()>([&tour, page, before] { return tour.routed(QString::fromLatin1(page)) > before; });
        };
    };
    const auto settingChanges = [](const char *key) {
        return [key](ActionTour &) {
            const QJsonValue before = settings().value(QLatin1String(key));
            return std::function<bool()>([key, before] { return settings().value(QLatin1String(key)) != before; });
        };
    };
    const auto opens = [](const char *prefix) {
        return [prefix](ActionTour &tour) {
            const auto before = tour.opener.opened().size();
            return std::function<bool()>([&tour, prefix, before] {
                const auto opened = tour.opener.opened();
                return opened.size() > before && opened.last().startsWith(QLatin1String(prefix));
            });
        };
    };
    const auto windowShows = [](const char *name) {
        return [name](ActionTour &) { return std::function<bool()>([name] { return windowShown(QString::fromLatin1(name)); }); };
    };
    const auto itemShows = [](const char *name) {
        return [name](ActionTour &) {
            return std::function<bool()>([name] { return shownItem(QString::fromLatin1(name)).has_value(); });
        };
    };
    const auto trackChanges = [](ActionTour &tour) {
        static const QRegularExpression line(QStringLiteral("morceau : "));
        const auto before = tour.log().count(line);
        return std::function<bool()>([&tour, before] { return tour.log().count(line) > before; });
    };
    // what the sink plays turns from sound to silence, or back
    const auto soundFlips = [](ActionTour &) {
        const bool heard = soundHeard();
        return std::function<bool()>([heard] { return soundTurned(heard); });
    };

    const Command commands[] = {
        // Affichage: each page, routed in the gallery
        {"Affichage", "page.home", routedTo("home")},
        {"Affichage", "page.browse", routedTo("browse")},
        {"Affichage", "page.ambiance", routedTo("ambiance")},
        {"Affichage", "page.mine", routedTo("mine")},
        {"Affichage", "page.schedule", routedTo("schedule")},
        {"Affichage", "page.screens", routedTo("screens")},
        {"Affichage", "page.favorites", routedTo("favorites")},
        {"Affichage", "page.living", routedTo("living")},
        {"Affichage", "page.animated", routedTo("animated")},
        {"Affichage", "page.search", routedTo("search")},
        {"Affichage", "page.open", routedTo("home")},
        // no tray on the test display: the panel opens from the menu
        {"Affichage", "panel.open", itemShows("panelView")},
        // Scène
        {"Scène", "scene.next", settingChanges("currentPiece")},
        {"Scène", "scene.random", settingChanges("currentPiece")},
        {"Scène", "scene.favorite", settingChanges("favorites")},
        {"Scène", "scene.bareDesktop", settingChanges("bareDesktop")},
        {"Scène", "scene.bareDesktop", settingChanges("bareDesktop")},
        // Ambiance: the posed scene's ambiance plays (a still whose style
        // has two tracks); paused, then again
        {"Ambiance", "ambiance.toggle", soundFlips, "lac-alpin"},
        {"Ambiance", "ambiance.toggle", soundFlips},
        {"Ambiance", "ambiance.next", trackChanges},
        {"Ambiance", "ambiance.previous", trackChanges},
        {"Ambiance", "ambiance.miniPlayer", windowShows("miniPlayer")},
        {"Ambiance", "ambiance.miniPlayer", [](ActionTour &) { return std::function<bool()>([] { return !windowShown(QStringLiteral("miniPlayer")); }); }},
        // Aide: the addresses handed to the desktop, and the presentation again
        {"Aide", "help.page", opens("https://")},
        {"Aide", "help.mail", opens("mailto:")},
        {"Aide", "help.onboarding", itemShows("onboardingSheet")},
        // the top level
        {"", "settings", routedTo("settings")},
    };
    // the opened menu is told apart as a popup, whose place the picks check
    EXPECT_TRUE(openApplicationMenu()) << describeShown().toStdString();
    closeMenus();
    for (const Command &command : commands) {
        SCOPED_TRACE(std::string(command.menu) + " › " + command.id);
        if (command.posedFirst) {
            ASSERT_TRUE(poseFromItsPage(QString::fromLatin1(command.posedFirst)));
            ASSERT_TRUE(waitUntil([] { return soundHeard(); }, 20s)) << "the posed scene's ambiance is not heard";
        }
        const auto effect = command.expect(*this);
        ASSERT_TRUE(pickInMenu(QString::fromUtf8(command.menu), QString::fromLatin1(command.id)));
        EXPECT_TRUE(waitUntil(effect, 30s)) << log().toStdString();
        closeMenus();
    }
}

// "Retirer le fond", from the menu: the confirmation shows; its second answer
// leaves the desktop as it was, its first takes the scene off every display.
TEST_F(ActionTour, RemovingTheWallpaperAsksFirstAndBothAnswersDoWhatTheySay)
{
    ASSERT_GT(displaysDressed(), 0) << readFile(settingsPath()).toStdString();
    ASSERT_TRUE(pickInMenu(QStringLiteral("Scène"), QStringLiteral("scene.remove")));
    ASSERT_TRUE(waitUntil([] { return windowShown(QStringLiteral("removeWallpaperDialog")); }, 15s)) << describeShown().toStdString();
    ASSERT_TRUE(pick({QStringLiteral("cancelRemove")}));
    EXPECT_TRUE(waitUntil([] { return !windowShown(QStringLiteral("removeWallpaperDialog")); }, 10s));
    spin(1s);
    EXPECT_GT(displaysDressed(), 0);

    ASSERT_TRUE(pickInMenu(QStringLiteral("Scène"), QStringLiteral("scene.remove")));
    ASSERT_TRUE(waitUntil([] { return windowShown(QStringLiteral("removeWallpaperDialog")); }, 15s));
    ASSERT_TRUE(pick({QStringLiteral("confirmRemove")}));
    EXPECT_TRUE(waitUntil([] { return !windowShown(QStringLiteral("removeWallpaperDialog")); }, 10s));
    EXPECT_TRUE(waitUntil([] { return displaysDressed() == 0; }, 30s))
        << log().toStdString();
}

// "Quitter Morivane" ends the program well.
TEST_F(ActionTour, QuitFromTheMenuEndsTheProgram)
{
    ASSERT_TRUE(pickInMenu(QString(), QStringLiteral("quit")));
    ASSERT_TRUE(app->finish(30s)) << log().toStdString();
    EXPECT_EQ(app->process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->process.exitCode(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("au revoir")));
}

// The scene page's buttons and the try-on bar's three actions, on the sample
// loop, then the context menu of a card of the browse page.
TEST_F(ActionTour, TheScenePageTheTryOnBarAndACardsMenuDoWhatTheySay)
{
    const auto current = [] { return settings().value(QStringLiteral("currentPiece")).toString(); };
    const auto favorite = [](const QString &id) {
        return settings().value(QStringLiteral("favorites")).toVariant().toStringList().contains(id);
    };
    const QString loop = QStringLiteral("baie-vagues");
    // another scene first, so that the loop's try-on has something to go back to
    if (current() == loop) {
        ASSERT_TRUE(poseFromItsPage(QStringLiteral("lac-alpin")));
    }

    // "Essayer": the try-on shows the scene on the desktop with its bar;
    // "Revenir" puts the former scene back
    const QString before = current();
    ASSERT_TRUE(open(QStringLiteral("morivane://piece/") + loop));
    ASSERT_TRUE(pick({QStringLiteral("tryOnButton")}));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("revertButton")).has_value(); }, 60s)) << describeShown().toStdString();
    // the bar's sound button pauses the ambiance it plays, and plays it again
    for (int press = 0; press < 2; ++press) {
        const bool heard = soundHeard();
        ASSERT_TRUE(pick({QStringLiteral("ambianceToggle")}));
        EXPECT_TRUE(waitUntil([heard] { return soundTurned(heard); }, 20s)) << press;
    }
    ASSERT_TRUE(pick({QStringLiteral("revertButton")}));
    EXPECT_TRUE(waitUntil([] { return !shownItem(QStringLiteral("revertButton")).has_value(); }, 20s));
    spin(1s);
    EXPECT_EQ(current(), before);

    // "Garder": the tried scene stays
    ASSERT_TRUE(open(QStringLiteral("morivane://piece/") + loop));
    ASSERT_TRUE(pick({QStringLiteral("tryOnButton")}));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("keepButton")).has_value(); }, 60s));
    ASSERT_TRUE(pick({QStringLiteral("keepButton")}));
    EXPECT_TRUE(waitUntil([&] { return current() == loop; }, 30s)) << log().toStdString();

    // the favourite's heart, then "Retirer" asks first
    ASSERT_TRUE(open(QStringLiteral("morivane://piece/") + loop));
    ASSERT_TRUE(pick({QStringLiteral("favoriteButton")}));
    EXPECT_TRUE(waitUntil([&] { return favorite(loop); }, 10s));
    ASSERT_TRUE(pick({QStringLiteral("removeButton")}));
    EXPECT_TRUE(waitUntil([] { return windowShown(QStringLiteral("removeWallpaperDialog")); }, 15s));
    ASSERT_TRUE(pick({QStringLiteral("cancelRemove")}));
    EXPECT_TRUE(waitUntil([] { return !windowShown(QStringLiteral("removeWallpaperDialog")); }, 10s));

    // "Poser" on another scene's page
    const QString still = QStringLiteral("lac-alpin");
    ASSERT_TRUE(open(QStringLiteral("morivane://piece/") + still));
    ASSERT_TRUE(pick({QStringLiteral("poseButton")}));
    EXPECT_TRUE(waitUntil([&] { return current() == still; }, 60s)) << log().toStdString();

    // a card's context menu on the browse page: its favourite, then its pose
    ASSERT_TRUE(open(QStringLiteral("morivane://page/browse")));
    const QString title = QStringLiteral("text:Baie du phare");
    ASSERT_TRUE(pick({QStringLiteral("right:") + title, QStringLiteral("favoriteItem")}));
    EXPECT_TRUE(waitUntil([&] { return !favorite(loop); }, 10s));
    // its ambiance, heard as a preview: the menu then offers to stop it, and
    // stopping it offers to listen again
    const auto soundTitle = [&] {
        if (!pick({QStringLiteral("right:") + title}))
            return QString();
        std::optional<ShownItem> item;
        waitUntil([&] { return (item = shownItem(QStringLiteral("soundItem"))).has_value(); }, 10s);
        closeMenus();
        return item ? item->text : QString();
    };
    ASSERT_EQ(soundTitle(), QStringLiteral("Écouter l'ambiance"));
    ASSERT_TRUE(pick({QStringLiteral("right:") + title, QStringLiteral("soundItem")}));
    EXPECT_TRUE(waitUntil([&] { return soundTitle() == QStringLiteral("Mettre l'ambiance en pause"); }, 20s));
    ASSERT_TRUE(pick({QStringLiteral("right:") + title, QStringLiteral("soundItem")}));
    EXPECT_TRUE(waitUntil([&] { return soundTitle() == QStringLiteral("Écouter l'ambiance"); }, 20s));
    ASSERT_TRUE(pick({QStringLiteral("right:") + title, QStringLiteral("poseItem")}));
    EXPECT_TRUE(waitUntil([&] { return current() == loop; }, 60s)) << log().toStdString();
}

// The tray panel's tiles, pills and footer, opened as the desktop's tray
// would (`morivane --panel`), and the mini player's buttons.
TEST_F(ActionTour, TheTrayPanelAndTheMiniPlayerDoWhatTheySay)
{
    const auto current = [] { return settings().value(QStringLiteral("currentPiece")).toString(); };
    const auto openPanel = [&] {
        Running second(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--panel")});
        return second.finish(30s) && second.process.exitCode() == 0
               && waitUntil([] { return windowShown(QStringLiteral("trayPanel")); }, 15s);
    };
    struct Row
    {
        const char *item;
        std::function<bool()> effect;
    };
    QString before;
    QJsonValue setting;
    const auto changed = [&](const char *key) {
        return [&, key] { return settings().value(QLatin1String(key)) != setting; };
    };
    const Row rows[] = {
        {"tile.next", [&] { return current() != before; }},
        {"tile.random", [&] { return current() != before; }},
        {"tile.favorite", changed("favorites")},
        {"barePill", changed("bareDesktop")},
        {"barePill", changed("bareDesktop")},
        {"footer.settings", [&] { return routed(QStringLiteral("settings")) > 0; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        ASSERT_TRUE(openPanel()) << describeShown().toStdString();
        before = current();
        setting = settings().value(qstrcmp(row.item, "tile.favorite") == 0 ? QStringLiteral("favorites")
                                                                           : QStringLiteral("bareDesktop"));
        ASSERT_TRUE(pick({QStringLiteral("trayPanel|") + QString::fromLatin1(row.item)}));
        EXPECT_TRUE(waitUntil(row.effect, 60s)) << log().toStdString();
        if (windowShown(QStringLiteral("trayPanel"))) {
            pressKey(0xff1b);
            spin(400ms);
        }
    }

    // the mini player: its play button is heard, its corner closes it
    ASSERT_TRUE(pickInMenu(QStringLiteral("Ambiance"), QStringLiteral("ambiance.miniPlayer")));
    ASSERT_TRUE(waitUntil([] { return windowShown(QStringLiteral("miniPlayer")); }, 15s));
    for (int press = 0; press < 2; ++press) {
        const bool heard = soundHeard();
        ASSERT_TRUE(pick({QStringLiteral("miniPlayer|playButton")}));
        EXPECT_TRUE(waitUntil([heard] { return soundTurned(heard); }, 20s)) << press;
    }
    ASSERT_TRUE(pick({QStringLiteral("hover:miniPlayer|miniArtwork"), QStringLiteral("miniPlayer|corner-close")}));
    EXPECT_TRUE(waitUntil([] { return !windowShown(QStringLiteral("miniPlayer")); }, 15s));
}

// "toggle-ambiance" answers with what was heard: with the session's sound
// server the ambiance plays and the sink hears it; with no sound server
// the command fails (status 1) and says why, and the media keys' player
// does not claim to play.
TEST_F(ActionTour, ToggleAmbianceAnswersWithWhatIsHeard)
{
    const auto toggle = [] {
        Running command(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--intent"), QStringLiteral("toggle-ambiance")},
                        true, true);
        EXPECT_TRUE(command.finish(30s));
        return std::pair<int, QString>(command.process.exitCode(), QString::fromUtf8(command.output));
    };
    const MprisClient mpris{qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")};
    // the posed scene's ambiance plays: paused, then played again
    ASSERT_TRUE(waitUntil([] { return soundHeard(); }, 20s));
    auto [status, said] = toggle();
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Ambiance en pause."))) << said.toStdString();
    EXPECT_TRUE(waitUntil([] { return !soundHeard(); }, 10s));
    std::tie(status, said) = toggle();
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("L'ambiance joue."))) << said.toStdString();
    EXPECT_TRUE(waitUntil([] { return soundHeard(); }, 10s));
    EXPECT_EQ(mpris.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));

    // the program again, on a sound server that is not there
    app.reset();
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    app = std::make_unique<Running>(program(QStringLiteral("Morivane/morivane")), QStringList{}, true, true);
    qputenv("PULSE_SERVER", server);
    ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("première image de la galerie")); }, 60s));
    ASSERT_TRUE(poseNextScene());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::tie(status, said) = toggle();
        EXPECT_EQ(status, 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("L'ambiance n'a pas pu démarrer"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("L'ambiance joue."))) << said.toStdString();
        EXPECT_NE(mpris.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    }
}

// The settings page: each switch changes its setting in the settings file
// (and back), the scheme tiles the appearance, and its sheet and dialog
// open and close.
TEST_F(ActionTour, TheSettingsPagesSwitchesTilesSheetAndDialogDoWhatTheySay)
{
    ASSERT_TRUE(open(QStringLiteral("morivane://page/settings")));
    ASSERT_TRUE(waitUntil([&] { return routed(QStringLiteral("settings")) > 0; }, 20s));

    // what a switch changed: the settings file holds another value for it
    const char *const switches[] = {"Restaurer la scène", "Ambiance au lancement", "Masquer de la barre des tâches",
                                    "Boucles 4K bureau",  "Pause batterie",        "Mode Œuvre",
                                    "Pause pendant appel", "Mini-lecteur auto",    "Carillon Focus"};
    for (const char *label : switches) {
        SCOPED_TRACE(label);
        for (int press = 0; press < 2; ++press) {
            const QJsonObject before = settings();
            std::optional<ShownItem> item;
            waitUntil([&] { return (item = shownItem(QStringLiteral("accessible:") + QString::fromUtf8(label))).has_value(); }, 15s);
            ASSERT_TRUE(item.has_value()) << describeShown().toStdString();
            const std::optional<bool> was = item->checked;
            ASSERT_TRUE(pick({QStringLiteral("accessible:") + QString::fromUtf8(label)}));
            EXPECT_TRUE(waitUntil([&] { return settings() != before; }, 10s)) << press;
            EXPECT_TRUE(waitUntil([&] {
                const auto now = shownItem(QStringLiteral("accessible:") + QString::fromUtf8(label));
                return now && now->checked != was;
            }, 10s)) << "the switch does not show the change";
        }
    }

    // the scheme's tiles
    for (const char *tile : {"tileDark", "tileLight"}) {
        SCOPED_TRACE(tile);
        ASSERT_TRUE(pick({QString::fromLatin1(tile)}));
        const QString wanted = qstrcmp(tile, "tileDark") == 0 ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("appearance")).toString() == wanted; }, 10s));
    }

    // "Raccourcis & Crédits" opens its sheet, whose close button closes it
    ASSERT_TRUE(pick({QStringLiteral("shortcutsButton")}));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("sheetClose")).has_value(); }, 10s));
    ASSERT_TRUE(pick({QStringLiteral("sheetClose")}));
    EXPECT_TRUE(waitUntil([] { return !shownItem(QStringLiteral("sheetClose")).has_value(); }, 10s));

    // restoring the defaults asks first; "Annuler" changes nothing
    const QJsonObject kept = settings();
    ASSERT_TRUE(pick({QStringLiteral("resetButton")}));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("dialogCancel")).has_value(); }, 10s));
    ASSERT_TRUE(pick({QStringLiteral("dialogCancel")}));
    EXPECT_TRUE(waitUntil([] { return !shownItem(QStringLiteral("dialogCancel")).has_value(); }, 10s));
    spin(1s);
    EXPECT_EQ(settings(), kept);
}

// The home page over the posed scene: its sound button, its ambiance link,
// its title (the scene's page) and its shelf's way to every scene.
TEST_F(ActionTour, TheHomePagesButtonsDoWhatTheySay)
{
    const auto home = [&] {
        const int before = routed(QStringLiteral("home"));
        return open(QStringLiteral("morivane://page/home")) && waitUntil([&] { return routed(QStringLiteral("home")) > before; }, 20s)
               && waitUntil([] { return shownItem(QStringLiteral("soundButton")).has_value(); }, 20s);
    };
    // a still whose ambiance is well heard
    ASSERT_TRUE(poseFromItsPage(QStringLiteral("lac-alpin")));
    ASSERT_TRUE(waitUntil([] { return soundHeard(); }, 20s));
    ASSERT_TRUE(home()) << describeShown().toStdString();
    for (int press = 0; press < 2; ++press) {
        const bool heard = soundHeard();
        ASSERT_TRUE(pick({QStringLiteral("soundButton")}));
        EXPECT_TRUE(waitUntil([heard] { return soundTurned(heard); }, 20s)) << press;
    }
    // the ambiance link routes its page; the title opens the scene's page
    // over the home page (its actions show); the shelf's link, every scene
    const auto routedAfter = [&](const char *page) {
        const int before = routed(QString::fromLatin1(page));
        return std::function<bool()>([&, page, before] { return routed(QString::fromLatin1(page)) > before; });
    };
    struct Link
    {
        const char *item;
        std::function<std::function<bool()>()> expect;
    };
    const Link links[] = {
        {"ambianceLink", [&] { return routedAfter("ambiance"); }},
        // (the posed scene's page says it is posed)
        {"homeTitle", [] { return std::function<bool()>([] { return shownItem(QStringLiteral("postedPill")).has_value(); }); }},
        // (to the browse page on the shelf's own filter)
        {"shelfBrowse", [&] {
             const auto before = log().count(QStringLiteral("page routée : "));
             return std::function<bool()>([&, before] { return log().count(QStringLiteral("page routée : ")) > before; });
         }},
    };
    for (const Link &link : links) {
        SCOPED_TRACE(link.item);
        ASSERT_TRUE(home());
        const auto effect = link.expect();
        ASSERT_TRUE(pick({QString::fromLatin1(link.item)}));
        EXPECT_TRUE(waitUntil(effect, 20s)) << describeShown().toStdString();
        pressKey(0xff1b);
        spin(300ms);
    }
}

// The browse page's shelf chips and category menu: the grid then shows the
// scenes of the sample catalogue that they name, and "Toutes" all again.
TEST_F(ActionTour, TheBrowsePagesFiltersShowTheScenesTheyName)
{
    ASSERT_TRUE(open(QStringLiteral("morivane://page/browse")));
    ASSERT_TRUE(waitUntil([] { return !shownNames(QStringLiteral("card.")).isEmpty(); }, 30s)) << describeShown().toStdString();
    const QSet<QString> loops{QStringLiteral("baie-vagues"), QStringLiteral("dunes"), QStringLiteral("chalet-feu"),
                              QStringLiteral("anime/maison-de-the-jardin-koi")};
    const QSet<QString> living{QStringLiteral("ruelle-neon"), QStringLiteral("clairiere"), QStringLiteral("temple-saisons"),
                               QStringLiteral("japon/miyajima-torii-mer"), QStringLiteral("montagnes/cervin-riffelsee-aube")};
    const QSet<QString> japan{QStringLiteral("temple-saisons"), QStringLiteral("japon/miyajima-torii-mer"),
                              QStringLiteral("japon/kyoto-gion-heure-bleue"), QStringLiteral("japon/fuji-pagode-chureito"),
                              QStringLiteral("japon/arashiyama-bambou")};
    QSet<QString> stills;
    for (const char *id : {"lac-alpin", "aurore-boreale", "nebuleuse", "japon/kyoto-gion-heure-bleue", "japon/fuji-pagode-chureito",
                           "anime/lofi-bureau-nuit", "ciel/voie-lactee-lac-alpin-reflet", "japon/arashiyama-bambou",
                           "cosy/hamac-porche-ete-apres-midi", "montagnes/himalaya-ama-dablam", "cosy/chalet-baie-vitree-neige-matin",
                           "montagnes/alpes-melezes-automne", "villes/new-york-manhattan-depuis-brooklyn",
                           "villes/dubai-skyline-desert-nuit"})
        stills.insert(QString::fromLatin1(id));
    const QSet<QString> every = stills + loops + living;
    struct Filter
    {
        QStringList pick;
        // the cards shown: all of `shown` (those the grid shows first, with
        // `some`), and at least one outside `beyond`
        QSet<QString> shown;
        bool some = false;
        QSet<QString> beyond = {};
    };
    const Filter filters[] = {
        {{QStringLiteral("chip2")}, loops},                    // Animées
        {{QStringLiteral("chip1")}, living},                   // Vivantes
        {{QStringLiteral("chip3")}, stills, true},             // Classiques
        {{QStringLiteral("categoryMenu"), QStringLiteral("categoryMenu.entry0")}, japan, true},  // Japon
        // every category again
        {{QStringLiteral("categoryMenu"), QStringLiteral("categoryMenu.first")}, every, true, japan},
        {{QStringLiteral("chip2")}, loops},
        {{QStringLiteral("chip0")}, every, true, loops},       // Toutes
    };
    for (const Filter &filter : filters) {
        SCOPED_TRACE(filter.pick.join(QLatin1String(" › ")).toStdString());
        ASSERT_TRUE(pick(filter.pick));
        QSet<QString> cards;
        const bool shows = waitUntil([&] {
            cards = shownNames(QStringLiteral("card."));
            if (!filter.some)
                return cards == filter.shown;
            return !cards.isEmpty() && filter.shown.contains(cards) && (filter.beyond.isEmpty() || !filter.beyond.contains(cards));
        }, 20s);
        EXPECT_TRUE(shows) << QStringList(cards.values()).join(QLatin1String(", ")).toStdString();
        closeMenus();
    }
}

// The ambiance studio: a sound's tile switches it in the mix that is kept,
// "Enregistrer" keeps the mix under a name that then shows among the
// sources, and the sleep timer's entries start and stop a countdown.
TEST_F(ActionTour, TheAmbianceStudiosControlsDoWhatTheySay)
{
    ASSERT_TRUE(poseFromItsPage(QStringLiteral("lac-alpin")));
    ASSERT_TRUE(open(QStringLiteral("morivane://page/ambiance")));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("accessible:Pluie")).has_value(); }, 30s)) << describeShown().toStdString();

    // the rain's tile, twice: in the mix, then out of it again
    const QJsonValue before = settings().value(QStringLiteral("audio.draft"));
    ASSERT_TRUE(pick({QStringLiteral("accessible:Pluie")}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("audio.draft")) != before; }, 10s)) << log().toStdString();
    const QJsonValue with = settings().value(QStringLiteral("audio.draft"));
    ASSERT_TRUE(pick({QStringLiteral("accessible:Pluie")}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("audio.draft")) != with; }, 10s));

    // "Enregistrer", a name, the dialog's action
    const QString name = QStringLiteral("soir calme");
    ASSERT_TRUE(pick({QStringLiteral("savePill")}));
    ASSERT_TRUE(pick({QStringLiteral("ambianceName")}));
    // over the name it offers
    ASSERT_TRUE(pressKey(0x61, 0xffe3));
    ASSERT_TRUE(typeText(name));
    ASSERT_TRUE(pick({QStringLiteral("actionButton")}));
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &saved : savedAmbiances())
            if (saved.toObject().value(QStringLiteral("name")).toString() == name)
                return true;
        return false;
    }, 10s)) << QJsonDocument(savedAmbiances()).toJson().toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownItem(QStringLiteral("accessible:") + name).has_value(); }, 10s))
        << describeShown().toStdString();

    // the sleep timer: 15 minutes count down on its button, "Désactivé" stops it
    const auto timerSays = [] {
        const auto button = shownItem(QStringLiteral("timerButton"));
        return button ? button->accessible : QString();
    };
    const QString idle = timerSays();
    ASSERT_FALSE(idle.isEmpty()) << describeShown().toStdString();
    ASSERT_TRUE(pick({QStringLiteral("timerButton"), QStringLiteral("timer.6")}));
    EXPECT_TRUE(waitUntil([&] { return timerSays().contains(QRegularExpression(QStringLiteral("\\d+:\\d\\d"))); }, 10s))
        << timerSays().toStdString();
    ASSERT_TRUE(pick({QStringLiteral("timerButton"), QStringLiteral("timer.0")}));
    EXPECT_TRUE(waitUntil([&] { return timerSays() == idle; }, 10s)) << timerSays().toStdString();
}

// The schedule's rotation: each way of changing scenes is shown chosen and
// kept, the interval too, and "Suivante" poses another scene.
TEST_F(ActionTour, TheSchedulesRotationChoicesAreShownAndKept)
{
    ASSERT_TRUE(open(QStringLiteral("morivane://page/schedule")));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("mode-off")).has_value(); }, 30s)) << describeShown().toStdString();
    spin(1500ms); // the page's fade-in, over which its pills still move
    for (const char *mode : {"wake", "daily", "interval", "off"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(pick({QStringLiteral("mode-") + QLatin1String(mode)}));
        EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("rotationMode")).toString() == QLatin1String(mode); }, 10s))
            << settings().value(QStringLiteral("rotationMode")).toString().toStdString();
        EXPECT_TRUE(waitUntil([&] { return shownItem(QStringLiteral("rotationStatus")).has_value(); }, 5s));
    }
    ASSERT_TRUE(pick({QStringLiteral("mode-interval"), QStringLiteral("interval-6")}));
    EXPECT_TRUE(waitUntil([] { return settings().value(QStringLiteral("rotationHours")).toInt() == 6; }, 10s))
        << settings().value(QStringLiteral("rotationHours")).toVariant().toString().toStdString();
    const QString before = settings().value(QStringLiteral("currentPiece")).toString();
    ASSERT_TRUE(pick({QStringLiteral("nextScene")}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("currentPiece")).toString() != before; }, 60s))
        << log().toStdString();
}

// The displays page: the deck's animated filter shows the loops, and a
// card of it clicked is posed on the chosen display.
TEST_F(ActionTour, TheDisplaysDeckFiltersAndPosesOnTheChosenDisplay)
{
    ASSERT_TRUE(open(QStringLiteral("morivane://page/screens")));
    ASSERT_TRUE(pick({QStringLiteral("monitorTile")}));
    ASSERT_TRUE(pick({QStringLiteral("filter.animated")}));
    const QSet<QString> loops{QStringLiteral("baie-vagues"), QStringLiteral("dunes"), QStringLiteral("chalet-feu"),
                              QStringLiteral("anime/maison-de-the-jardin-koi")};
    QSet<QString> deck;
    EXPECT_TRUE(waitUntil([&] {
        deck = shownNames(QStringLiteral("deck."));
        return !deck.isEmpty() && loops.contains(deck);
    }, 20s)) << QStringList(deck.values()).join(QLatin1String(", ")).toStdString();
    QString chosen;
    for (const QString &id : std::as_const(deck))
        if (id != settings().value(QStringLiteral("currentPiece")).toString())
            chosen = id;
    ASSERT_FALSE(chosen.isEmpty());
    ASSERT_TRUE(pick({QStringLiteral("deck.") + chosen}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("currentPiece")).toString() == chosen; }, 60s))
        << log().toStdString();
}

// The library: a video imported through the open dialog (its path typed
// in) becomes a tile; its menu poses it; "Ouvrir" hands the folder of the
// copies to the desktop; the video still's instant is kept; "Retirer de mes
// fonds…" and its confirmation take the tile away.
TEST_F(ActionTour, TheLibrarysButtonsDoWhatTheySay)
{
    const QString folder = QStringLiteral("/tmp/morivane-tour-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    // a video of the sample content, so that the rules show the still's instants too
    const QString path = folder + QStringLiteral("/feu.mp4");
    ASSERT_TRUE(QFile::copy(site.folder + QStringLiteral("/v2/files/chalet-feu/loop.mp4"), path));

    ASSERT_TRUE(open(QStringLiteral("morivane://page/mine")));
    ASSERT_TRUE(pick({QStringLiteral("chooseFiles")})) << describeShown().toStdString();
    // Qt's own dialog: Ctrl+L opens its path field, Return accepts the file typed there
    spin(1s);
    ASSERT_TRUE(pressKey(0x006c, 0xffe3));
    spin(500ms);
    ASSERT_TRUE(typeText(path));
    spin(300ms);
    ASSERT_TRUE(pressKey(0xff0d));
    ASSERT_TRUE(waitUntil([] { return shownItem(QStringLiteral("libraryTile")).has_value(); }, 30s)) << describeShown().toStdString();

    // its menu's "Mettre en fond d'écran"
    const QString before = settings().value(QStringLiteral("currentPiece")).toString();
    ASSERT_TRUE(pick({QStringLiteral("moreButton"), QStringLiteral("poseItem")}));
    EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("currentPiece")).toString() != before; }, 30s))
        << log().toStdString();

    const auto opened = opener.opened().size();
    ASSERT_TRUE(pick({QStringLiteral("openFolder")}));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = opener.opened();
        return now.size() > opened && now.last().endsWith(QLatin1String("/Morivane/mes-fonds"));
    }, 10s)) << opener.opened().join(QLatin1Char('\n')).toStdString();
    const QSet<QString> presets = shownNames(QStringLiteral("preset"));
    ASSERT_FALSE(presets.isEmpty()) << describeShown().toStdString();
    for (const QString &seconds : presets) {
        SCOPED_TRACE(seconds.toStdString());
        ASSERT_TRUE(pick({QStringLiteral("preset") + seconds}));
        EXPECT_TRUE(waitUntil([&] { return settings().value(QStringLiteral("thumbSecond")).toVariant().toString() == seconds; }, 10s))
            << settings().value(QStringLiteral("thumbSecond")).toVariant().toString().toStdString();
    }

    ASSERT_TRUE(pick({QStringLiteral("moreButton"), QStringLiteral("removeItem"), QStringLiteral("confirmRemove")}));
    EXPECT_TRUE(waitUntil([] { return !shownItem(QStringLiteral("libraryTile")).has_value(); }, 30s)) << describeShown().toStdString();
}

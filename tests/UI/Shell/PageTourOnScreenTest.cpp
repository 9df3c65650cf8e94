#include "Await.h"
#include "LoopbackHttpServer.h"
#include "PrivateBus.h"
#include "QmlWarnings.h"
#include "ShownItems.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "Version.h"
#include "RandrMonitors.h"
#include "SampleContent.h"
#include "XWindows.h"
#include "../../Morivane/ProgramRun.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The tour: one line per page, its name in "morivane://page/<name>" and the
// top menu item that is chosen there (its place from the left among the
// items that can be chosen: the six tabs, then the settings icon; -1 when
// none is, kAnyItem where the page covers the menu). A new page adds its line.
constexpr int kAnyItem = -2;
struct Stop
{
    const char *page;
    int chosenItem;
    // an action of `morivane --intent` run before the page is routed, and
    // the picture's name when it is not the page's
    const char *intent = nullptr;
    const char *picture = nullptr;
    // what a user then does on the page, with the pointer over it: keys
    // ("Right", "Ctrl+Return"), clicks ("click:<x>,<y>" from the window's top
    // left, negative from its right or bottom edge), separated by spaces; a line of
    // the program's log that this leads to; and what puts the page back after
    // the picture
    const char *input = nullptr;
    const char *awaited = nullptr;
    const char *undo = nullptr;
    // the window's size for this stop, its former size back afterwards
    QSize size = {};
};
const Stop kTour[] = {
    {"home", 0},
    {"browse", 1},
    {"ambiance", 2},
    {"mine", 3},
    {"schedule", 4},
    {"screens", 5},
    {"settings", 6},
    // the browse page without a search: "Scènes"
    {"favorites", 1},
    {"search", 1},
    // the browse page on the animated shelf
    {"animated", 1},
    // the scene page over the last page: a still, a series at one moment, a loop
    {"piece:lac-alpin", kAnyItem},
    // a series and its card following the real sky, then explored at one moment
    {"piece:clairiere", kAnyItem},
    {"piece:clairiere#soir", kAnyItem},
    // a scene with weather stills: the weather row of its card
    {"piece:ruelle-neon", kAnyItem},
    {"piece:baie-vagues", kAnyItem},
    // home with a posted scene: the next of the rotation's pool, the sample series
    {"home", 0, "next-wallpaper", "home-posted"},
    // stepped to the next scene of the shelf (once the search that the
    // search link opened is left), then the scene alone
    {"home", 0, nullptr, "home-focus", "Escape Right", nullptr, "Escape"},
    {"home", kAnyItem, nullptr, "home-contemplation", "Right Space", nullptr, "Escape Escape"},
    // the browse page on a category chosen in its menu ("Montagnes")
    {"browse", 1, nullptr, "browse-category", "click:1047,181 click:1071,274"},
    // the day of the posted series; its rotation every few hours, and back
    // to none; in the smallest window
    {"schedule", 4, nullptr, "schedule-posted"},
    {"schedule", 4, nullptr, "schedule-interval", "click:944,-95", nullptr, "click:691,-146"},
    {"schedule", 4, nullptr, "schedule-small", nullptr, nullptr, nullptr, QSize(1024, 640)},
    // a still posed from its page: the day has no stops
    {"piece:lac-alpin", kAnyItem, nullptr, "piece-lac-alpin-posed", "Ctrl+Return", "écran(s)"},
    {"schedule", 4, nullptr, "schedule-still"},
};

// Does what a stop's input or undo says over the window: keys with the
// pointer inside it (with no window manager the keys go to the window under
// the pointer), and clicks.
void act(const QRect &frame, const char *input)
{
    static const QHash<QString, xcb_keysym_t> keys = {
        {QStringLiteral("Right"), 0xff53}, {QStringLiteral("Left"), 0xff51},  {QStringLiteral("Space"), 0x20},
        {QStringLiteral("Escape"), 0xff1b}, {QStringLiteral("Return"), 0xff0d}, {QStringLiteral("Ctrl"), 0xffe3},
    };
    movePointer(frame.topLeft() + QPoint(frame.width() / 2, frame.height() / 3));
    spin(300ms);
    for (const QString &step : QString::fromLatin1(input).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QStringLiteral("click:"))) {
            const auto xy = step.mid(6).split(QLatin1Char(','));
            ASSERT_EQ(xy.size(), 2) << step.toStdString();
            const int x = xy[0].toInt(), y = xy[1].toInt();
            click(frame.topLeft() + QPoint(x < 0 ? frame.width() + x : x, y < 0 ? frame.height() + y : y));
            spin(500ms);
            continue;
        }
        const auto parts = step.split(QLatin1Char('+'));
        ASSERT_TRUE(keys.contains(parts.last())) << step.toStdString();
        const xcb_keysym_t modifier = parts.size() > 1 ? keys.value(parts.first()) : 0;
        ASSERT_TRUE(pressKey(keys.value(parts.last()), modifier)) << step.toStdString();
        spin(400ms);
    }
}

QString program()
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane/morivane");
}

class PageTour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        // two displays side by side, so that "Mes écrans" is offered
        ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
        ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
        const auto content = TestEnvironment::path(QStringLiteral("content"));
        const auto failure = writeSampleContent(content);
        ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
        server.serveFolder(content);
        ASSERT_TRUE(server.start());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        QDir().mkpath(output);
    }

    void configure(bool light)
    {
        const QJsonObject settings{
            {QStringLiteral("catalogBaseURL"), server.baseUrl().toString() + QStringLiteral("/v2")},
            {QStringLiteral("hasOnboarded"), true},
            {QStringLiteral("splash"), false},
            {QStringLiteral("appearance"), light ? QStringLiteral("light") : QStringLiteral("dark")},
            // the series is the only scene of its category
            {QStringLiteral("rotationPool"), QStringLiteral("category:forets")},
        };
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json"),
                  QJsonDocument(settings).toJson());
    }

    // The first start of the program, its output kept for `log`, until its
    // gallery window shows.
    void startFirst()
    {
        if (first)
            log();
        m_log.clear();
        first = std::make_unique<QProcess>();
        first->setProcessEnvironment(environment);
        first->setProcessChannelMode(QProcess::MergedChannels);
        // A program that has just ended may still have its window on a busy
        // X server, and its name on the bus: found, it would be taken for
        // this start's, and this start would hand its arguments to a program
        // that is gone.
        ASSERT_TRUE(waitUntil([&] { return gallery() == XCB_NONE; }, 30s)) << "an earlier gallery stays";
        QDBusConnection control = bus.connect(QStringLiteral("tour"));
        ASSERT_TRUE(waitUntil([&] { return !control.interface()->isServiceRegistered(QString::fromLatin1(Morivane::kAppId)).value(); }, 30s))
            << "an earlier program keeps its name";
        first->start(program(), {});
        ASSERT_TRUE(first->waitForStarted());
        // the window opens by itself shortly after start
        ASSERT_TRUE(waitUntil([&] {
            return log().contains(QStringLiteral("première image de la galerie")) && gallery() != XCB_NONE;
        }, 60s)) << log().toStdString();
    }

    QString log()
    {
        const QString read = QString::fromUtf8(first->readAll());
        m_log += read;
        m_everything += read;
        return m_log;
    }

    // every start's output is read for QML's faults
    void TearDown() override
    {
        if (first)
            log();
        const auto warnings = qmlWarnings(m_everything);
        EXPECT_TRUE(warnings.isEmpty()) << "QML warnings:\n" << warnings.join(QLatin1Char('\n')).toStdString();
    }

    // A later start of the program; its exit status. The wait lets the
    // test's event loop run: the content server answers from it, and an
    // intent that poses a scene waits for its files.
    // A busy machine (the whole suite beside it) can hold a start for many seconds.
    int later(const QStringList &arguments, std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
        if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeout)) {
            // and what became of the running program it should have handed over to
            const bool firstRuns = first && first->state() != QProcess::NotRunning;
            ADD_FAILURE() << "a later start did not end: " << arguments.join(QLatin1Char(' ')).toStdString() << "\n"
                          << process.readAll().toStdString() << "\nthe first program "
                          << (firstRuns ? std::string("runs")
                                        : "ended, " + std::string(first && first->exitStatus() == QProcess::CrashExit ? "crashed" : "exit code ")
                                              + std::to_string(first ? first->exitCode() : -1))
                          << ", its log:\n" << (first ? log().toStdString() : std::string());
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitCode();
    }

    // the gallery, not the desktop layer's window of the same name that spans the screens
    xcb_window_t gallery() const { return windows.find("Morivane", 1000, 2000); }

    // On the running program's ambiance page: a music drawer opened, a sound
    // family chosen and the save dialog of the draft open over them.
    void openStudioSaveDialog(bool light)
    {
        ASSERT_EQ(later({QStringLiteral("morivane://page/ambiance")}), 0);
        ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("page routée : ambiance")); })) << log().toStdString();

        // the studio: 268 high, 24 above the window's bottom, 28 in from its
        // left, as wide as the window less 56; the music column takes 41 %
        // of it, between 356 and 444
        const QRect frame = windows.geometry(gallery());
        const int width = frame.width() - 56;
        const int top = frame.height() - 292;
        const int music = std::clamp(int(std::lround(0.41 * width)), 356, 444);
        const int sounds = std::max(width - music - 18, 300);
        const QColor tint = accentColor(light);
        const int header = top + 13;

        // the studio is drawn once its sounds header shows the chosen family
        // ("Tous"), which a busy machine can hold back for seconds
        ASSERT_TRUE(waitUntil([&] { return !colourRuns(windows.grab(gallery()), header + 8, tint).isEmpty(); }, 30s))
            << "the studio is not drawn";
        spin(500ms);

        // the first family's card: chosen by a first click, its drawer opened
        // by a second; the point is between the drawer's first two rows
        const QPoint card = frame.topLeft() + QPoint(28 + (music - 16) / 6, top + 36 + 34);
        click(card);
        spin(1s);
        click(card);
        spin(800ms);

        // the last family pill, "Vie", at the end of the sounds header; under
        // the pills' words a chosen pill is the accent across
        const int vie = 28 + music + 18 + sounds - 14;
        QList<int> families;
        const auto vieChosen = [&] {
            families = colourRuns(windows.grab(gallery()), header + 8, tint);
            return !families.isEmpty() && families.last() > vie - 46;
        };
        click(frame.topLeft() + QPoint(vie, header));
        if (!waitUntil(vieChosen, 8s)) {
            // a click the busy program never saw: choosing is not a toggle
            click(frame.topLeft() + QPoint(vie, header));
            waitUntil(vieChosen, 8s);
        }
        ASSERT_FALSE(families.isEmpty());
        EXPECT_GT(families.last(), vie - 46) << "the last family is not chosen";

        // the draft plays: the console's accent runs are the play disc, the
        // draft's pill and "+ Enregistrer"
        const int row = frame.height() - 334 + 8;
        QList<int> runs;
        ASSERT_TRUE(waitUntil([&] { return (runs = colourRuns(windows.grab(gallery()), row, tint)).size() >= 3; }, 10s))
            << runs.size();
        click(frame.topLeft() + QPoint(runs[2], row));
        spin(1s);
    }

    // Every stop of the tour in the running program: routed by its link, its
    // picture saved as "<page>-<suffix>.png", `shown` told each picture's
    // name while the page is as pictured, and the top menu's chosen item
    // checked.
    void tour(bool light, const QString &suffix, const std::function<void(const QString &picture)> &shown = {})
    {
        QList<int> chosenAt(7, -1);
        int shownItem = -1;
        QList<int> shownRuns;
        for (const Stop &stop : kTour) {
            const QString page = QString::fromLatin1(stop.page);
            SCOPED_TRACE(stop.page);
            if (stop.intent) {
                ASSERT_EQ(later({QStringLiteral("--intent"), QString::fromLatin1(stop.intent)}, 90s), 0) << log().toStdString();
            }
            const auto routed = log().count(QStringLiteral("page routée : ") + page + QLatin1Char('\n'));
            ASSERT_EQ(later({QStringLiteral("morivane://page/") + page}), 0);
            ASSERT_TRUE(waitUntil([&] {
                return log().count(QStringLiteral("page routée : ") + page + QLatin1Char('\n')) == routed + 1;
            })) << log().toStdString();
            spin(700ms);
            const xcb_window_t window = gallery();
            ASSERT_NE(window, xcb_window_t(XCB_NONE));
            const QSize former = windows.geometry(window).size();
            if (stop.size.isValid()) {
                windows.resize(window, stop.size);
                ASSERT_TRUE(waitUntil([&] { return windows.geometry(window).size() == stop.size; }));
                spin(800ms);
            }
            if (stop.input) {
                const QString awaited = QString::fromUtf8(stop.awaited ? stop.awaited : "");
                const auto before = log().count(awaited);
                act(windows.geometry(window), stop.input);
                if (stop.awaited) {
                    ASSERT_TRUE(waitUntil([&] { return log().count(awaited) > before; }, 60s)) << log().toStdString();
                }
                spin(900ms);
            }
            // a page that takes long to build holds the menu's highlight back
            // on a busy machine: the picture is taken once it has settled, and
            // once the highlight has left the last page's item
            const bool moves = stop.chosenItem >= 0 && shownItem >= 0 && stop.chosenItem != shownItem;
            QImage image = windows.grab(window);
            for (int settle = 0, still = 0; settle < 120 && (still < 3 || image.isNull()); ++settle) {
                spin(250ms);
                QImage again = windows.grab(window);
                if (again.isNull()) {
                    // X gives no picture of a window caught as it is reconfigured: grab again
                    still = 0;
                    continue;
                }
                const auto runs = colourRuns(again, 17, accentColor(light));
                // (and has come to one item: while the page builds the menu may show none)
                const bool left = (!moves || runs != shownRuns) && (stop.chosenItem < 0 || runs.size() == 1);
                const bool settled = left || settle >= 100;
                still = settled && runs == colourRuns(image, 17, accentColor(light)) ? still + 1 : 0;
                image = std::move(again);
            }
            ASSERT_FALSE(image.isNull()) << log().toStdString();
            QString file = stop.picture ? QString::fromLatin1(stop.picture) : page;
            file.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('#'), QLatin1Char('-'));
            EXPECT_TRUE(image.save(output + QLatin1Char('/') + file + QLatin1Char('-') + suffix + QStringLiteral(".png")));
            if (shown)
                shown(file);
            if (stop.undo)
                act(windows.geometry(window), stop.undo);
            if (stop.size.isValid()) {
                windows.resize(window, former);
                ASSERT_TRUE(waitUntil([&] { return windows.geometry(window).size() == former; }));
            }

            // the chosen item wears the accent, and only it
            if (stop.chosenItem == kAnyItem)
                continue;
            const auto runs = colourRuns(image, 17, accentColor(light));
            shownItem = stop.chosenItem;
            shownRuns = runs;
            if (stop.chosenItem < 0) {
                EXPECT_TRUE(runs.isEmpty()) << runs.size();
                continue;
            }
            ASSERT_EQ(runs.size(), 1);
            if (chosenAt[stop.chosenItem] < 0)
                chosenAt[stop.chosenItem] = runs.first();
        }
        // left to right in the menu's order
        for (int i = 1; i < chosenAt.size(); ++i)
            EXPECT_GT(chosenAt[i], chosenAt[i - 1]) << i;
    }

    PrivateBus bus;
    RandrMonitors randr;
    LoopbackHttpServer server;
    XWindows windows;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> first;
    QString m_log;
    QString m_everything;
    const QString output = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
};

} // namespace

TEST_F(PageTour, EveryPageInBothSchemesRoutedByItsLink)
{
    for (const bool light : {true, false}) {
        const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
        SCOPED_TRACE(scheme.toStdString());
        configure(light);
        startFirst();
        ASSERT_FALSE(HasFatalFailure());

        tour(light, scheme);
        ASSERT_FALSE(HasFatalFailure());

        if (light) {
            // closed, the window comes back with a plain second start
            windows.askToClose(gallery());
            ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("fenêtre de la galerie fermée")); }))
                << log().toStdString();
            EXPECT_EQ(gallery(), xcb_window_t(XCB_NONE));
            EXPECT_EQ(first->state(), QProcess::Running);
            ASSERT_EQ(later({}), 0);
            EXPECT_TRUE(waitUntil([&] { return gallery() != XCB_NONE; })) << log().toStdString();
        }

        ::kill(pid_t(first->processId()), SIGTERM);
        ASSERT_TRUE(first->waitForFinished(15000));
        EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("au revoir")));
    }
}

// The French keys of the program's string tables whose English entry differs,
// as patterns a shown text must not match: a key's "%1" stands for any text,
// and a key that ends or begins with a space or a comma is a piece glued to
// another text.
QList<QRegularExpression> frenchKeys()
{
    QList<QRegularExpression> keys;
    const QString source = qEnvironmentVariable("MORIVANE_SOURCE_DIR");
    for (const QString &folder : {QStringLiteral("/Morivane/i18n"), QStringLiteral("/Morivane/UI/i18n")}) {
        const QDir tables(source + folder);
        for (const QString &name : tables.entryList({QStringLiteral("*_en.ts")})) {
            QFile file(tables.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            QXmlStreamReader xml(&file);
            QString key;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source"))
                    key = xml.readElementText();
                else if (xml.name() == QLatin1String("translation")
                         && xml.readElementText(QXmlStreamReader::IncludeChildElements) != key) {
                    QString pattern = QRegularExpression::escape(key.trimmed());
                    pattern.replace(QRegularExpression(QStringLiteral("%(\\d|n)")), QStringLiteral(".+"));
                    if (key.endsWith(QLatin1Char(' ')))
                        pattern += QStringLiteral(".*");
                    if (key.startsWith(QLatin1Char(' ')) || key.startsWith(QLatin1Char(',')))
                        pattern.prepend(QStringLiteral(".*"));
                    if (!key.trimmed().isEmpty())
                        keys.append(QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                                                       QRegularExpression::DotMatchesEverythingOption));
                }
            }
            EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
        }
    }
    return keys;
}

// The tour once more with an English interface: a picture of every page
// ("<page>-en.png"), and on each not one text on show that is still a French
// key of the tables (read from the running program: the texts of the
// gallery's items on show; the scene alone shows none).
TEST_F(PageTour, EveryPageInEnglishShowsNoFrenchKey)
{
    const auto keys = frenchKeys();
    ASSERT_GT(keys.size(), 500);
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    configure(true);
    startFirst();
    ASSERT_FALSE(HasFatalFailure());

    int walked = 0;
    tour(true, QStringLiteral("en"), [&](const QString &picture) {
        const auto windows = shownWindows(bus.connect(QStringLiteral("walk")));
        ASSERT_FALSE(windows.isEmpty()) << picture.toStdString() << ": the program tells nothing of its windows";
        QStringList shown;
        for (const ShownWindow &window : windows) {
            for (const ShownItem &item : window.items) {
                if (window.name == QLatin1String("gallery") && !item.text.trimmed().isEmpty())
                    shown.append(item.text.trimmed());
            }
        }
        for (const QString &text : std::as_const(shown)) {
            ++walked;
            for (const auto &key : keys)
                EXPECT_FALSE(key.match(text).hasMatch())
                    << picture.toStdString() << ": \"" << text.toStdString() << "\" is the French key " << key.pattern().toStdString();
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(walked, 200);

    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(15000));
    EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
}

// "Ta journée" on a first start with no catalogue within reach: nothing
// was ever posted and there is no scene to draw the page over, so it is the
// plain scrolling page, here in the smallest window. Its content (title,
// ruler, notice, two columns) is shorter than that window: with no scene
// there are no stops to lengthen it, so it never has to scroll.
TEST_F(PageTour, TheScheduleWithNoSceneAtAllIsThePlainScrollingPage)
{
    for (const bool light : {true, false}) {
        const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
        SCOPED_TRACE(scheme.toStdString());
        const QJsonObject settings{
            {QStringLiteral("catalogBaseURL"), QStringLiteral("http://127.0.0.1:9/v2")},
            {QStringLiteral("hasOnboarded"), true},
            {QStringLiteral("splash"), false},
            {QStringLiteral("appearance"), light ? QStringLiteral("light") : QStringLiteral("dark")},
        };
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json"),
                  QJsonDocument(settings).toJson());
        startFirst();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(later({QStringLiteral("morivane://page/schedule")}), 0);
        ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("page routée : schedule")); })) << log().toStdString();
        const xcb_window_t window = gallery();
        windows.resize(window, QSize(1024, 640));
        ASSERT_TRUE(waitUntil([&] { return windows.geometry(window).size() == QSize(1024, 640); }));
        spin(1500ms);

        // no scene behind the page: under its columns the card is one plain
        // colour across, and the page's own title stands out of it in ink
        // (a busy machine may take a while to draw the page at its new size)
        QImage image;
        const QRect below(40, 640 - 140, 1024 - 80, 60);
        QColor plain;
        int inked = 0;
        waitUntil([&] {
            image = windows.grab(window);
            if (image.size() != QSize(1024, 640))
                return false;
            plain = image.pixelColor(below.topLeft());
            inked = 0;
            for (int y = 90; y < 125; ++y) {
                for (int x = 28; x < 200; ++x)
                    inked += nearColor(image.pixelColor(x, y), plain, 60) ? 0 : 1;
            }
            return inked > 300;
        }, 20s);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(output + QStringLiteral("/schedule-scrolling-") + scheme + QStringLiteral(".png")));
        EXPECT_EQ(colourCount(image, below, plain), below.width() * below.height()) << "something behind the page";
        EXPECT_GT(inked, 300) << "no title on the page";

        ::kill(pid_t(first->processId()), SIGTERM);
        ASSERT_TRUE(first->waitForFinished(15000));
        EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
    }
}

// The ambiance page of the real program over the sample content: its play
// button starts the music, and a click on the console's progress bar moves
// the playing track there.
TEST_F(PageTour, TheAmbiancePagesProgressBarSeeksThePlayingTrack)
{
    configure(true);
    startFirst();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(later({QStringLiteral("morivane://page/ambiance")}), 0);
    ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral("page routée : ambiance")); })) << log().toStdString();

    // the console's row sits 334 px above the window's bottom: 12 px
    // lower, under its glyph, the play disc (34 px, in the accent) is the
    // row's only wide run of the accent
    const QRect frame = windows.geometry(gallery());
    const int row = frame.height() - 334;
    QList<int> runs;
    EXPECT_TRUE(waitUntil([&] { return (runs = colourRuns(windows.grab(gallery()), row + 12, accentColor(true))).size() == 1; }, 20s));
    windows.grab(gallery()).save(output + QStringLiteral("/ambiance-end-to-end.png"));
    ASSERT_EQ(runs.size(), 1) << "the play disc is not on the console's row";
    EXPECT_NEAR(runs.first(), 79, 2);

    const auto started = [&](int second) {
        static const QRegularExpression line(QStringLiteral("morceau : ([^ ]+) à (\\d+) s"));
        QList<int> seconds;
        for (auto it = line.globalMatch(log()); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(1) != QStringLiteral("-"))
                seconds.append(match.captured(2).toInt());
        }
        return seconds.contains(second);
    };
    click(frame.topLeft() + QPoint(runs.first(), row));
    ASSERT_TRUE(waitUntil([&] { return started(0); }, 20s)) << log().toStdString();

    // the bar's track runs from x 181 to 255 with the knob's 5 px at each
    // end: three quarters along is 7.5 s of the sample's 10 s tracks. The
    // bar seeks once the track is open, which takes a moment on a busy
    // machine: until then a click does nothing, so the test clicks again.
    EXPECT_TRUE(waitUntil(
        [&] {
            if (started(7))
                return true;
            click(frame.topLeft() + QPoint(181 + 5 + 48, row));
            spin(1s);
            return started(7);
        },
        20s))
        << log().toStdString();

    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(15000));
    EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
}

// The ambiance page's studio in both schemes, with a music drawer open, a
// sound family chosen and the save dialog over it.
TEST_F(PageTour, TheAmbianceStudioWithADrawerAFamilyAndTheSaveDialog)
{
    for (const bool light : {true, false}) {
        const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
        SCOPED_TRACE(scheme.toStdString());
        configure(light);
        startFirst();
        ASSERT_FALSE(HasFatalFailure());
        openStudioSaveDialog(light);
        ASSERT_FALSE(HasFatalFailure());
        const QImage image = windows.grab(gallery());
        EXPECT_TRUE(image.save(output + QStringLiteral("/ambiance-studio-") + scheme + QStringLiteral(".png")));

        ::kill(pid_t(first->processId()), SIGTERM);
        ASSERT_TRUE(first->waitForFinished(15000));
        EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
    }
}

// Told to end while the save dialog shows, at any moment after it opened,
// the program ends well each time and keeps the user's settings.
TEST_F(PageTour, TheProgramEndsWellWhenToldToWhileTheSaveDialogShows)
{
    const QString settingsFile = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        configure(false);
        startFirst();
        ASSERT_FALSE(HasFatalFailure());
        openStudioSaveDialog(false);
        ASSERT_FALSE(HasFatalFailure());
        spin(std::chrono::milliseconds(400 * round));

        ::kill(pid_t(first->processId()), SIGTERM);
        ASSERT_TRUE(first->waitForFinished(15000)) << log().toStdString();
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit) << log().toStdString();
        EXPECT_EQ(first->exitCode(), 0) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("au revoir")));
        const auto kept = QJsonDocument::fromJson(readFile(settingsFile)).object();
        EXPECT_EQ(kept.value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
        EXPECT_TRUE(kept.value(QStringLiteral("hasOnboarded")).toBool());
    }
}

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "../../Platform/RandrMonitors.h"
#include "../../Platform/SampleContent.h"
#include "../../Platform/XWindows.h"
#include "../../Morivane/ProgramRun.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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
    {"piece:clairiere#soir", kAnyItem},
    {"piece:baie-vagues", kAnyItem},
};

QString program()
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane/morivane");
}

// The runs of the accent colour along the row `y`, each as its middle x.
QList<int> accentRuns(const QImage &image, int y, QColor accent)
{
    QList<int> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const QColor c = x < image.width() ? image.pixelColor(x, y) : QColor();
        const bool near = x < image.width() && std::abs(c.red() - accent.red()) < 14
                          && std::abs(c.green() - accent.green()) < 14 && std::abs(c.blue() - accent.blue()) < 14;
        if (near && start < 0)
            start = x;
        if (!near && start >= 0) {
            if (x - start >= 12)
                runs.append((start + x) / 2);
            start = -1;
        }
    }
    return runs;
}

QColor accent(bool light)
{
    QFile file(qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/Morivane/UI/Design/colors.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto colors = QJsonDocument::fromJson(file.readAll()).object();
    return QColor(colors.value(QStringLiteral("accent")).toObject().value(light ? QStringLiteral("light") : QStringLiteral("dark")).toString());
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
        };
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json"),
                  QJsonDocument(settings).toJson());
    }

    // The first start of the program, its output kept for `log`, until its
    // gallery window shows.
    void startFirst()
    {
        m_log.clear();
        first = std::make_unique<QProcess>();
        first->setProcessEnvironment(environment);
        first->setProcessChannelMode(QProcess::MergedChannels);
        first->start(program(), {});
        ASSERT_TRUE(first->waitForStarted());
        // the window opens by itself shortly after start
        ASSERT_TRUE(waitUntil([&] { return gallery() != XCB_NONE; }, 60s)) << log().toStdString();
    }

    QString log()
    {
        m_log += QString::fromUtf8(first->readAll());
        return m_log;
    }

    // A later start of the program; its exit status.
    int later(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        if (!process.waitForFinished(20000))
            return -1;
        return process.exitCode();
    }

    xcb_window_t gallery() const { return windows.find("Morivane", 1000); }

    PrivateBus bus;
    RandrMonitors randr;
    LoopbackHttpServer server;
    XWindows windows;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> first;
    QString m_log;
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

        QList<int> chosenAt(7, -1);
        for (const Stop &stop : kTour) {
            const QString page = QString::fromLatin1(stop.page);
            SCOPED_TRACE(stop.page);
            const auto routed = log().count(QStringLiteral("page routée : ") + page + QLatin1Char('\n'));
            ASSERT_EQ(later({QStringLiteral("morivane://page/") + page}), 0);
            ASSERT_TRUE(waitUntil([&] {
                return log().count(QStringLiteral("page routée : ") + page + QLatin1Char('\n')) == routed + 1;
            })) << log().toStdString();
            spin(700ms);
            const xcb_window_t window = gallery();
            ASSERT_NE(window, xcb_window_t(XCB_NONE));
            // a page that takes long to build holds the menu's highlight back
            // on a busy machine: the picture is taken once it has settled
            QImage image = windows.grab(window);
            for (int settle = 0, still = 0; settle < 24 && still < 3 && !image.isNull(); ++settle) {
                spin(250ms);
                QImage again = windows.grab(window);
                still = accentRuns(again, 17, accent(light)) == accentRuns(image, 17, accent(light)) ? still + 1 : 0;
                image = std::move(again);
            }
            ASSERT_FALSE(image.isNull());
            QString file = page;
            file.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('#'), QLatin1Char('-'));
            EXPECT_TRUE(image.save(output + QLatin1Char('/') + file + QLatin1Char('-') + scheme + QStringLiteral(".png")));

            // the chosen item wears the accent, and only it
            if (stop.chosenItem == kAnyItem)
                continue;
            const auto runs = accentRuns(image, 17, accent(light));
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
    EXPECT_TRUE(waitUntil([&] { return (runs = accentRuns(windows.grab(gallery()), row + 12, accent(true))).size() == 1; }, 20s));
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

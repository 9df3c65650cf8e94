/*
 * Runs XfceDesktopPictures against a real xfconfd on a private bus and checks each result from two
 * sides: through the class itself, and through xfconf-query in a separate process. The fixture
 * starts the bus, then the daemon, then a client connection, and a test body begins once the
 * daemon owns its name. userSets puts settings in place the way another program would, and set and
 * current are then expected to agree with them. The last two tests leave the fixture out: one uses
 * a connection that leads nowhere, the other an in-process service that answers late.
 */
#include "Linux/XfceDesktopPictures.h"

#include "Await.h"
#include "DesktopPictureCalls.h"
#include "MainThreadWatch.h"
#include "SlowBusObject.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

using namespace Platform;

namespace {

// The real xfconfd on the test's own bus, keeping its files in the test's
// folder; read back with the real xfconf-query.
class XfceDesktopPicturesTest : public ::testing::Test
{
protected:
    // The order matters: the daemon needs the bus address in its environment, and the client must
    // see org.xfce.Xfconf registered before a test sends its first call. A fatal failure here
    // makes gtest skip the test body, so no test runs against a half-started daemon.
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isRunning());
        const auto xfconfd = serviceProgram(QStringLiteral("org.xfce.Xfconf"));
        ASSERT_FALSE(xfconfd.isEmpty());
        m_xfconfd.setProcessEnvironment(environment());
        // Runs in the child between fork and exec. The parent-death signal survives exec, so a
        // test process that crashes before TearDown takes its xfconfd with it.
        m_xfconfd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_xfconfd.start(xfconfd, {});
        m_client = m_bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(waitUntil([&] {
            return m_client.interface()->isServiceRegistered(QStringLiteral("org.xfce.Xfconf")).value();
        })) << "xfconfd did not come up";
        m_left.name = QStringLiteral("LEFT");
        // Two screens side by side: the right one starts at x = 1920, where the left one ends, so
        // they do not overlap.
        m_left.geometry = QRect(0, 0, 1920, 1080);
        m_right.name = QStringLiteral("RIGHT");
        m_right.geometry = QRect(1920, 0, 1920, 1080);
    }

    void TearDown() override
    {
        // SIGTERM lets the daemon end by itself; waiting up to five seconds keeps the QProcess
        // destructor from killing it while it still runs.
        m_xfconfd.terminate();
        m_xfconfd.waitForFinished(5000);
    }

    // The program the session bus would start for a service.
    static QString serviceProgram(const QString &service)
    {
        // Works when the service's file is installed at this path. No file, or a file without an
        // Exec line, gives an empty string, which SetUp turns into a failure.
        QFile file(QStringLiteral("/usr/share/dbus-1/services/%1.service").arg(service));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const auto &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Five is the length of "Exec=". The rest of the line is taken whole as the program to
            // start, so this expects an Exec line without arguments.
            if (line.startsWith(QLatin1String("Exec=")))
                return line.mid(5).trimmed();
        }
        return {};
    }
    QProcessEnvironment environment() const
    {
        // A copy of the test's own environment with one variable replaced. The daemon and every
        // xfconf-query get it, so they meet on the private bus and not on the session of whoever
        // runs the tests.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        return env;
    }

    // Asks in a new process, so the answer is what the daemon holds and not what the object under
    // test remembers. A property that does not exist makes the tool exit with an error and gives
    // nullopt, as does a time-out; a property that exists but is empty gives an empty string.
    std::optional<QString> query(const QString &channel, const QString &property)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), channel, QStringLiteral("-p"), property});
        if (!p.waitForFinished(15000) || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // -n creates the property when it is not there yet, which also requires the type. The ASSERT
    // leaves only this helper: the calling test records the failure and goes on.
    void userSets(const QString &channel, const QString &property, const QString &type, const QString &value)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), channel, QStringLiteral("-p"), property,
                                                 QStringLiteral("-n"), QStringLiteral("-t"), type, QStringLiteral("-s"), value});
        ASSERT_TRUE(p.waitForFinished(15000) && p.exitCode() == 0) << qPrintable(p.readAllStandardError());
    }
    static QString lastImage(const QString &monitor, int workspace)
    {
        // For "LEFT" and 2 this gives /backdrop/screen0/monitorLEFT/workspace2/last-image.
        return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/last-image").arg(monitor).arg(workspace);
    }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }

    // Declared first and so destroyed last: the daemon's process and the client connection are
    // gone before the bus they use.
    PrivateBus m_bus;
    QProcess m_xfconfd;
    // QDBusConnection has no default constructor; this one is unconnected until SetUp assigns the
    // real one.
    QDBusConnection m_client{QString()};
    DisplayInfo m_left;
    DisplayInfo m_right;
};

const QString kDesktop = QStringLiteral("xfce4-desktop");

} // namespace

TEST_F(XfceDesktopPicturesTest, SetsEveryWorkspaceOfThatMonitorOnly)
{
    // three workspaces in the window manager, settings so far for the first only
    userSets(QStringLiteral("xfwm4"), QStringLiteral("/general/workspace_count"), QStringLiteral("int"), QStringLiteral("3"));
    const auto theirs = TestPictures::save(TestPictures::solid(Qt::green), TestEnvironment::path(QStringLiteral("theirs.png")));
    userSets(kDesktop, lastImage(QStringLiteral("RIGHT"), 0), QStringLiteral("string"), theirs);

    XfceDesktopPictures pictures(m_client);
    EXPECT_EQ(current(pictures, m_right), url(theirs));
    // No property exists for LEFT yet, and that is answered as no picture, not as an empty URL.
    EXPECT_EQ(current(pictures, m_left), std::nullopt);

    // The space, the apostrophe and the accent show that the property receives the plain file
    // path: a percent-encoded URL would not equal it in the loop below.
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("matin d'été.jpg")));
    QString error;
    ASSERT_TRUE(set(pictures, url(still), m_left, &error)) << qPrintable(error);
    for (int workspace = 0; workspace < 3; ++workspace) {
        // Workspaces 1 and 2 had no property before, so set must create them and not just update
        // those it finds.
        EXPECT_EQ(query(kDesktop, lastImage(QStringLiteral("LEFT"), workspace)), still) << workspace;
        EXPECT_EQ(query(kDesktop, QStringLiteral("/backdrop/screen0/monitorLEFT/workspace%1/image-style").arg(workspace)),
                  QStringLiteral("5"))
            << workspace;
    }
    EXPECT_EQ(query(kDesktop, lastImage(QStringLiteral("RIGHT"), 0)), theirs);
    EXPECT_EQ(current(pictures, m_left), url(still));
    EXPECT_EQ(current(pictures, m_right), url(theirs));

    // a HEIC reaches the desktop decoded, and is answered as the HEIC
    const auto heic = TestPictures::heic(TestPictures::solid(Qt::blue), TestEnvironment::path(QStringLiteral("nuit.heic")));
    ASSERT_FALSE(heic.isEmpty());
    ASSERT_TRUE(set(pictures, url(heic), m_right, &error)) << qPrintable(error);
    // A missing property becomes an empty string, so the checks below fail with a message where
    // dereferencing nullopt would be undefined. Workspace 2 is read because it is the last one set
    // has to reach.
    const auto decoded = query(kDesktop, lastImage(QStringLiteral("RIGHT"), 2)).value_or(QString());
    EXPECT_TRUE(decoded.endsWith(QLatin1String(".jpg"))) << qPrintable(decoded);
    // JPEG is lossy, so the blue is compared with a tolerance.
    EXPECT_TRUE(TestPictures::near(QImage(decoded).pixelColor(5, 5), Qt::blue));
    // The property names the decoded .jpg, yet the caller gets back the file it chose, so the
    // class must be able to lead the one back to the other.
    EXPECT_EQ(current(pictures, m_right), url(heic));
    EXPECT_EQ(current(pictures, m_left), url(still));

    // the user changes the picture in the desktop's settings
    userSets(kDesktop, lastImage(QStringLiteral("RIGHT"), 0), QStringLiteral("string"), theirs);
    // Only workspace 0 was changed; 1 and 2 still hold the decoded HEIC. Outside single-workspace
    // mode the answer follows workspace 0.
    EXPECT_EQ(current(pictures, m_right), url(theirs));
    // in single-workspace mode the desktop shows the chosen workspace's picture
    userSets(kDesktop, QStringLiteral("/backdrop/single-workspace-mode"), QStringLiteral("bool"), QStringLiteral("true"));
    userSets(kDesktop, QStringLiteral("/backdrop/single-workspace-number"), QStringLiteral("int"), QStringLiteral("1"));
    // The chosen number is 1, and workspace 1 still holds the picture set before the user's
    // change, so the answer goes from theirs back to the HEIC.
    EXPECT_EQ(current(pictures, m_right), url(heic));
}

TEST_F(XfceDesktopPicturesTest, APictureThatCannotBeShownFailsAndLeavesTheDesktopAsItWas)
{
    const auto theirs = TestPictures::save(TestPictures::solid(Qt::green), TestEnvironment::path(QStringLiteral("theirs.png")));
    userSets(kDesktop, lastImage(QStringLiteral("LEFT"), 0), QStringLiteral("string"), theirs);
    XfceDesktopPictures pictures(m_client);
    // A missing file, a damaged JPEG and a damaged HEIC, which has to be decoded first. Each round
    // relies on the one before having written nothing, since the expected picture stays the same
    // throughout.
    for (const auto &file : {url(TestEnvironment::path(QStringLiteral("gone.png"))),
                             url(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.jpg")))),
                             url(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.heic"))))}) {
        QString error;
        EXPECT_FALSE(set(pictures, file, m_left, &error)) << qPrintable(file.toString());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(query(kDesktop, lastImage(QStringLiteral("LEFT"), 0)), theirs);
        EXPECT_EQ(current(pictures, m_left), url(theirs));
    }
}

TEST(XfceDesktopPictures, NoXfconfOnTheBusIsAFailureWithAReason)
{
    DisplayInfo display;
    display.name = QStringLiteral("DP-1");
    // A readable picture, so the failure below can come only from the bus.
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("a.png")));
    // A name under which no connection was opened gives a disconnected QDBusConnection, on which
    // calls fail.
    XfceDesktopPictures pictures(QDBusConnection(QStringLiteral("no such connection")));
    QString error;
    EXPECT_FALSE(set(pictures, QUrl::fromLocalFile(still), display, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(current(pictures, display), std::nullopt);
}

TEST(XfceDesktopPictures, ASlowXfconfNeverHoldsUpTheMainThread)
{
    using namespace std::chrono_literals;
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // xfconf answering each call after a second: its properties in memory
    QHash<QString, QVariant> properties;
    SlowBusObject xfconf(1s, [&](const QDBusMessage &call) {
        const auto arguments = call.arguments();
        // Channel and property joined: the property begins with a slash, so "xfce4-desktop" and
        // "/backdrop/…" need no separator. The check further down looks values up under the same
        // key.
        const auto key = arguments.value(0).toString() + arguments.value(1).toString();
        if (call.member() == QLatin1String("SetProperty")) {
            // The value travels inside a D-Bus variant. It is stored unwrapped and wrapped again
            // for GetProperty.
            properties.insert(key, arguments.value(2).value<QDBusVariant>().variant());
            return call.createReply();
        }
        if (call.member() == QLatin1String("GetProperty") && properties.contains(key))
            return call.createReply(QVariant::fromValue(QDBusVariant(properties.value(key))));
        if (call.member() == QLatin1String("GetAllProperties"))
            return call.createReply(QVariant::fromValue(QVariantMap()));
        // Reached by a GetProperty for a key that was never set, and by any call not handled
        // above.
        return call.createErrorReply(QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound"), key);
    });
    auto service = bus.connect(QStringLiteral("xfconf"));
    // The object goes up before the name, so whoever sees the name can already call it.
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/xfce/Xfconf"), &xfconf));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.xfce.Xfconf")));

    DisplayInfo display;
    display.name = QStringLiteral("DP-1");
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("lent.png")));
    XfceDesktopPictures pictures(bus.connect(QStringLiteral("client")));
    {
        MainThreadWatch watch;
        QString error;
        ASSERT_TRUE(set(pictures, QUrl::fromLocalFile(still), display, &error)) << qPrintable(error);
        // At one second per answer, 2.9 s means that set waited for about three answers in turn;
        // 100 ms are left for timer tolerance. The gap checked next shows that the event loop kept
        // turning meanwhile.
        EXPECT_GE(watch.watched(), 2900ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
        EXPECT_EQ(properties.value(QStringLiteral("xfce4-desktop/backdrop/screen0/monitorDP-1/workspace0/last-image")).toString(), still);
    }
    // a time-out shorter than the wait: refused with the time-out
    pictures.setTimeout(300ms);
    const auto other = TestPictures::save(TestPictures::solid(Qt::blue), TestEnvironment::path(QStringLiteral("autre.png")));
    MainThreadWatch watch;
    QString error;
    EXPECT_FALSE(set(pictures, QUrl::fromLocalFile(other), display, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("xfconf a refusé"))) << qPrintable(error);
    EXPECT_LT(watch.watched(), 2900ms);
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
    // Longer than the one-second delay, so an answer that was given up on still arrives while the
    // objects of this test exist.
    spin(1500ms); // the late answers arrive and change nothing
}

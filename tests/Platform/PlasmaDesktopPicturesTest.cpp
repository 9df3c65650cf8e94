#include "Linux/PlasmaDesktopPictures.h"

#include "DesktopPictureCalls.h"
#include "MainThreadWatch.h"
#include "PlasmaShellStandIn.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

namespace {

enum class Flavor { Parameters, Json };

class PlasmaDesktopPicturesTest : public ::testing::TestWithParam<Flavor>
{
protected:
    // The object is registered before the service name, so a client that sees the name already
    // finds something to call.
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isRunning());
        m_client = m_bus.connect(QStringLiteral("client"));
        m_shellBus = m_bus.connect(QStringLiteral("plasmashell"));
        // Plasma numbers the right-hand screen first
        m_record.screens = {QRect(1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
        // Both screens start with the same picture, so a later difference between them can only
        // come from a set.
        for (uint screen : {0u, 1u})
            m_record.wallpapers.insert(screen, {{QStringLiteral("wallpaperPlugin"), QStringLiteral("org.kde.image")},
                                                {QStringLiteral("Image"), kNext}});
        if (GetParam() == Flavor::Json)
            m_shell = std::make_unique<PlasmaShellJsonStandIn>(m_record);
        else
            m_shell = std::make_unique<PlasmaShellStandIn>(m_record);
        ASSERT_TRUE(m_shellBus.registerObject(QStringLiteral("/PlasmaShell"), m_shell.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_shellBus.registerService(QStringLiteral("org.kde.plasmashell")));

        // The shell's answer to the screen script holds numbers and rectangles but no names, so
        // geometry is the link between a display and a screen. It reads
        // [[0,1920,0,1920,1080],[1,0,0,1920,1080]], which makes this display screen 1.
        m_left.name = QStringLiteral("LEFT");
        m_left.geometry = QRect(0, 0, 1920, 1080);
        m_right.name = QStringLiteral("RIGHT");
        m_right.geometry = QRect(1920, 0, 1920, 1080);
    }
    // One test also calls this by hand to take Plasma off the bus. The framework then runs it
    // again, with nothing left to unregister.
    void TearDown() override
    {
        m_shellBus.unregisterService(QStringLiteral("org.kde.plasmashell"));
        m_shellBus.unregisterObject(QStringLiteral("/PlasmaShell"));
    }

    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }

    const QString kNext = QStringLiteral("file:///usr/share/wallpapers/Next/contents/images/1920x1080.png");
    PrivateBus m_bus;
    // Placeholders without a connection until SetUp assigns the real ones, since QDBusConnection
    // has no default constructor.
    QDBusConnection m_client{QString()};
    QDBusConnection m_shellBus{QString()};
    // The shell keeps a reference to this record, so it must stay declared before m_shell: members
    // are destroyed in reverse order.
    PlasmaShellRecord m_record;
    std::unique_ptr<PlasmaShellStandInBase> m_shell;
    DisplayInfo m_left;
    DisplayInfo m_right;
};

} // namespace

TEST_P(PlasmaDesktopPicturesTest, SetsTheImageOfPlasmasScreenForThatDisplayAndReadsItBack)
{
    PlasmaDesktopPictures pictures(m_client);
    EXPECT_EQ(current(pictures, m_left), QUrl(kNext));

    // The space and the apostrophe in the name have to survive the trip through the URL and the
    // shell's parameters.
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("aube d'hiver.png")));
    QString error;
    ASSERT_TRUE(set(pictures, url(still), m_left, &error)) << qPrintable(error);
    ASSERT_EQ(m_record.sets.size(), 1);
    EXPECT_EQ(m_record.sets.at(0).plugin, QStringLiteral("org.kde.image"));
    EXPECT_EQ(m_record.sets.at(0).screen, 1u) << "the left display is Plasma's screen 1";
    EXPECT_EQ(QUrl(m_record.sets.at(0).parameters.value(QStringLiteral("Image")).toString()), url(still));
    EXPECT_EQ(m_record.sets.at(0).parameters.value(QStringLiteral("FillMode")).toInt(), 2) << "scaled to fill, cropped";
    EXPECT_EQ(current(pictures, m_left), url(still));
    // Setting one screen must leave the other as it was.
    EXPECT_EQ(current(pictures, m_right), QUrl(kNext));

    // a HEIC reaches Plasma decoded and is answered as the HEIC
    const auto heic = TestPictures::heic(TestPictures::solid(Qt::blue), TestEnvironment::path(QStringLiteral("nuit.heic")));
    ASSERT_FALSE(heic.isEmpty());
    ASSERT_TRUE(set(pictures, url(heic), m_right, &error)) << qPrintable(error);
    ASSERT_EQ(m_record.sets.size(), 2);
    EXPECT_EQ(m_record.sets.at(1).screen, 0u);
    const auto decoded = QUrl(m_record.sets.at(1).parameters.value(QStringLiteral("Image")).toString()).toLocalFile();
    EXPECT_TRUE(decoded.endsWith(QLatin1String(".jpg"))) << qPrintable(decoded);
    // Compared within a tolerance because JPEG is lossy.
    EXPECT_TRUE(TestPictures::near(QImage(decoded).pixelColor(5, 5), Qt::blue));
    // The shell's own record names only the JPEG, so the link back to the HEIC has to come from
    // the client's side.
    EXPECT_EQ(current(pictures, m_right), url(heic));

    // another kind of wallpaper on that screen shows no picture file
    {
        QMutexLocker lock(&m_record.mutex);
        m_record.wallpapers[1] = {{QStringLiteral("wallpaperPlugin"), QStringLiteral("org.kde.color")}};
    }
    EXPECT_EQ(current(pictures, m_left), std::nullopt);
}

TEST_P(PlasmaDesktopPicturesTest, APictureThatCannotBeShownFailsAndPlasmaIsNotAsked)
{
    PlasmaDesktopPictures pictures(m_client);
    for (const auto &file : {url(TestEnvironment::path(QStringLiteral("gone.png"))),
                             url(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.jpg"))))}) {
        QString error;
        EXPECT_FALSE(set(pictures, file, m_left, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(m_record.sets.isEmpty());
    EXPECT_EQ(current(pictures, m_left), QUrl(kNext));

    // Plasma's own refusal is reported with its reason
    m_record.refusal = QStringLiteral("écran sans bureau");
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("a.png")));
    QString error;
    EXPECT_FALSE(set(pictures, url(still), m_left, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("écran sans bureau"))) << error.toStdString();
    EXPECT_EQ(current(pictures, m_left), QUrl(kNext));

    // and a session without Plasma
    TearDown();
    // Still holds the refusal's reason, which would otherwise satisfy the last check.
    error.clear();
    EXPECT_FALSE(set(pictures, url(still), m_left, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Two sets are timed, one that succeeds slowly and one that times out. The final spin keeps the
// test alive past the shell's 3000 ms delay: about 1000 ms of waiting plus 2500 ms of spinning, so
// the late answer arrives while the client still exists.
TEST_P(PlasmaDesktopPicturesTest, ASlowShellNeverHoldsUpTheMainThread)
{
    using namespace std::chrono_literals;
    // Plasma takes a second over each of the four calls of a set (introspection is Qt's own and quick)
    m_record.delay = 1000ms;
    PlasmaDesktopPictures pictures(m_client);
    const auto still = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("lent.png")));
    {
        MainThreadWatch watch;
        QString error;
        EXPECT_TRUE(set(pictures, url(still), m_left, &error)) << qPrintable(error);
        // Four calls of 1000 ms make about 4000 ms. The floor shows that the delay really applied,
        // without which the gap check below would prove nothing.
        EXPECT_GE(watch.watched(), 2900ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
        ASSERT_EQ(m_record.sets.size(), 1);
    }
    // each call bounded by a time-out shorter than the wait: refused with the time-out
    m_record.delay = 3000ms;
    pictures.setTimeout(1000ms);
    MainThreadWatch watch;
    QString error;
    EXPECT_FALSE(set(pictures, url(still), m_right, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Plasma ne répond pas"))) << qPrintable(error);
    EXPECT_GE(watch.watched(), 950ms);
    // Below the shell's 3000 ms delay, so the set ended by its time-out and not by an answer.
    EXPECT_LT(watch.watched(), 2500ms);
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
    // the late answers arrive and change nothing
    spin(2500ms);
}

// The lambda supplies the suffix of each test's name, so a failure shows which parameter form it
// concerns.
INSTANTIATE_TEST_SUITE_P(PlasmaVersions, PlasmaDesktopPicturesTest, ::testing::Values(Flavor::Parameters, Flavor::Json),
                         [](const auto &info) { return info.param == Flavor::Json ? "JsonParameters" : "MapParameters"; });

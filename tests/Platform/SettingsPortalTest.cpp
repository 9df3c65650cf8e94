#include "Platform/Linux/LinuxMotionPreference.h"
#include "Platform/Linux/PortalColorScheme.h"
#include "Platform/Linux/SettingsPortal.h"

#include "Await.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The desktop portal's settings as a test sets them; answers after `delayMs`,
// and can play a portal that only knows the older "Read".
class PortalStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit PortalStandIn(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        // The object is exported before the name is claimed, so whoever sees the name appear finds
        // the settings already there.
        m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Keyed "namespace/key", such as "org.freedesktop.appearance/color-scheme"; a key that is not
    // in here is answered with an error.
    QHash<QString, QVariant> values;
    bool readOneKnown = true;
    int delayMs = 0;

    // Stores before it emits, so a read made in response to the signal already gets the new value.
    void change(const QString &ns, const QString &key, const QVariant &value)
    {
        values.insert(ns + QLatin1Char('/') + key, value);
        Q_EMIT SettingChanged(ns, key, QDBusVariant(value));
    }

public Q_SLOTS:
    // The empty variant returned here and in Read never reaches the caller: sendErrorReply and
    // answer both mark the reply as delayed, and QtDBus then drops the slot's own return value.
    QDBusVariant ReadOne(const QString &ns, const QString &key)
    {
        if (!readOneKnown) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne"));
            return {};
        }
        answer(ns, key, false);
        return {};
    }
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        answer(ns, key, true);
        return {};
    }

Q_SIGNALS:
    void SettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void answer(const QString &ns, const QString &key, bool wrapTwice)
    {
        setDelayedReply(true);
        // The message belongs to the call in progress, so it is copied for the timer, which fires
        // after the slot has returned.
        const auto request = message();
        const auto name = ns + QLatin1Char('/') + key;
        // The value is captured when the call arrives: a change() made during the delay does not
        // alter a reply already under way. Even with a delay of 0 the reply leaves from the event
        // loop, not from within the slot.
        QTimer::singleShot(delayMs, this, [this, request, found = values.contains(name), value = values.value(name), wrapTwice] {
            if (!found) {
                m_bus.send(request.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("unknown")));
                return;
            }
            // ReadOne answers with one variant around the value, Read with a variant inside a
            // variant: 1u travels as v(1) or as v(v(1)), and the client must unwrap both to the
            // same number.
            const auto inner = QVariant::fromValue(QDBusVariant(value));
            m_bus.send(request.createReply(wrapTwice ? QVariant::fromValue(QDBusVariant(inner)) : inner));
        });
    }

    QDBusConnection m_bus;
};

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

class SettingsPortalTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()); }
    // The palette belongs to the application, not to the fixture: a dark one left behind would
    // colour the answers of the next test.
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }

    // Declared first because the two members below take their connections from it; it is also
    // destroyed last.
    PrivateBus bus;
    PortalStandIn portal{bus.connect(QStringLiteral("portal"))};
    SettingsPortal client{bus.connect(QStringLiteral("client"))};
};

} // namespace

TEST_F(SettingsPortalTest, ColorSchemeIsReadWithoutWaitingAndFollowsItsChanges)
{
    portal.values.insert(kAppearance + QStringLiteral("/") + kColorScheme, 1u);
    // Far above the 100 ms allowed below, so a constructor that waited for the reply could not
    // pass.
    portal.delayMs = 400;
    QElapsedTimer clock;
    clock.start();
    PortalColorScheme scheme(client);
    EXPECT_LT(clock.elapsed(), 100) << "construction does not wait for the portal";
    EXPECT_FALSE(scheme.isDark()) << "the light palette until the portal answers";
    QSignalSpy changed(&scheme, &DesktopColorScheme::isDarkChanged);
    ASSERT_TRUE(waitUntil([&] { return scheme.isDark(); }));
    EXPECT_EQ(changed.count(), 1);

    portal.change(kAppearance, kColorScheme, 2u);
    ASSERT_TRUE(waitUntil([&] { return !scheme.isDark(); }));
    // The value 1 would mean dark if the key were matched without its namespace.
    portal.change(QStringLiteral("org.gnome.desktop.interface"), kColorScheme, 1u);
    // That nothing happens cannot be waited for, so the loop runs long enough for a wrongly
    // followed signal to show.
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(scheme.isDark()) << "another namespace's key";

    // no preference: the palette decides, and its change is heard
    portal.change(kAppearance, kColorScheme, 0u);
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(scheme.isDark());
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(waitUntil([&] { return scheme.isDark(); }));
}

TEST_F(SettingsPortalTest, AnOlderPortalIsReadThroughRead)
{
    portal.readOneKnown = false;
    portal.values.insert(kAppearance + QStringLiteral("/") + kColorScheme, 1u);
    const auto value = await(client.read(kAppearance, kColorScheme));
    ASSERT_TRUE(value);
    // A value still wrapped in a variant would convert to 0 here.
    EXPECT_EQ(value->toUInt(), 1u);
    EXPECT_FALSE(await(client.read(kAppearance, QStringLiteral("absent"))));
}

TEST_F(SettingsPortalTest, WithoutAPortalThePaletteDecides)
{
    PrivateBus empty;
    SettingsPortal nobody(empty.connect(QStringLiteral("client")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(20, 20, 24));
    // Set before the scheme is built, so its very first answer must already be dark. The second
    // look, after 200 ms, shows that the failed portal read does not overturn it.
    QGuiApplication::setPalette(dark);
    PortalColorScheme scheme(nobody);
    EXPECT_TRUE(scheme.isDark());
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(scheme.isDark());
    EXPECT_FALSE(scheme.portalPrefersDark());
}

TEST_F(SettingsPortalTest, MotionFollowsGnomeAndKdeSettings)
{
    portal.values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    LinuxMotionPreference motion(client, TestEnvironment::path(QStringLiteral("no-kdeglobals")));
    // Animations are taken as wanted until the portal's answer is in.
    EXPECT_FALSE(motion.reduceMotion());
    ASSERT_TRUE(waitUntil([&] { return motion.reduceMotion(); }));

    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(waitUntil([&] { return !motion.reduceMotion(); }));
    // KDE publishes its factor as text
    portal.change(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return motion.reduceMotion(); }));
    // The same factor now comes as a number. Only 0 asks for no motion; 0.5 shortens animations
    // and does not count as reduced.
    portal.change(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), 0.5);
    ASSERT_TRUE(waitUntil([&] { return !motion.reduceMotion(); }));
}

TEST_F(SettingsPortalTest, KdeSettingsFileAnswersWithoutThePortal)
{
    const auto path = TestEnvironment::path(QStringLiteral("kdeglobals"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same key stands in two groups: a reader that ignored the group headers would stop at the
    // 1 under [General] instead of finding the 0 under [KDE].
    file.write("[General]\nAnimationDurationFactor=1\n\n[KDE]\nLookAndFeelPackage=org.kde.breeze\nAnimationDurationFactor=0\n");
    file.close();
    EXPECT_EQ(LinuxMotionPreference::readKdeAnimationFactor(path), 0.0);
    // A missing file must differ from a factor of 0, which would switch motion off.
    EXPECT_EQ(LinuxMotionPreference::readKdeAnimationFactor(TestEnvironment::path(QStringLiteral("absent"))), std::nullopt);

    PrivateBus empty;
    SettingsPortal nobody(empty.connect(QStringLiteral("client")));
    LinuxMotionPreference motion(nobody, path);
    // Checked without running the event loop, so the file has to be read during construction.
    EXPECT_TRUE(motion.reduceMotion());
}

#include "SettingsPortalTest.moc"

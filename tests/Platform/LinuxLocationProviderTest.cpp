#include "Platform/Linux/LinuxLocationProvider.h"

#include "Await.h"
#include "MainThreadWatch.h"
#include "ProcessSystemBus.h"
#include "TestEnvironment.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxLocationProvider;
using Platform::LocationAuthorization;
using namespace std::chrono_literals;

namespace {

// Set during static initialization, before main and so before a test first asks for the system
// bus. SetUp only checks the result.
const bool kBus = ProcessSystemBus::use();
const QString kGeoClue = QStringLiteral("org.freedesktop.GeoClue2");

// GeoClue stand-in on the process's system bus, for as long as the object lives.
class GeoClue
{
public:
    // The object can exist without a working service, so each test has to check isReady() first.
    // The delay is in seconds and is 0 unless given.
    explicit GeoClue(const QString &mode, double delaySeconds = 0)
    {
        auto *bus = ProcessSystemBus::bus();
        const auto file = qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/tests/Platform/mocks/geoclue2.py");
        m_ready = bus && bus->startMock(file, kGeoClue, {{QStringLiteral("mode"), mode}, {QStringLiteral("delay"), delaySeconds}});
    }
    // Frees the name, so a test that needs GeoClue to be absent finds it so. Two of these must not
    // overlap, because the first to go would stop the service by the name they share.
    ~GeoClue()
    {
        if (auto *bus = ProcessSystemBus::bus())
            bus->stopMock(kGeoClue);
    }
    bool isReady() const { return m_ready; }

    // "fix", "deny" or "silent", from now on.
    bool setMode(const QString &mode)
    {
        auto message = QDBusMessage::createMethodCall(kGeoClue, QStringLiteral("/org/freedesktop/GeoClue2/Manager"),
                                                      QStringLiteral("org.morivane.Test"), QStringLiteral("SetMode"));
        message << mode;
        // The call blocks until the answer is there, so the new mode holds for whatever the test
        // does next. An error reply gives false.
        return QDBusConnection::systemBus().call(message).type() == QDBusMessage::ReplyMessage;
    }

private:
    bool m_ready = false;
};

// A stand-in settings program that writes the arguments it was given.
QString fakeProgram(const QString &name, const QString &record)
{
    const auto bin = TestEnvironment::path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const auto path = bin + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // written whole, then named: the test waits for the name and reads it at once
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    // Closed before it is run: this writes out what is buffered, and Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return bin;
}

// Sets an environment variable for one scope and puts the old state back at its end. Nested ones
// undo themselves in reverse order, so the inner value gives way to the outer.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The permission as the bus tells it, shortly after the provider was made.
LocationAuthorization settled(LinuxLocationProvider &provider)
{
    // The result of the wait is left aside: if the permission never settles, NotDetermined is
    // returned and the caller's comparison fails.
    waitUntil([&] { return provider.authorization() != LocationAuthorization::NotDetermined; });
    return provider.authorization();
}

class LinuxLocationProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on the
        // bus.
        ASSERT_TRUE(kBus);
        ASSERT_TRUE(ProcessSystemBus::bus()) << "no private system bus";
    }
};

} // namespace

TEST_F(LinuxLocationProviderTest, WithoutGeoClueLocationIsRestrictedAndAFixFails)
{
    LinuxLocationProvider provider(1000ms);
    EXPECT_EQ(settled(provider), LocationAuthorization::Restricted);

    QSignalSpy located(&provider, &LinuxLocationProvider::located);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);
    provider.requestLocation();
    // The spy is read before the event loop turns again, so a failure emitted inside
    // requestLocation() would already be counted.
    EXPECT_EQ(failed.count(), 0) << "the answer must come after the call returns";
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // Leaves time for a second failure that one request must not cause.
    spin(100ms);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(located.count(), 0);
}

TEST_F(LinuxLocationProviderTest, OneFixAnswersEveryRequestMadeWhileItWasPending)
{
    GeoClue geoclue(QStringLiteral("fix"));
    ASSERT_TRUE(geoclue.isReady());
    LinuxLocationProvider provider(5000ms);
    EXPECT_EQ(settled(provider), LocationAuthorization::AuthorizedAlways);

    QSignalSpy located(&provider, &LinuxLocationProvider::located);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);
    provider.requestLocation();
    // The second request comes before the loop has turned, so the first is surely still pending.
    provider.requestLocation();
    ASSERT_TRUE(waitUntil([&] { return located.count() >= 1; }));
    // If the second request had an answer of its own, it would arrive in this time and make the
    // count 2.
    spin(300ms);
    ASSERT_EQ(located.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_DOUBLE_EQ(located.at(0).at(0).toDouble(), 48.85661);
    EXPECT_DOUBLE_EQ(located.at(0).at(1).toDouble(), 2.35222);

    // A later request is a new fix.
    provider.requestLocation();
    // The count goes from 1 to 2, so the provider is not left stuck in its pending state after the
    // first answer.
    ASSERT_TRUE(waitUntil([&] { return located.count() == 2; }));
}

TEST_F(LinuxLocationProviderTest, RefusedAccessIsDeniedAndASilentServiceTimesOut)
{
    GeoClue geoclue(QStringLiteral("deny"));
    ASSERT_TRUE(geoclue.isReady());
    LinuxLocationProvider provider(1000ms);
    // The refusal is not visible yet: until a request is made, the permission looks granted even
    // in this mode.
    ASSERT_EQ(settled(provider), LocationAuthorization::AuthorizedAlways);
    QSignalSpy changed(&provider, &LinuxLocationProvider::authorizationChanged);
    QSignalSpy located(&provider, &LinuxLocationProvider::located);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);

    provider.requestLocation();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // Read right after the failure arrives, so the permission must already be changed by then.
    EXPECT_EQ(provider.authorization(), LocationAuthorization::Denied);
    EXPECT_EQ(changed.count(), 1);

    // GeoClue takes the request and never answers: a failure within the
    // bound, and the permission is not blamed.
    ASSERT_TRUE(geoclue.setMode(QStringLiteral("silent")));
    // A new provider, because the first has already settled on Denied and could not show that
    // silence leaves the permission alone.
    LinuxLocationProvider patient(1000ms);
    ASSERT_EQ(settled(patient), LocationAuthorization::AuthorizedAlways);
    QSignalSpy patientFailed(&patient, &LinuxLocationProvider::failed);
    QElapsedTimer elapsed;
    elapsed.start();
    patient.requestLocation();
    ASSERT_TRUE(waitUntil([&] { return patientFailed.count() == 1; }, 8s));
    // The 1000 ms time-out is checked against 900, which leaves room for a timer that fires a
    // little early.
    EXPECT_GE(elapsed.elapsed(), 900);
    spin(200ms);
    EXPECT_EQ(patientFailed.count(), 1);
    EXPECT_EQ(patient.authorization(), LocationAuthorization::AuthorizedAlways);
    EXPECT_EQ(located.count(), 0);
}

TEST_F(LinuxLocationProviderTest, SettingsOpenWithAFixedCommandAndAccessIsCheckedOnReturn)
{
    const auto record = TestEnvironment::path(QStringLiteral("arguments.txt"));
    const auto bin = fakeProgram(QStringLiteral("gnome-control-center"), record);
    // The fake's folder comes first so that it wins over an installed program; the system folders
    // stay because the script calls mv.
    ScopedEnv path("PATH", (bin + QStringLiteral(":/usr/bin:/bin")).toUtf8());

    {
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
        // On a desktop without a known settings program the command is empty. The variable is read
        // at each call, as the different answer below shows.
        EXPECT_TRUE(LinuxLocationProvider::settingsCommand().isEmpty());
    }
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // The program is given by its full path, followed by the one fixed argument.
    EXPECT_EQ(LinuxLocationProvider::settingsCommand(),
              (QStringList{bin + QStringLiteral("/gnome-control-center"), QStringLiteral("location")}));

    GeoClue geoclue(QStringLiteral("deny"));
    ASSERT_TRUE(geoclue.isReady());
    LinuxLocationProvider provider(2000ms);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);
    QSignalSpy located(&provider, &LinuxLocationProvider::located);
    provider.requestLocation();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // Starts from a refusal, so that the later change to AuthorizedAlways can be seen.
    ASSERT_EQ(provider.authorization(), LocationAuthorization::Denied);

    ASSERT_TRUE(provider.openSettings());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A single line shows that the program got "location" and no further argument.
    EXPECT_EQ(written.readAll(), QByteArray("location\n"));

    // The user allows it and comes back: the permission follows, without
    // a coordinate being handed to anyone.
    ASSERT_TRUE(geoclue.setMode(QStringLiteral("fix")));
    QSignalSpy changed(&provider, &LinuxLocationProvider::authorizationChanged);
    // Emitted by hand in place of the user returning to the window, which a test cannot bring
    // about reliably.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(provider.authorization(), LocationAuthorization::AuthorizedAlways);
    // The provider asks GeoClue again to learn the permission; this gives a position time to slip
    // out, which it must not.
    spin(200ms);
    EXPECT_EQ(located.count(), 0);
}

TEST_F(LinuxLocationProviderTest, ALocationAnnouncedLaterComesOnlyFromGeoClueItself)
{
    {
        // In this mode the position reaches the provider by an announcement after the request.
        GeoClue geoclue(QStringLiteral("signal"));
        ASSERT_TRUE(geoclue.isReady());
        LinuxLocationProvider provider(5000ms);
        QSignalSpy located(&provider, &LinuxLocationProvider::located);
        provider.requestLocation();
        ASSERT_TRUE(waitUntil([&] { return located.count() == 1; }));
        EXPECT_DOUBLE_EQ(located.at(0).at(0).toDouble(), 48.85661);
    }

    // Another program on the bus announces a location for our client: not believed.
    GeoClue geoclue(QStringLiteral("silent"));
    ASSERT_TRUE(geoclue.isReady());
    LinuxLocationProvider provider(1500ms);
    QSignalSpy located(&provider, &LinuxLocationProvider::located);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);
    provider.requestLocation();
    // Gives the request time to get as far as waiting for an announcement, well within the 1500 ms
    // before it gives up.
    spin(500ms);
    // A connection of its own has another unique name, which is what sets this sender apart from
    // GeoClue.
    auto impostor = QDBusConnection::connectToBus(ProcessSystemBus::bus()->address(), QStringLiteral("impostor"));
    auto announce = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/GeoClue2/Client/1"),
                                               QStringLiteral("org.freedesktop.GeoClue2.Client"), QStringLiteral("LocationUpdated"));
    // The signal carries the old and the new location; "/" stands for no earlier one. In form it
    // is a proper announcement, so only its sender can give it away.
    announce << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
             << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/GeoClue2/Location/1")));
    ASSERT_TRUE(impostor.send(announce));
    // The request still ends in the time-out, so the false signal neither answers it nor cancels
    // it.
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(located.count(), 0);
    // Qt keeps named connections until they are removed, so the name is given up here.
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

TEST_F(LinuxLocationProviderTest, ASlowGeoClueNeverHoldsUpTheMainThread)
{
    // GeoClue answers after 3 s: the fix still comes, and the main thread turned all along
    {
        GeoClue geoclue(QStringLiteral("fix"), 3.0);
        ASSERT_TRUE(geoclue.isReady());
        LinuxLocationProvider provider(8000ms);
        QSignalSpy located(&provider, &LinuxLocationProvider::located);
        // Started just before the request, so the gaps it measures belong to the wait and not to
        // the setup.
        MainThreadWatch watch;
        provider.requestLocation();
        ASSERT_TRUE(waitUntil([&] { return located.count() == 1; }));
        // Close to the full 3 s, which proves that the delay took effect and the gap check covered
        // a slow answer.
        EXPECT_GE(watch.watched(), 2900ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
        EXPECT_DOUBLE_EQ(located.at(0).at(1).toDouble(), 2.35222);
    }
    // a time-out shorter than the wait: a failure at the time-out
    GeoClue geoclue(QStringLiteral("fix"), 3.0);
    ASSERT_TRUE(geoclue.isReady());
    LinuxLocationProvider provider(1000ms);
    QSignalSpy failed(&provider, &LinuxLocationProvider::failed);
    MainThreadWatch watch;
    provider.requestLocation();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // a coarse timer may fire up to 5 % early
    EXPECT_GE(watch.watched(), 900ms);
    // Below the 3 s delay, so the failure must come from the provider's own 1000 ms limit and not
    // from the late answer.
    EXPECT_LT(watch.watched(), 2500ms);
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
}

/*
 * Checks that LinuxSleepMonitor holds a delay lock with logind while the machine is awake, lets go
 * of it a grace period after the sleep signal, and takes a new one on waking. A mock logind on a
 * private bus sends the signals and lists the locks, while a manual clock decides when the grace
 * period ends. The test is one sequence in which the signal counts carry over from step to step.
 */
#include "Platform/Linux/LinuxSleepMonitor.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxSleepMonitor;
using Platform::Testing::ManualClock;
using namespace std::chrono_literals;

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// Has the mock send PrepareForSleep itself, so the signal comes from the owner of logind's name:
// true before sleep, false after waking. The mock takes the signature and a list of variants,
// hence the double wrapping of the one bool.
bool emitFromLogind(QDBusConnection bus, bool sleeping)
{
    auto message = QDBusMessage::createMethodCall(kLogind, kPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                  QStringLiteral("EmitSignal"));
    message << kManager << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
            << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(sleeping))});
    return bus.call(message).type() == QDBusMessage::ReplyMessage;
}

// The locks logind holds, as "what who mode".
QStringList inhibitors(QDBusConnection bus)
{
    const auto reply = bus.call(QDBusMessage::createMethodCall(kLogind, kPath, kManager, QStringLiteral("ListInhibitors")));
    QStringList locks;
    // A failed call gives a marker entry, since an empty list would look like "no locks" and
    // satisfy the wait for the lock's release.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("no answer")};
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        argument.beginStructure();
        // Each entry is four strings and two unsigned numbers. They have to be read in this order
        // and in full, although why, uid and pid are not used.
        argument >> what >> who >> why >> mode >> uid >> pid;
        argument.endStructure();
        locks.append(what + QLatin1Char(' ') + who + QLatin1Char(' ') + mode);
    }
    argument.endArray();
    return locks;
}
} // namespace

TEST(LinuxSleepMonitorTest, FollowsLogindAndNobodyElse)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startMock(QStringLiteral("logind"), kLogind));

    ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(23, 0), Qt::UTC));
    LinuxSleepMonitor monitor(clock, bus.connect(QStringLiteral("monitor")));
    ASSERT_TRUE(monitor.isWatching());
    QSignalSpy sleeping(&monitor, &LinuxSleepMonitor::aboutToSleep);
    QSignalSpy woke(&monitor, &LinuxSleepMonitor::woke);

    auto control = bus.connect(QStringLiteral("control"));
    const QStringList ours = {QStringLiteral("sleep Morivane delay")};
    ASSERT_TRUE(waitUntil([&] { return monitor.holdsSleep(); }));
    EXPECT_EQ(inhibitors(control), ours);

    // logind waits for us until a moment after we were told.
    ASSERT_TRUE(emitFromLogind(control, true));
    ASSERT_TRUE(waitUntil([&] { return sleeping.count() == 1; }));
    // Real time passes here but the manual clock stands still, so the grace period cannot end and
    // the lock must still be listed.
    spin(100ms);
    EXPECT_EQ(inhibitors(control), ours);
    clock.advance(LinuxSleepMonitor::kGrace);
    // The monitor lets go while the clock advances, so this needs no waiting. The mock notices the
    // release a little later, which is why its list is polled.
    EXPECT_FALSE(monitor.holdsSleep());
    ASSERT_TRUE(waitUntil([&] { return inhibitors(control).isEmpty(); }));

    // Awake again: one lock again, not two.
    ASSERT_TRUE(emitFromLogind(control, false));
    ASSERT_TRUE(waitUntil([&] { return woke.count() == 1 && monitor.holdsSleep(); }));
    EXPECT_EQ(inhibitors(control), ours);

    // Another program sending the same signal is not logind.
    auto forger = bus.connect(QStringLiteral("forger"));
    auto forged = QDBusMessage::createSignal(kPath, kManager, QStringLiteral("PrepareForSleep"));
    // The false would announce waking, so accepting it would raise the woke count from 1 to 2.
    forged << false;
    ASSERT_TRUE(forger.send(forged));
    // A signal that is ignored leaves nothing to wait for, so the test gives it 300 ms to arrive
    // before checking that the counts stayed.
    spin(300ms);
    EXPECT_EQ(woke.count(), 1);
    EXPECT_EQ(sleeping.count(), 1);
}

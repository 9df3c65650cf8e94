/*
 * Checks that intent requests travel over D-Bus to a handler and that its answers come back whole.
 * A server and a client transport sit on separate connections of a private bus; the handler
 * records each request and answers with text, a list of choices or an error. One answer is held
 * back by a manual clock to show that other calls get through meanwhile. The recorded requests
 * also prove what was turned away before reaching the handler.
 */
#include "Platform/Linux/DBusIntentTransport.h"
#include "Platform/ClockSleep.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "PrivateBus.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using Platform::DBusIntentTransport;
using Reply = Platform::IntentTransport::Reply;
using namespace std::chrono_literals;

namespace {
const QString kName = QStringLiteral("com.example.Intents");
} // namespace

TEST(DBusIntentTransport, RequestsReachTheHandlerWithTheirValueAndItsLaterAnswersComeBack)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC)};
    auto serverBus = bus.connect(QStringLiteral("server"));
    // The test registers the name itself on the server's connection; the client finds the server
    // by that name alone.
    ASSERT_TRUE(serverBus.registerService(kName));
    DBusIntentTransport server(kName, serverBus);
    QList<std::pair<QString, QString>> requests;
    // The parameters are taken by value so that they live in the coroutine's frame: `method` is
    // read again after the co_await, when the caller's strings may be gone.
    ASSERT_TRUE(server.serve([&](QString method, QString argument) -> QCoro::Task<Reply> {
        requests.append({method, argument});
        if (method == QLatin1String("SavedAmbiances"))
            co_return Reply{{}, {}, {{QStringLiteral("id-1"), QStringLiteral("Pluie")}, {QStringLiteral("id-2"), QStringLiteral("Forêt")}}};
        if (method == QLatin1String("PlaySavedAmbiance"))
            co_return Reply::failure(QStringLiteral("UnknownAmbiance"), QStringLiteral("Cette ambiance n'existe plus."));
        if (method == QLatin1String("RandomWallpaper"))
            co_await Platform::sleepFor(clock, 1s); // a scene that downloads first
        co_return Reply::success(method + QStringLiteral(" fait"));
    }));
    EXPECT_FALSE(server.serve({})) << "offered once";

    DBusIntentTransport client(kName, bus.connect(QStringLiteral("client")));
    auto timer = await(client.call(QStringLiteral("SleepTimer"), QStringLiteral("m25")));
    EXPECT_TRUE(timer.ok());
    EXPECT_EQ(timer.text, QStringLiteral("SleepTimer fait"));

    // the answer may come long after the request, and the bus keeps serving meanwhile
    auto random = client.call(QStringLiteral("RandomWallpaper"), std::nullopt);
    // Waits until the handler has received the request, the second after SleepTimer. Were the
    // clock moved before the handler began its sleep, that second would be lost and the answer
    // would never come.
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    EXPECT_EQ(await(client.call(QStringLiteral("NextTrack"), std::nullopt)).text, QStringLiteral("NextTrack fait"));
    EXPECT_FALSE(random.isReady());
    clock.advance(1s);
    EXPECT_EQ(await(std::move(random)).text, QStringLiteral("RandomWallpaper fait"));

    // A failure brings back both parts: a fixed error name for the program and a sentence for the
    // user.
    const auto unknown = await(client.call(QStringLiteral("PlaySavedAmbiance"), QStringLiteral("id-3")));
    EXPECT_EQ(unknown.error, QStringLiteral("UnknownAmbiance"));
    EXPECT_EQ(unknown.text, QStringLiteral("Cette ambiance n'existe plus."));

    const auto saved = await(client.call(QStringLiteral("SavedAmbiances"), std::nullopt));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.choices, (QList<std::pair<QString, QString>>{{"id-1", "Pluie"}, {"id-2", "Forêt"}}));

    // only the offered methods, with their own types, reach the handler
    const auto before = requests.size();
    EXPECT_EQ(await(client.call(QStringLiteral("RemoveEverything"), std::nullopt)).error, QStringLiteral("Refused"));
    EXPECT_EQ(await(client.call(QStringLiteral("NextTrack"), QStringLiteral("extra"))).error, QStringLiteral("Refused"));
    EXPECT_EQ(requests.size(), before);
    EXPECT_EQ(requests[0], std::pair(QStringLiteral("SleepTimer"), QStringLiteral("m25")));
    // Index 3, because RandomWallpaper and NextTrack came in between at 1 and 2.
    EXPECT_EQ(requests[3], std::pair(QStringLiteral("PlaySavedAmbiance"), QStringLiteral("id-3")));
}

TEST(DBusIntentTransport, ACallWithNoRunningInstanceSaysSo)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    DBusIntentTransport client(kName, bus.connect(QStringLiteral("client")));
    // No one owns the name on this bus, so the call has to end in an error reply with a text to
    // show, distinct from a server's Refused.
    const auto reply = await(client.call(QStringLiteral("NextTrack"), std::nullopt));
    EXPECT_EQ(reply.error, QStringLiteral("Unreachable"));
    EXPECT_FALSE(reply.text.isEmpty());
}

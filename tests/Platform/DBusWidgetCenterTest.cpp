/*
 * Checks, over a private bus, that reloads go out as signals and that a widget is found, present
 * or by kind, through the names owned on the bus. Each test starts its own PrivateBus and opens
 * one connection per role, so the center and the widget meet as separate peers. Answers come in
 * while the event loop turns: waitUntil waits for a wanted state, and spin gives an unwanted one
 * time to show.
 */
#include "Platform/Linux/DBusWidgetCenter.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Stands for the widget: counts the reload signals it hears.
class ReloadListener : public QObject
{
    Q_OBJECT
public:
    int heard = 0;

public Q_SLOTS:
    void reload() { ++heard; }
};

} // namespace

TEST(DBusWidgetCenter, EachReloadIsOneSignalTheWidgetHears)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Platform::DBusWidgetCenter center(QStringLiteral("com.example.Morivane"), bus.connect(QStringLiteral("app")));
    EXPECT_EQ(center.path(), QStringLiteral("/com/example/Morivane/Widget"));
    ReloadListener widget;
    auto widgetBus = bus.connect(QStringLiteral("widget"));
    // The empty service name matches any sender. The subscription must stand before the first
    // reload, since D-Bus does not replay signals.
    ASSERT_TRUE(widgetBus.connect(QString(), center.path(), center.interface(), Platform::DBusWidgetCenter::signalName(),
                                  &widget, SLOT(reload())));
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_TRUE(waitUntil([&] { return widget.heard == 2; }));
    // waitUntil stops as soon as the count is 2; turning the loop again lets a surplus signal
    // arrive and fail the next check.
    spin();
    EXPECT_EQ(widget.heard, 2);
}

TEST(DBusWidgetCenter, AWidgetIsPresentWhileOneOfItsNamesIsOwned)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto small = bus.connect(QStringLiteral("small"));
    ASSERT_TRUE(small.registerService(QStringLiteral("com.example.Morivane.Widget.Small")));
    Platform::DBusWidgetCenter center(QStringLiteral("com.example.Morivane"), bus.connect(QStringLiteral("app")));
    // known without waiting on the bus: absent until the bus has answered
    EXPECT_FALSE(center.isWidgetPresent());
    QSignalSpy changes(&center, &Platform::WidgetCenter::widgetPresenceChanged);
    ASSERT_TRUE(waitUntil([&] { return center.isWidgetPresent(); }));

    auto large = bus.connect(QStringLiteral("large"));
    // Large is taken before Small is given up, so one name is owned at each moment and presence
    // must not flicker.
    ASSERT_TRUE(large.registerService(QStringLiteral("com.example.Morivane.Widget.Large")));
    ASSERT_TRUE(small.unregisterService(QStringLiteral("com.example.Morivane.Widget.Small")));
    spin(200ms);
    EXPECT_TRUE(center.isWidgetPresent());
    ASSERT_TRUE(large.unregisterService(QStringLiteral("com.example.Morivane.Widget.Large")));
    ASSERT_TRUE(waitUntil([&] { return !center.isWidgetPresent(); }));
    // another application's widget does not count
    ASSERT_TRUE(large.registerService(QStringLiteral("com.example.Other.Widget.Large")));
    spin(200ms);
    EXPECT_FALSE(center.isWidgetPresent());
    // One change to present through Small, one to absent after Large; neither the handover nor the
    // other application's name adds any.
    EXPECT_EQ(changes.size(), 2);
}

TEST(DBusWidgetCenter, TheKindsOnTheDesktopAreTheNamesUnderTheWidgetPrefix)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto widget = bus.connect(QStringLiteral("widget"));
    ASSERT_TRUE(widget.registerService(QStringLiteral("com.example.Morivane.Widget.MorivaneNow")));
    ASSERT_TRUE(widget.registerService(QStringLiteral("com.example.Other.Widget.Large")));
    Platform::DBusWidgetCenter center(QStringLiteral("com.example.Morivane"), bus.connect(QStringLiteral("app")));
    // The outer optional tells whether the callback has run, the inner one is the answer it was
    // given.
    std::optional<std::optional<QStringList>> answer;
    center.currentKinds([&](std::optional<QStringList> kinds) { answer = kinds; });
    EXPECT_FALSE(answer); // never in the call
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, QStringList{QStringLiteral("MorivaneNow")});

    // no bus: none, later
    Platform::DBusWidgetCenter offline(QStringLiteral("com.example.Morivane"), QDBusConnection(QStringLiteral("nulle")));
    // Without the reset the wait below would end at once on the first center's answer.
    answer.reset();
    offline.currentKinds([&](std::optional<QStringList> kinds) { answer = kinds; });
    EXPECT_FALSE(answer);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

#include "DBusWidgetCenterTest.moc"

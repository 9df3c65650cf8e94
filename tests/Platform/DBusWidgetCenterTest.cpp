#include "Platform/Linux/DBusWidgetCenter.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QObject>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(widgetBus.connect(QString(), center.path(), center.interface(), Platform::DBusWidgetCenter::signalName(),
                                  &widget, SLOT(reload())));
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_TRUE(waitUntil([&] { return widget.heard == 2; }));
    spin();
    EXPECT_EQ(widget.heard, 2);
}

#include "DBusWidgetCenterTest.moc"

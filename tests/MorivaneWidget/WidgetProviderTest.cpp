/*
 * Checks what goes into a widget timeline entry and when a provider builds a new one. The first
 * two tests put files into the shared container through the small helpers and read them back with
 * the provider's static calls, one damaged or odd file at a time. The last test drives a live
 * provider over a private bus and a manual clock, so that both causes of a rebuild can be stepped
 * exactly. The first and last tests count on finding no saved snapshot when they start.
 */
#include "WidgetProvider.h"

#include "Shared/SharedPaths.h"
#include "Shared/WidgetFace.h"

#include "Linux/DBusWidgetCenter.h"
#include "Testing/ManualClock.h"

#include "Await.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace std::chrono_literals;

namespace {

const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(21, 0), Qt::UTC);

QString inContainer(const QString &name)
{
    return SharedPaths::container() + QLatin1Char('/') + name;
}

// A failed ASSERT leaves only this helper, not the test that called it, which then runs on with
// the file missing.
void write(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(SharedPaths::container());
    QFile file(inContainer(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when `file` is closed at the end of the scope, so a caller can read
    // them back at once.
    file.write(bytes);
}

void writeThumb(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QDir().mkpath(SharedPaths::container());
    ASSERT_TRUE(image.save(inContainer(QStringLiteral("widget-thumb.jpg")), "JPEG"));
}

WidgetSnapshot titled(const QString &title)
{
    WidgetSnapshot s;
    s.pieceTitle = title;
    return s;
}

} // namespace

TEST(WidgetProvider, EveryUnreadableSnapshotIsTheEmptyStateWhileTheThumbnailAndTheFaceAreStillRead)
{
    const SharedDate now = SharedDate::fromDateTime(start);
    // no container at all
    auto entry = WidgetProvider::current(now);
    EXPECT_EQ(entry.snapshot, std::nullopt);
    EXPECT_TRUE(entry.thumb.isNull());
    EXPECT_EQ(entry.face, QStringLiteral("play"));
    EXPECT_EQ(entry.date, now);

    writeThumb({640, 360});
    WidgetFace::save(QStringLiteral("sounds"));
    const auto fresh = SharedDate::fromSystemTime(std::chrono::system_clock::now());
    for (const QByteArray &bytes : {QByteArray(), QByteArray("{not json"), QByteArray("{\"pieceTitle\": 3}"), QByteArray("[]")}) {
        SCOPED_TRACE(bytes.constData());
        // The empty array stands for a missing file, not for one of zero bytes. The other three
        // are broken JSON, a title of the wrong type, and an array where an object is expected.
        if (bytes.isEmpty())
            QFile::remove(inContainer(QStringLiteral("widget.json")));
        else
            write(QStringLiteral("widget.json"), bytes);
        entry = WidgetProvider::current(fresh);
        EXPECT_EQ(entry.snapshot, std::nullopt);
        EXPECT_EQ(entry.thumb.size(), QSize(640, 360));
        EXPECT_EQ(entry.face, QStringLiteral("sounds"));
    }
    // Saving over the last bad file shows that the empty states above came from the content and
    // not from the place it was read from.
    ASSERT_EQ(titled(QStringLiteral("Gion")).save(), std::nullopt);
    EXPECT_EQ(WidgetProvider::current(fresh).snapshot, titled(QStringLiteral("Gion")));
}

TEST(WidgetProvider, TheThumbnailIsReadBoundedAndOnlyFromARegularFile)
{
    writeThumb({4000, 1000});
    // The longer side is brought down to 1024 and the shape kept: 4000 becomes 1024, and 1000
    // becomes 1000 × 1024 / 4000 = 256.
    EXPECT_EQ(WidgetProvider::loadThumb().size(), QSize(1024, 256));

    QFile::remove(inContainer(QStringLiteral("widget-thumb.jpg")));
    writeThumb({20, 20});
    ASSERT_TRUE(QFile::rename(inContainer(QStringLiteral("widget-thumb.jpg")), inContainer(QStringLiteral("real.jpg"))));
    // The link leads to a good 20 × 20 picture, so a null image can only come from refusing the
    // link itself.
    ASSERT_TRUE(QFile::link(inContainer(QStringLiteral("real.jpg")), inContainer(QStringLiteral("widget-thumb.jpg"))));
    EXPECT_TRUE(WidgetProvider::loadThumb().isNull());

    QFile::remove(inContainer(QStringLiteral("widget-thumb.jpg")));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
    // loader that tried it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(inContainer(QStringLiteral("widget-thumb.jpg"))).constData(), 0600), 0);
    EXPECT_TRUE(WidgetProvider::loadThumb().isNull());

    QFile::remove(inContainer(QStringLiteral("widget-thumb.jpg")));
    write(QStringLiteral("widget-thumb.jpg"), "not a picture");
    EXPECT_TRUE(WidgetProvider::loadThumb().isNull());
}

TEST(WidgetProvider, TheTimelineIsRebuiltOnTheApplicationsSignalAndAt900Seconds)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Platform::Testing::ManualClock clock(start);
    WidgetProvider provider(clock);
    ASSERT_TRUE(provider.listen(bus.connect(QStringLiteral("widget")), QStringLiteral("com.example.Morivane")));
    provider.rebuild();
    EXPECT_EQ(provider.entry().snapshot, std::nullopt);
    EXPECT_EQ(provider.builds(), 1);

    ASSERT_EQ(titled(QStringLiteral("Gion")).save(), std::nullopt);
    Platform::DBusWidgetCenter center(QStringLiteral("com.example.Morivane"), bus.connect(QStringLiteral("app")));
    center.reloadAllTimelines();
    // The signal crosses the bus between two connections, so the second build comes only once
    // events have been processed.
    ASSERT_TRUE(waitUntil([&] { return provider.builds() == 2; }));
    EXPECT_EQ(provider.entry().snapshot, titled(QStringLiteral("Gion")));
    EXPECT_EQ(provider.entry().date, SharedDate::fromDateTime(start));

    // 900 s after the last build, not after the first
    clock.advance(899s);
    EXPECT_EQ(provider.builds(), 2);
    clock.advance(1s);
    EXPECT_EQ(provider.builds(), 3);
    EXPECT_EQ(provider.entry().date, SharedDate::fromDateTime(start.addSecs(900)));
    clock.advance(900s);
    EXPECT_EQ(provider.builds(), 4);
    // a rebuild in between moves the next one
    clock.advance(300s);
    // The fourth build was at 1800 s, and this fifth one is at 2100 s. The 899 s that follow pass
    // the old due time of 2700 s without a build, and the sixth comes at 3000 s.
    provider.rebuild();
    clock.advance(899s);
    EXPECT_EQ(provider.builds(), 5);
    clock.advance(1s);
    EXPECT_EQ(provider.builds(), 6);
}

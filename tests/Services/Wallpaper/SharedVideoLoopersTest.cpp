#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"

#include <QVideoSink>

#include <gtest/gtest.h>

using Platform::Testing::TestVideoLooper;

namespace {
const QString kFile = QStringLiteral("/loops/lac.mov");
}

TEST(SharedVideoLoopersTest, OneFileHasOneLooperThatPlaysWhileAnyHolderPlays)
{
    Platform::Testing::TestVideoLoopers loopers;
    SharedVideoLoopers shared(loopers);
    QVideoSink desktopSink;
    QVideoSink previewSink;

    auto desktop = shared.create(kFile);
    auto preview = shared.create(kFile);
    auto other = shared.create(QStringLiteral("/loops/mer.mov"));
    EXPECT_EQ(loopers.created.size(), 2);
    EXPECT_EQ(shared.looperCount(), 2);
    auto *real = loopers.living(kFile).value(0);
    ASSERT_NE(real, nullptr);

    desktop->addSink(&desktopSink);
    preview->addSink(&previewSink);
    // a holder that does not play takes no frames
    EXPECT_EQ(real->sinkCount(), 0);
    desktop->setPlaying(true);
    EXPECT_TRUE(real->isPlaying());
    EXPECT_EQ(real->sinkCount(), 1);
    preview->setPlaying(true);
    EXPECT_EQ(real->sinkCount(), 2);

    // the desktop paused for the battery stays still under a playing preview
    desktop->setPlaying(false);
    EXPECT_TRUE(real->isPlaying());
    EXPECT_EQ(real->sinkCount(), 1);
    EXPECT_FALSE(desktop->isPlaying());
    EXPECT_TRUE(preview->isPlaying());
    preview->setPlaying(false);
    EXPECT_FALSE(real->isPlaying());

    // a failure and a rebuild are every holder's
    real->failEveryTime = true;
    int seen = 0;
    QObject::connect(desktop.get(), &Platform::VideoLooper::statusChanged, [&] { ++seen; });
    preview->restart();
    EXPECT_EQ(desktop->status(), Platform::VideoLooper::Status::Failed);
    EXPECT_GE(seen, 1);

    // the looper ends with its last holder, and a later holder gets a new one
    preview->setPlaying(true);
    preview.reset();
    EXPECT_FALSE(real->isPlaying());
    desktop.reset();
    EXPECT_TRUE(loopers.living(kFile).isEmpty());
    EXPECT_EQ(shared.looperCount(), 1);
    auto again = shared.create(kFile);
    EXPECT_EQ(loopers.created.size(), 3);
}

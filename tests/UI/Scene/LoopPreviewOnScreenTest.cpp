/*
 * Plays a real video file through the FFmpeg loopers and checks what reaches the preview's layers
 * on screen. The fixture provides the shared loopers that the QML item uses, and the test listens
 * to a layer's video sink to count frames. The fade follows the manual clock while decoding runs
 * in real time, so the test both advances the clock and waits.
 */
#include "../DesignFixture.h"

#include "VideoLoopFiles.h"
#include "Await.h"
#include "Platform/Linux/FfmpegVideoLoopers.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QVideoFrame>
#include <QVideoSink>

#include <iostream>

using namespace std::chrono_literals;

class LoopPreviewOnScreenTest : public DesignFixture
{
protected:
    // The body runs once the members exist, and the destructor's body before they go, so the
    // provided pointer refers to a living object for as long as it is set.
    LoopPreviewOnScreenTest() { SharedVideoLoopers::provide(&shared); }
    ~LoopPreviewOnScreenTest() override { SharedVideoLoopers::provide(nullptr); }

    // Returns null when the layer is missing, so callers assert before using it.
    QVideoSink *sink(QQuickItem *root, int layer)
    {
        auto *output = child(root, QStringLiteral("loopLayer%1").arg(layer));
        return output ? output->property("videoSink").value<QVideoSink *>() : nullptr;
    }

    // The frames `sink` receives during `span`.
    int framesDuring(QVideoSink *sink, std::chrono::milliseconds span)
    {
        int frames = 0;
        auto counting = QObject::connect(sink, &QVideoSink::videoFrameChanged, [&] { ++frames; });
        spin(span);
        // The counter is a local captured by reference, so the connection must end before this
        // returns.
        QObject::disconnect(counting);
        return frames;
    }

    // Declared before shared, which keeps using it and must be destroyed first.
    Platform::FfmpegVideoLoopers loopers{Platform::Clock::system()};
    SharedVideoLoopers shared{loopers};
};

TEST_F(LoopPreviewOnScreenTest, ALoopMadeHerePlaysStopsWhenMinimisedAndResumes)
{
    const QString clip = TestEnvironment::path(QStringLiteral("boucle.mov"));
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(clip, 2, 30));
    auto *root = load(QStringLiteral("LoopPreview { width: 200; height: 150; source: \"%1\" }")
                          .arg(QUrl::fromLocalFile(clip).toString()),
                      QSize(320, 240));
    ASSERT_TRUE(root);
    auto *layer = sink(root, 0);
    ASSERT_TRUE(layer);
    // The first frame starts the fade, so the clock may advance only after it has arrived.
    ASSERT_TRUE(waitUntil([&] { return layer->videoFrame().isValid(); }));
    // the fade runs on the interface's clock
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return child(root, QStringLiteral("loopLayer0"))->opacity() == 1; }));
    EXPECT_TRUE(root->property("playing").toBool());
    // frames are made for the pixels shown, not at the clip's size (the
    // frames already decoded when the size became known may be the clip's)
    EXPECT_TRUE(waitUntil([&] { return layer->videoFrame().size() == QSize(200, 150); }, 5s))
        << layer->videoFrame().size().width() << "x" << layer->videoFrame().size().height();

    // Counting frames alone would also accept the same picture sent again; a later start time
    // shows that the video moves on.
    const qint64 before = layer->videoFrame().startTime();
    EXPECT_GE(framesDuring(layer, 500ms), 8);
    EXPECT_GT(layer->videoFrame().startTime(), before);

    const auto shot = grab();
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/scene");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/loop-preview.png")));
    std::cout << "loop preview: " << (folder + QStringLiteral("/loop-preview.png")).toStdString() << std::endl;
    // the test card fills the view: not the black of an empty layer
    EXPECT_GT(qGray(shot.pixel(100, 40)), 30);

    window->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !root->property("playing").toBool(); }));
    // Lets frames already under way arrive, so that the count that follows must be exactly zero.
    spin(100ms);
    EXPECT_EQ(framesDuring(layer, 400ms), 0);

    window->showNormal();
    ASSERT_TRUE(waitUntil([&] { return root->property("playing").toBool(); }));
    EXPECT_GE(framesDuring(layer, 500ms), 8);
    // still one decoder for the file
    EXPECT_EQ(shared.looperCount(), 1);
}

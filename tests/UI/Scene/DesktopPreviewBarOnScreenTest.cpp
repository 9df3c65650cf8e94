/*
 * Tests the bar shown while a wallpaper is tried on, along with its countdown ring and its place
 * on the screen. The bar is loaded from QML and bound to a real DesktopPreview, which runs on the
 * scene fixture's engine and manual clock. Tests advance that clock to count down, send keys to
 * the window to keep or revert, and read the result from the bar, the notice and the engine. Some
 * also save a picture of the bar to disk.
 */
#include "../DesignFixture.h"
#include "../TextFit.h"
#include "SceneFixture.h"

#include "MixerFixtures.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "UI/Scene/TryOnWindows.h"

#include <QDir>
#include <QTest>

#include <iostream>

using namespace std::chrono_literals;

// The try-on bar as its window shows it, over a try-on running on the
// engine of the test.
class DesktopPreviewBarOnScreenTest : public SceneFixture, public DesignSetup
{
protected:
    // The preview must be running before the bar is loaded and given it. The window is then
    // activated so that key presses reach the bar. Null means the QML did not load, and callers
    // assert on that.
    QQuickItem *openBar(const Piece &piece)
    {
        await(preview.start(piece, &SceneFixture::engine(), nullptr));
        bar = load(QStringLiteral("DesktopPreviewBar { anchors.fill: parent }"), {600, 72});
        EXPECT_TRUE(bar);
        if (!bar)
            return nullptr;
        bar->setProperty("preview", QVariant::fromValue<QObject *>(&preview));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        spin(100ms);
        return bar;
    }
    void save(const QString &name)
    {
        // Without the environment variable the pictures go to the temporary folder.
        const auto folder =
            qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/scene");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto file = folder + u'/' + name + QStringLiteral(".png");
        const QImage image = grab();
        ASSERT_TRUE(image.save(file));
        std::cout << "try-on bar: " << file.toStdString() << std::endl;
        // with the page tour's pictures too: the bar is dark in either look
        const auto pages = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/pages");
        ASSERT_TRUE(QDir().mkpath(pages));
        EXPECT_TRUE(image.save(pages + u'/' + name + QStringLiteral(".png")));
    }
    // Moves the manual clock in steps of one second, so the countdown passes through each value
    // instead of jumping.
    void seconds(int count)
    {
        for (int i = 0; i < count; ++i)
            SceneFixture::advance(1s);
    }
    // Every call builds an equal piece with the same id and title, so tests can call it again to
    // get the values they expect.
    Piece lake()
    {
        Piece p = scene(QStringLiteral("lac"), QStringLiteral("Le lac au petit matin, quand la brume se lève sur l'eau"));
        p.still = picture(QStringLiteral("scenes/lac/still.png"), QColor(0x4F, 0x7D, 0xA8));
        p.thumb = p.still;
        return p;
    }

    // Bound to the scene fixture's clock, the one that seconds() advances; the qualified name
    // states which base it comes from.
    DesktopPreview preview{SceneFixture::clock, nullptr};
    QQuickItem *bar = nullptr;
};

TEST_F(DesktopPreviewBarOnScreenTest, TheBarCountsDownAndNamesTheSecondsLeft)
{
    ASSERT_TRUE(openBar(lake()));
    auto *ring = child(bar, QStringLiteral("countdownRing"));
    ASSERT_TRUE(ring);
    seconds(48);
    // 48 of the 60 seconds have passed, which leaves 12.
    EXPECT_EQ(preview.secondsLeft(), 12);
    EXPECT_EQ(evaluate(ring, QStringLiteral("Accessible.name")).toString(),
              QStringLiteral("Retour automatique dans 12 secondes"));
    EXPECT_FALSE(child(bar, QStringLiteral("ambianceToggle"))->isVisible()); // no mixer
    EXPECT_EQ(child(bar, QStringLiteral("barTitle"))->property("text").toString(), lake().title);
    // Real time, unlike seconds(): it lets animations on the bar settle before the picture is
    // taken.
    spin(1200ms);
    save(QStringLiteral("tryon-bar"));
}

TEST_F(DesktopPreviewBarOnScreenTest, TheRingIsFullAboveTheTotalAndEmptyAtZero)
{
    auto *ring = load(QStringLiteral("CountdownRing { leftSeconds: 70; total: 60 }"), {60, 60});
    ASSERT_TRUE(ring);
    // The fraction is the time left over the total, held between 0 and 1: 70 / 60 becomes 1 and -5
    // / 60 becomes 0. The spoken name keeps the real 70 but never goes below one second, so 0 is
    // read as "1 seconde", in the singular.
    EXPECT_DOUBLE_EQ(ring->property("fraction").toDouble(), 1.0);
    EXPECT_EQ(evaluate(ring, QStringLiteral("Accessible.name")).toString(),
              QStringLiteral("Retour automatique dans 70 secondes"));
    ring->setProperty("leftSeconds", 0);
    EXPECT_DOUBLE_EQ(ring->property("fraction").toDouble(), 0.0);
    EXPECT_EQ(evaluate(ring, QStringLiteral("Accessible.name")).toString(),
              QStringLiteral("Retour automatique dans 1 seconde"));
    ring->setProperty("leftSeconds", -5);
    EXPECT_DOUBLE_EQ(ring->property("fraction").toDouble(), 0.0);
    // reduce motion: the arc jumps to the value
    DesignSetup::motion.setReduceMotion(true);
    ring->setProperty("leftSeconds", 30);
    // The fraction is the target and shown is what the arc has reached. With reduced motion both
    // are 30 / 60 at once, with no event loop turn between.
    EXPECT_DOUBLE_EQ(ring->property("shown").toDouble(), 0.5);
}

TEST_F(DesktopPreviewBarOnScreenTest, EscapeRevertsAndReturnKeeps)
{
    ASSERT_TRUE(openBar(lake()));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(preview.isPreviewing());
    EXPECT_EQ(noticeText(), QStringLiteral("Gardé : ") + lake().title + u'.');

    Piece other = scene(QStringLiteral("foret"), QStringLiteral("Forêt"));
    // The bar stays open and follows the second try-on, because it is bound to the same preview
    // object.
    await(preview.start(other, &SceneFixture::engine(), nullptr));
    ASSERT_TRUE(preview.isPreviewing());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Reverting finishes later than the key press, so the test waits for the notice; keeping,
    // above, ends the preview at once.
    ASSERT_TRUE(waitUntil([&] { return noticeText().startsWith(QStringLiteral("Aperçu terminé")); }));
    EXPECT_FALSE(preview.isPreviewing());
    // The lake was kept by the earlier Return, so it is what Escape goes back to, not the
    // wallpaper from before the first try-on.
    EXPECT_EQ(SceneFixture::engine().currentPieceID(), lake().id);
}

TEST_F(DesktopPreviewBarOnScreenTest, WithAMixerTheAmbianceCanBeToggled)
{
    MixerFixtures::Harness h;
    h.load({}, {});
    // The mixer is set before the bar opens; without one, the toggle stays hidden, as the
    // countdown test checks.
    preview.setMixer(h.mixer.get());
    ASSERT_TRUE(openBar(lake()));
    auto *toggle = child(bar, QStringLiteral("ambianceToggle"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_EQ(evaluate(toggle, QStringLiteral("Accessible.name")).toString(),
              QStringLiteral("Écouter l'ambiance de la scène"));
}

// With every control shown, the line under the title is whole (on a second
// line when the block is narrow); only the title, on its one line, may be cut.
TEST_F(DesktopPreviewBarOnScreenTest, TheLineUnderTheTitleIsWholeBesideEveryControl)
{
    MixerFixtures::Harness h;
    h.load({}, {});
    preview.setMixer(h.mixer.get());
    Piece glade = scene(QStringLiteral("clairiere"), QStringLiteral("Clairière au fil du jour"));
    glade.still = picture(QStringLiteral("scenes/clairiere/still.png"), QColor(0x6B, 0x8E, 0x4E));
    glade.thumb = glade.still;
    ASSERT_TRUE(openBar(glade));
    spin(300ms);
    // The map lists the texts allowed to be cut, each with its reason. Any other text that does
    // not fit is reported as a fault.
    const QStringList faults = TextFit::faults(bar, {{"barTitle", "the scene's title holds one line"}});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    save(QStringLiteral("tryon-bar-mixer"));
}

TEST(TryOnWindowsTest, TheBarSitsCentredAboveTheBottomOfThePrimaryScreen)
{
    // For a bar of 600 by 72 kept 32 above the bottom: (1920 - 600) / 2 = 660 and 1050 - 72 - 32 =
    // 946. On the second screen the offset counts, and the half pixel rounds up: 1920 + 340.5
    // gives 2261, and 30 + 1000 - 104 gives 926. With no screen the position is the origin.
    EXPECT_EQ(TryOnWindows::barPosition(QRect(0, 0, 1920, 1050)), QPoint(660, 946));
    EXPECT_EQ(TryOnWindows::barPosition(QRect(1920, 30, 1281, 1000)), QPoint(2261, 926));
    EXPECT_EQ(TryOnWindows::barPosition(std::nullopt), QPoint(0, 0));
}

#include "../AudioScreensFixture.h"

#include "App/MiniPlayer.h"
#include "UI/MiniPlayer/MiniPlayerModel.h"

#include "Platform/Testing/TestWidgetCenter.h"

#include "Await.h"

#include <QTest>

using namespace std::chrono_literals;
using Size = MiniPlayerControl::Size;

namespace {

// The mini player's content in an ordinary window of the largest size over
// a light page, the way a light application would hold it.
const char *kHolder = R"(
Rectangle {
    width: 440; height: 450
    color: Theme.colors.bg
    MiniPlayerView {
        objectName: "mini"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
    }
}
)";

} // namespace

class MiniPlayerViewOnScreenTest : public AudioScreensFixture
{
protected:
    QQuickItem *holder()
    {
        auto *root = load(QString::fromUtf8(kHolder), {440, 450});
        if (!root)
            return nullptr;
        // held by the window, out of the script collector's reach
        QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
        root->setParent(window->contentItem());
        view = child(root, QStringLiteral("mini"));
        setObject(view, "mini", &mini);
        setObject(view, "mixer", h.mixer.get());
        setObject(view, "library", &h.library);
        setObject(view, "wallpaper", &engine);
        setObject(view, "catalog", &catalog);
        model = qobject_cast<MiniPlayerModel *>(view->property("model").value<QObject *>());
        spin(600ms); // the artwork decoded and blurred
        return root;
    }
    QImage shotOfPanel()
    {
        const QImage all = grab();
        const QRectF r = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        return all.copy(r.toRect());
    }
    static void saveShot(const QImage &image, const QString &name)
    {
        const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/mini-player");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name));
    }
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window.get(), button, {}, point);
        spin(50ms);
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void hoverAt(QPoint point)
    {
        QTest::mouseMove(window.get(), point - QPoint(5, 5));
        spin(50ms);
        QTest::mouseMove(window.get(), point);
        spin(300ms);
    }

    QString backdrop = writeBackdrop(TestEnvironment::path(QStringLiteral("soir.png")));
    Platform::Testing::TestWidgetCenter widgets;
    MiniPlayer mini{engineDefaults, h.clock, TestEngineFacilities::motion, widgets};
    QQuickItem *view = nullptr;
    MiniPlayerModel *model = nullptr;
};

TEST_F(MiniPlayerViewOnScreenTest, TheThreeSizesDrawnDarkInALightApplication)
{
    loadSounds();
    ASSERT_TRUE(await(engine.apply(postedScene(backdrop), displays.displays(), nullptr, true)));
    h.mixer->play();
    ASSERT_TRUE(waitUntil([&] { return h.mixer->nowPlaying().has_value(); }));
    h.mixer->setTimer(SleepTimer::m25);
    h.run(12s, 100ms);
    setAppearance(QStringLiteral("light"));
    ASSERT_TRUE(holder() && model);

    struct Case
    {
        Size size;
        const char *layout;
        QSize dims;
    };
    const Case cases[] = {
        {Size::compact, "compactLayout", {356, 64}},
        {Size::normal, "normalLayout", {356, 152}},
        {Size::expanded, "expandedLayout", {416, 432}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        mini.setSize(c.size);
        spin(300ms);
        EXPECT_EQ(QSize(int(view->width()), int(view->height())), c.dims);
        auto *layout = child(view, QString::fromLatin1(c.layout));
        ASSERT_NE(layout, nullptr) << evaluate(child(view, QStringLiteral("miniLayout")), QStringLiteral("status")).toInt();
        EXPECT_TRUE(layout->isVisible());
        const QImage shot = shotOfPanel();
        saveShot(shot, QStringLiteral("mini-player-%1.png").arg(MiniPlayerControl::rawValue(c.size)));
        // with the page tour's pictures too, as the light application shows it
        const auto pages = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/pages");
        ASSERT_TRUE(QDir().mkpath(pages));
        EXPECT_TRUE(shot.save(pages + QStringLiteral("/mini-player-%1-light.png").arg(MiniPlayerControl::rawValue(c.size))));
        // dark whatever the application's look: the middle of the panel is
        // far from the light page around it
        const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        EXPECT_LT(middle.lightness(), 150) << middle.name().toStdString();
    }

    // the expanded layout: the timer frozen while paused reads its minutes,
    // the tiles of the catalogue, the pills of the sources
    auto *tiles = child(view, QStringLiteral("miniTiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->isVisible());
    EXPECT_EQ(child(view, QStringLiteral("miniTimerText"))->property("text").toString(), QStringLiteral("24:48"));
    EXPECT_TRUE(child(view, QStringLiteral("miniWaveform"))->isVisible());

    // a tile's click adds its sound at 0.6 (here: takes "pluie" away)
    clickAt(centreOf(child(view, QStringLiteral("tile-pluie"))));
    EXPECT_FALSE(h.mixer->current().contains(QStringLiteral("pluie")));
    clickAt(centreOf(child(view, QStringLiteral("tile-pluie"))));
    EXPECT_EQ(h.mixer->current().volume(QStringLiteral("pluie")), 0.6);

    // under the pointer (it clicked the tiles) the header leaves the corner
    // buttons their room; without it, it takes the whole width
    auto *header = child(view, QStringLiteral("miniHeader"));
    spin(300ms);
    EXPECT_DOUBLE_EQ(header->width(), 416 - 32 - 48);
    EXPECT_GT(child(view, QStringLiteral("floatingCorners"))->opacity(), 0.9);
    saveShot(shotOfPanel(), QStringLiteral("mini-player-expanded-hover.png"));
    hoverAt(QPoint(4, 440));
    EXPECT_DOUBLE_EQ(header->width(), 416 - 32);

    // paused: no waveform, the timer frozen in minutes
    h.mixer->pause(PauseReason::user);
    spin(100ms);
    EXPECT_FALSE(child(view, QStringLiteral("miniWaveform"))->isVisible());
    EXPECT_EQ(child(view, QStringLiteral("miniTimerText"))->property("text").toString(), QStringLiteral("Focus · 25 min"));

    // the corner button, once shown, shrinks it
    child(view, QStringLiteral("floatingCorners"))->setOpacity(1);
    clickAt(centreOf(child(view, QStringLiteral("corner-shrink"))));
    spin(100ms);
    EXPECT_EQ(mini.size(), Size::normal);
}

TEST_F(MiniPlayerViewOnScreenTest, CompactPlaysAtOnceAndFallsBackToTheSoundsLine)
{
    h.load({MixerFixtures::sound(QStringLiteral("pluie"))}, {});
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Averse"), std::nullopt, {{QStringLiteral("pluie"), 0.5}},
                                             MixerFixtures::start()));
    mini.setSize(Size::compact);
    setAppearance(QStringLiteral("light"));
    ASSERT_TRUE(holder() && model);
    auto *line = child(view, QStringLiteral("miniCompactLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->property("text").toString(), model->soundsLine());
    EXPECT_EQ(child(view, QStringLiteral("cornerButtons"))->childItems().size() - 1, 2); // and the repeater
    saveShot(shotOfPanel(), QStringLiteral("mini-player-compact-sounds.png"));

    clickAt(centreOf(child(view, QStringLiteral("playButton"))));
    EXPECT_TRUE(h.mixer->isPlaying());
    clickAt(centreOf(child(view, QStringLiteral("playButton"))));
    EXPECT_FALSE(h.mixer->isPlaying());
}

TEST_F(MiniPlayerViewOnScreenTest, WithoutSoundsTheExpandedLayoutSaysTheCatalogueLoads)
{
    h.load({}, {});
    mini.setSize(Size::expanded);
    ASSERT_TRUE(holder() && model);
    auto *status = child(view, QStringLiteral("miniTilesStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("Catalogue audio en cours de chargement…"));
    EXPECT_EQ(child(view, QStringLiteral("miniMusicLine"))->property("text").toString(), QStringLiteral("Aucune musique"));
    EXPECT_EQ(child(view, QStringLiteral("miniTimerText"))->property("text").toString(), QStringLiteral("Focus & Minuteur"));
    saveShot(shotOfPanel(), QStringLiteral("mini-player-expanded-empty.png"));
}

// A change of size builds the new layout with the scene's picture already
// in it: no black square while a new one would be decoded.
TEST_F(MiniPlayerViewOnScreenTest, TheArtworkStaysDrawnAcrossAChangeOfSize)
{
    loadSounds();
    ASSERT_TRUE(await(engine.apply(postedScene(backdrop), displays.displays(), nullptr, true)));
    mini.setSize(Size::normal);
    ASSERT_TRUE(holder() && model);
    ASSERT_TRUE(waitUntil([&] { return child(view, QStringLiteral("miniArtwork"))->property("ready").toBool(); }));

    for (const auto &[size, layout] : {std::pair{Size::compact, "compactLayout"}, std::pair{Size::expanded, "expandedLayout"},
                                       std::pair{Size::normal, "normalLayout"}}) {
        SCOPED_TRACE(layout);
        mini.setSize(size);
        // at once, before any picture could be decoded
        auto *art = child(view, QStringLiteral("miniArtwork"));
        ASSERT_NE(art, nullptr);
        EXPECT_TRUE(art->property("ready").toBool());
        EXPECT_TRUE(art->isVisible());
        auto *shown = child(view, QString::fromLatin1(layout));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isAncestorOf(art)) << "the picture is not in the layout shown";
        const QImage shot = grab();
        const QPoint middle = art->mapToScene(QPointF(art->width() / 2, art->height() / 2)).toPoint();
        EXPECT_GT(shot.pixelColor(middle).lightness(), 40) << "a black square where the picture goes";
    }
}

/*
 * Drives the displays page of a real gallery window and checks it through property reads,
 * synthetic input and saved pictures. Each test calls open(), which sets up two displays, builds
 * the app, goes to the page and fills in window. model() and tiles() then reach the page's model
 * and its monitor tiles, and save() writes a picture into the folder from output().
 */
#include "UI/Displays/ScreensModel.h"

#include "WindowFixture.h"
#include "../TextFit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QSGRendererInterface>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Falls back to the temp directory when MORIVANE_BUILD_DIR is not set. The folder is made here
// because saving an image does not create it.
QString output()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/screens");
    QDir().mkpath(folder);
    return folder;
}

// The displays page of the real gallery window on the test display, for a
// computer with two displays of different sizes.
class ScreensOnScreen : public WindowFixture
{
protected:
    // An ASSERT in here leaves open() only and the test body goes on, which is why each test
    // checks model() straight after the call.
    void open()
    {
        auto left = TestEngineFacilities::display(QStringLiteral("DP-1"), 1, QStringLiteral("A1"), 0);
        // The geometry is in logical pixels: 2560 × 1440 at a ratio of 2 is the 5120 × 2880 that
        // the first test reads on the tile.
        left.geometry = QRect(0, 0, 2560, 1440);
        left.devicePixelRatio = 2;
        auto right = TestEngineFacilities::display(QStringLiteral("HDMI-1"), 2, QStringLiteral("B2"), 2560);
        right.manufacturer = QStringLiteral("Iiyama");
        right.model = QStringLiteral("ProLite");
        platform.displays.setDisplays({left, right});
        build();
        app->navigator().go(QStringLiteral("screens"));
        window = openGallery();
        ASSERT_NE(window, nullptr);
        window->resize(1180, 760);
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
        spin(700ms);
    }

    QQuickItem *page() const { return item(QStringLiteral("screensPage")); }
    ScreensModel *model() const { return page() ? page()->property("model").value<ScreensModel *>() : nullptr; }
    void save(const QString &name)
    {
        spin(400ms);
        EXPECT_TRUE(window->grabWindow().save(output() + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // A null layout gives an empty list, since collect() returns at once, so the size check fails
    // before a tile is indexed.
    QList<QQuickItem *> tiles(const QString &layout) const
    {
        QList<QQuickItem *> out;
        collect(item(layout), QStringLiteral("monitorTile"), out);
        return out;
    }
    static void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
    {
        if (!root)
            return;
        // A match does not end the descent: tiles come out parents first, siblings in childItems()
        // order. The drop test counts on this order when it takes shown[1] as the second monitor.
        if (root->objectName() == name)
            out << root;
        for (auto *child : root->childItems())
            collect(child, name, out);
    }

    QQuickWindow *window = nullptr;
};

} // namespace

TEST_F(ScreensOnScreen, ScenicWithTwoDisplaysAndADroppedImport)
{
    open();
    ASSERT_NE(model(), nullptr);
    ASSERT_TRUE(model()->hasBackdrop()) << "the catalogue gives a scene behind the page";
    EXPECT_EQ(model()->countLine(), QStringLiteral("TON ORDINATEUR · 2 ÉCRANS"));
    const auto shown = tiles(QStringLiteral("scenicLayout"));
    ASSERT_EQ(shown.size(), 2);
    auto *definition = WindowFixture::find(shown[0], QStringLiteral("definition"));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->property("text").toString(), QStringLiteral("5120 × 2880 · principal"));
    // the hero's lines lie over the scene in the shadows every hero casts
    QQuickItem *hero = item(QStringLiteral("heroHeader"));
    ASSERT_NE(hero, nullptr);
    // The software renderer has no shader effects, so the shadow layer is checked on other
    // backends only. layer.enabled is a grouped property, which QObject::property() cannot reach,
    // hence QQmlProperty.
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        EXPECT_TRUE(QQmlProperty::read(hero, QStringLiteral("layer.enabled")).toBool());
        EXPECT_TRUE(QQmlProperty::read(hero, QStringLiteral("layer.effect")).value<QQmlComponent *>() != nullptr);
    }
    save(QStringLiteral("screens-scenic-two"));

    // an import dropped as text on the second monitor: posed there alone
    QImage image(1600, 900, QImage::Format_RGB32);
    image.fill(QColor(0xB0, 0x50, 0x70));
    const QString path = TestEnvironment::path(QStringLiteral("incoming/rose.png"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path));
    ASSERT_EQ(await(app->myWallpapers().importFiles({QUrl::fromLocalFile(path)})).added, 1);
    const QString id = app->myWallpapers().pieces().value(0).id;

    QMimeData mime;
    mime.setText(id);
    const QPoint target = shown[1]->mapToScene(QPointF(shown[1]->width() / 2, 40)).toPoint();
    // The events only point at mime, so it has to outlive the drop. sendEvent() delivers each one
    // before it returns, and enter, move, drop is the order of a real drag.
    QDragEnterEvent enter(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
    spin(50ms);
    EXPECT_TRUE(shown[1]->property("isDropTarget").toBool());
    save(QStringLiteral("screens-drop-target"));
    QDropEvent drop(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &drop);
    const QString second = WallpaperService::id(platform.displays.displays().value(1));
    const QString first = WallpaperService::id(platform.displays.displays().value(0));
    // Waiting until isApplying() is false as well matters for the check that follows: the first
    // display counts as untouched only once the work is over.
    ASSERT_TRUE(waitUntil([&] {
        const auto posted = app->wallpaper().postedPiece(second);
        return posted && posted->id == id && !app->wallpaper().isApplying();
    }, 20s));
    EXPECT_FALSE(app->wallpaper().postedPiece(first).has_value());
    save(QStringLiteral("screens-after-drop"));

    // full frame on a click on the bare page, and back
    auto *state = galleryState();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 160));
    ASSERT_TRUE(waitUntil([&] { return state->property("contemplation").toBool(); }));
    save(QStringLiteral("screens-full-frame"));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 160));
    ASSERT_TRUE(waitUntil([&] { return !state->property("contemplation").toBool(); }));
}

// With a scene posed on the chosen display, the deck's header names the
// display, then the scene: every text whole and apart, in both schemes.
TEST_F(ScreensOnScreen, TheDeckHeaderNamesTheDisplayThenItsScene)
{
    open();
    ASSERT_NE(model(), nullptr);
    const auto piece = app->catalog().piece(QStringLiteral("lac"));
    ASSERT_TRUE(piece.has_value());
    ASSERT_TRUE(await(app->wallpaper().apply(*piece, platform.displays.displays(), nullptr, true)));
    ASSERT_TRUE(waitUntil([&] { return model()->property("postedId").toString() == piece->id; }));
    const QList<TextFit::MayBeCut> mayBeCut{
        {"deckCardTitle", "a card's title holds one line, cut at the card's width"},
        {"tileTitle", "a monitor's scene holds one line"},
    };
    // Two schemes by two filters give four measurements. The picture is taken after the inner
    // loop, so it shows the "all" filter.
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        defaults.set(QStringLiteral("appearance"), scheme);
        for (const char *filter : {"living", "all"}) {
            model()->setProperty("filter", QString::fromLatin1(filter));
            spin(500ms);
            const QStringList faults = TextFit::faults(window->contentItem(), mayBeCut);
            EXPECT_TRUE(faults.isEmpty()) << scheme.toStdString() << ' ' << filter << '\n'
                                          << faults.join(u'\n').toStdString();
        }
        save(QStringLiteral("screens-posted-") + scheme);
    }

    // the menu of the deck's card furthest right, asked for at its corner,
    // opens whole inside the window
    QQuickItem *last = nullptr;
    // std::function lets the lambda call itself. An invisible item ends the descent, so cards in a
    // hidden layout are not picked.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
        if (!at->isVisible())
            return;
        if (at->objectName() == QLatin1String("deckCard")) {
            const qreal right = at->mapToScene(QPointF(at->width(), 0)).x();
            // A card that runs past the window's right edge is passed over, since the click near
            // its corner would fall outside. With right edges at 400, 800 and 1200 in a window
            // 1180 wide, the one at 800 wins.
            if (right <= window->width() && (!last || right > last->mapToScene(QPointF(last->width(), 0)).x()))
                last = at;
        }
        for (auto *below : at->childItems())
            walk(below);
    };
    walk(window->contentItem());
    ASSERT_NE(last, nullptr);
    // Six pixels from the card's right edge is a hard place for the menu, which has to stay inside
    // the window.
    QTest::mouseClick(window, Qt::RightButton, {}, last->mapToScene(QPointF(last->width() - 6, 40)).toPoint());
    QObject *menu = last->findChild<QObject *>(QStringLiteral("deckCardMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    spin(300ms);
    const QStringList faults = TextFit::menuFaults(menu);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    save(QStringLiteral("screens-card-menu"));
}

TEST_F(ScreensOnScreen, ScrollingWithoutAnyScene)
{
    // The empty catalogue has to be in place before open() builds the app. With no piece there is
    // no backdrop, and the page shows the scrolling layout.
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(QJsonArray()), "application/json"});
    open();
    ASSERT_NE(model(), nullptr);
    EXPECT_FALSE(model()->hasBackdrop());
    ASSERT_NE(item(QStringLiteral("scrollingLayout")), nullptr);
    EXPECT_TRUE(item(QStringLiteral("scrollingLayout"))->isVisible());
    EXPECT_EQ(tiles(QStringLiteral("scrollingLayout")).size(), 2);
    save(QStringLiteral("screens-scrolling"));
}

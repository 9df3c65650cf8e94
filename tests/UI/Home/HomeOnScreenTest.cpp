/*
 * Drives the home page of a running gallery window and checks what keys, hovering and clicks do to
 * it. The fixture paints scene pictures into the download cache and queues a catalogue naming them
 * on the test server before the application starts. open() then starts the application, posts the
 * scene "lac" if asked, opens the window and fills the pointers the other helpers use, so it comes
 * before any key or picture. After each input the tests compare the models with the visible items,
 * waiting where the page takes time to follow, and save pictures of the states they reach.
 */
#include "../Shell/WindowFixture.h"
#include "../TextFit.h"

#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Cards/PieceCardModel.h"
#include "UI/Home/DayStripModel.h"
#include "UI/Home/HomeModel.h"
#include "UI/Shell/GalleryState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QString cachePath(const QString &relative)
{
    // Built on the Downloader's own cache directory, so the relative path written in the catalogue
    // also finds the picture on disk.
    return Downloader::cacheDirectory().value() + QLatin1Char('/') + relative;
}

// A scene picture in the cache, a sky of `sky` over darker hills, as a
// catalogue file with its real size and digest.
QJsonObject paint(const QString &relative, QColor sky)
{
    const auto path = cachePath(relative);
    // QImage::save() does not create folders, so the scene's folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(1600, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 900);
    gradient.setColorAt(0, sky.darker(130));
    gradient.setColorAt(1, sky.lighter(130));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(sky.darker(260));
    painter.setPen(Qt::NoPen);
    // The ellipses are centred below the 900-pixel image and only their tops show: 1150 - 520 =
    // 630 here and 1200 - 560 = 640 for the next. Everything above row 630 stays plain sky.
    painter.drawEllipse(QPoint(500, 1150), 900, 520);
    painter.setBrush(sky.darker(200));
    painter.drawEllipse(QPoint(1300, 1200), 800, 560);
    // Painting has to be finished before the image is encoded.
    painter.end();
    EXPECT_TRUE(image.save(path, "JPG", 88));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // JPEG encoding decides the final bytes, so size and digest are taken from the written file
    // and not from the image in memory.
    const auto bytes = file.readAll();
    return {{QStringLiteral("path"), relative},
            {QStringLiteral("bytes"), bytes.size()},
            {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
}

// Paints five pictures per scene: four moments and the still. `sky` colours only "jour" and the
// still; the other three moments have the same colours in every scene.
QJsonObject scene(const QString &id, const QString &title, QColor sky)
{
    QJsonArray moments;
    const std::tuple<const char *, double, QColor> frames[] = {
        {"aube", 0.25, QColor(0xE8, 0xA3, 0xB0)}, {"jour", 0.5, sky}, {"soir", 0.78, QColor(0xE8, 0x8A, 0x4F)},
        {"nuit", 0.9, QColor(0x2B, 0x32, 0x66)}};
    for (const auto &[name, fraction, colour] : frames) {
        const auto relative = QStringLiteral("scenes/") + id + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".jpg");
        // With the fractions 0.25, 0.5, 0.78 and 0.9, only "nuit" passes 0.85 and is marked dark.
        moments.append(QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("dayFraction"), fraction},
                                   {QStringLiteral("dark"), fraction > 0.85}, {QStringLiteral("file"), paint(relative, colour)}});
    }
    const auto still = paint(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"), sky);
    auto entry = CatalogFixtures::entry(id, QStringLiteral("montagnes"),
                                        {{QStringLiteral("moments"), moments}, {QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), still}}}});
    // The same title goes in for both languages, so the text shown does not depend on which of the
    // two is in use.
    entry.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}, {QStringLiteral("en"), title}});
    return entry;
}

// The real gallery window on the home page, on a catalogue of living
// scenes whose pictures are on disk, driven with synthetic mouse and keys.
class HomeOnScreen : public WindowFixture
{
protected:
    HomeOnScreen()
    {
        server.reply(QStringLiteral("/v2/catalog.json"),
                     {200,
                      CatalogFixtures::catalogue(QJsonArray{scene(QStringLiteral("lac"), QStringLiteral("Le lac au matin"), QColor(0x5A, 0x9B, 0xE0)),
                                                            scene(QStringLiteral("dune"), QStringLiteral("La grande dune"), QColor(0xE9, 0xC2, 0x7A)),
                                                            scene(QStringLiteral("foret"), QStringLiteral("Forêt de brume"), QColor(0x4E, 0x9E, 0x6F)),
                                                            scene(QStringLiteral("glacier"), QStringLiteral("Glacier 12"), QColor(0x9B, 0xB7, 0xCC))}),
                      "application/json"});
    }

    // With `post`, "lac" is applied before the window is built, so the page comes up with a posted
    // scene; without it the page starts with nothing posted. It returns void because the ASSERT
    // macros need that.
    void open(bool post = true)
    {
        start();
        if (post) {
            ASSERT_TRUE(await(app->wallpaper().apply(app->catalog().piece(QStringLiteral("lac")).value(),
                                                     app->wallpaper().connectedDisplays(), &app->catalog().downloader(), true)));
        }
        build();
        window = openGallery();
        ASSERT_NE(window, nullptr);
        spin(300ms);
        state = qobject_cast<GalleryState *>(galleryState());
        ASSERT_NE(state, nullptr);
        // The view may appear some time after the window, and the models are read from its
        // properties, so its existence is awaited first.
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("homeView")) != nullptr; }));
        view = item(QStringLiteral("homeView"));
        home = qvariant_cast<HomeModel *>(view->property("model"));
        strip = qvariant_cast<DayStripModel *>(view->property("dayStrip"));
        ASSERT_NE(home, nullptr);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // A click is a press and a release; the short spin lets the page handle them before the
        // caller checks the result.
        QTest::keyClick(window, Qt::Key(key), modifiers);
        spin(30ms);
    }
    QPoint centreOf(QQuickItem *target) const
    {
        // Scene coordinates are what the synthetic mouse events on the window expect, whatever the
        // item's parents do to its position.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void save(const QString &name)
    {
        // The build directory variable has to be set; when empty, the path would start at the root
        // as /test-output/home.
        const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/home");
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // A state the page tour cannot reach in the real program, with the
    // tour's pictures in both looks, as "home-<name>-<look>".
    void saveForTour(const QString &name)
    {
        const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
        QDir().mkpath(folder);
        for (const char *scheme : {"light", "dark"}) {
            defaults.set(QStringLiteral("appearance"), QString::fromLatin1(scheme));
            spin(300ms);
            // Keeps a picture from being filed under a look the theme has not taken on.
            EXPECT_EQ(theme->isLight(), QLatin1String(scheme) == QLatin1String("light"));
            // what it shows is whole and apart
            const QStringList faults = TextFit::faults(window->contentItem(), {
                {"shelfCard", "a scene's title holds one line under its picture"},
            });
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ' ' << scheme << '\n' << faults.join(u'\n').toStdString();
            EXPECT_TRUE(window->grabWindow().save(folder + QStringLiteral("/home-") + name + QLatin1Char('-')
                                                  + QLatin1String(scheme) + QStringLiteral(".png")));
        }
        // The caller goes on in the light look, whichever was set before the call.
        defaults.set(QStringLiteral("appearance"), QStringLiteral("light"));
        spin(100ms);
    }

    // Null until open() has run; BothSchemesWithAFocus relies on this to open the window only
    // once.
    QQuickWindow *window = nullptr;
    GalleryState *state = nullptr;
    QQuickItem *view = nullptr;
    HomeModel *home = nullptr;
    DayStripModel *strip = nullptr;
};

} // namespace

TEST_F(HomeOnScreen, KeysStepShowHideAndOpen)
{
    open();
    // Nothing is focused yet, so the active piece is the posted one.
    EXPECT_EQ(home->activePieceId(), QStringLiteral("lac"));
    spin(800ms);
    save(QStringLiteral("home-posted"));

    // → steps the hero to the next scene of the shelf
    const auto *title = item(QStringLiteral("homeTitleText"));
    ASSERT_NE(title, nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(home->activePieceId(), home->shelfPieces().at(1).id);
    EXPECT_EQ(title->property("text").toString(), home->shelfPieces().at(1).title);
    spin(900ms);
    save(QStringLiteral("home-focus"));

    // Space hides the caption, the shelf and the gradient; the scene stays
    key(Qt::Key_Space);
    EXPECT_TRUE(state->contemplation());
    // The state flips at once but the column takes a moment to disappear, hence the wait before
    // the other items are checked.
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("homeColumn"))->isVisible(); }));
    EXPECT_FALSE(item(QStringLiteral("heroGradient"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("heroStill"))->isVisible());
    save(QStringLiteral("home-contemplation"));

    // Escape: first out of full frame, then the focus goes, then it goes on to the window
    key(Qt::Key_Escape);
    EXPECT_FALSE(state->contemplation());
    EXPECT_TRUE(home->focusedPieceId().has_value());
    key(Qt::Key_Escape);
    EXPECT_FALSE(home->focusedPieceId().has_value());
    EXPECT_EQ(home->activePieceId(), QStringLiteral("lac"));

    // a text field holding the keys keeps them
    QQmlComponent component(qmlEngine(view));
    component.setData("import QtQuick; TextInput { width: 120; height: 20 }", QUrl());
    std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(field);
    // This only places the field in the scene; the unique_ptr still owns it, and the reset below
    // removes it.
    field->setParentItem(window->contentItem());
    field->forceActiveFocus();
    key(Qt::Key_Right);
    EXPECT_FALSE(home->focusedPieceId().has_value());
    EXPECT_EQ(field->property("text").toString(), QString());
    // Proves the field really receives keys. Without it, the two checks above would also pass if
    // the arrow had gone nowhere.
    key(Qt::Key_A);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("a"));
    field.reset();
    // Deleting the field leaves the page without the keys, so the view takes the focus back before
    // the next ones are sent.
    view->forceActiveFocus();

    // Alt and Meta keep the arrows for the window
    key(Qt::Key_Right, Qt::AltModifier);
    key(Qt::Key_Right, Qt::MetaModifier);
    EXPECT_FALSE(home->focusedPieceId().has_value());
    // Shift+→ steps like →
    key(Qt::Key_Right, Qt::ShiftModifier);
    // Also shows that the page hears keys again, so the missing focus after Alt and Meta was not
    // just lost input.
    EXPECT_TRUE(home->focusedPieceId().has_value());
    // Drops the focus so that "lac" is active again, which the click on the title below counts on.
    key(Qt::Key_Escape);

    // the title opens the scene's page
    const auto *titleButton = item(QStringLiteral("homeTitle"));
    ASSERT_NE(titleButton, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(const_cast<QQuickItem *>(titleButton)));
    ASSERT_TRUE(waitUntil([&] { return state->hasSelectedPiece(); }));
    EXPECT_EQ(state->selectedPieceId(), QStringLiteral("lac"));
}

TEST_F(HomeOnScreen, HoveringAMomentShowsItsStill)
{
    open();
    ASSERT_TRUE(strip->hasStrip());
    // Counted from zero over aube, jour, soir and nuit, segment 3 is the night.
    auto *segment = item(QStringLiteral("daySegment3"));
    ASSERT_NE(segment, nullptr);
    // Parks the pointer near the right edge first, so that the next move enters the segment from
    // outside.
    QTest::mouseMove(window, QPoint(window->width() - 4, window->height() / 3));
    QTest::mouseMove(window, centreOf(segment));
    ASSERT_TRUE(waitUntil([&] { return strip->hovering() && !strip->preview().isEmpty(); }));
    auto *preview = item(QStringLiteral("heroPreview"));
    ASSERT_TRUE(waitUntil([&] { return preview->opacity() > 0.99; }));
    // the night's still, dark blue, fills the hero above the caption
    spin(100ms);
    const auto image = window->grabWindow();
    const QColor top = image.pixelColor(image.width() / 2, 250);
    // The limit lies between the two skies. The night colour has a lightness of about 72, and its
    // gradient runs from about 56 to 94; the day sky of "lac" is about 120 even at its darkest,
    // the top.
    EXPECT_LT(top.lightness(), 110) << top.name().toStdString();
    save(QStringLiteral("home-hover"));

    QTest::mouseMove(window, QPoint(window->width() - 4, window->height() / 3));
    ASSERT_TRUE(waitUntil([&] { return !strip->hovering(); }));
    ASSERT_TRUE(waitUntil([&] { return preview->opacity() < 0.01; }));
}

TEST_F(HomeOnScreen, CtrlReturnPosesTheSceneSteppedTo)
{
    open();
    key(Qt::Key_Right);
    const auto target = home->activePieceId();
    // If the step had not moved, the wait below would succeed at once on the scene already posted.
    ASSERT_NE(target, QStringLiteral("lac"));
    // Posting "lac" in open() may already have set pictures, so only growth beyond this count
    // shows that the shortcut set one.
    const auto calls = platform.pictures.calls().size();
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return app->wallpaper().currentPieceID() == target; }, 20s));
    // the desktop got the scene's picture
    ASSERT_GT(platform.pictures.calls().size(), calls);
    // Either the file lies in the scene's own folder, as in "/dune/", or its path contains
    // "dynamic".
    EXPECT_TRUE(platform.pictures.calls().last().file.toLocalFile().contains(QStringLiteral("/") + target + QStringLiteral("/"))
                || platform.pictures.calls().last().file.toLocalFile().contains(QStringLiteral("dynamic")))
        << platform.pictures.calls().last().file.toString().toStdString();
    // the posting drops the focus: the page shows the posted scene, its card reads "Posée"
    EXPECT_FALSE(home->focusedPieceId().has_value());
    EXPECT_EQ(home->activePieceId(), target);
    auto *card = item(QStringLiteral("shelfCard-") + target);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        // The badge belongs to a model somewhere below the card, so all its descendants of that
        // type are searched, again on each pass until the text changes.
        for (auto *child : card->findChildren<PieceCardModel *>())
            if (child->badgeTitle() == QStringLiteral("Posée"))
                return true;
        return false;
    }));
    spin(900ms);
    save(QStringLiteral("home-posed"));
}

TEST_F(HomeOnScreen, TheWelcomeCardWithNothingPosted)
{
    open(false);
    EXPECT_FALSE(home->hasActivePiece());
    ASSERT_TRUE(item(QStringLiteral("homeWelcome"))->isVisible());
    spin(600ms);
    save(QStringLiteral("home-welcome"));
    // → shows the second scene of the shelf instead of the empty page
    key(Qt::Key_Right);
    EXPECT_TRUE(home->hasActivePiece());
    EXPECT_EQ(home->activePieceId(), home->shelfPieces().at(1).id);
}

TEST_F(HomeOnScreen, TheUnavailableCatalogue)
{
    // Replaces the catalogue queued by the constructor, and has to do so before open() starts the
    // application.
    server.reply(QStringLiteral("/v2/catalog.json"), {404, {}, "text/plain"});
    open(false);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("homeUnavailable"))->isVisible(); }));
    spin(600ms);
    save(QStringLiteral("home-unavailable"));
    saveForTour(QStringLiteral("unavailable"));

    // a load that runs with no scene yet: the skeleton
    server.reply(QStringLiteral("/v2/catalog.json"), {200, {}, "application/json", LoopbackHttpServer::Behaviour::NeverAnswer});
    // The server never answers, so the load stays pending and the skeleton remains for both sets
    // of pictures. The result is held until the test ends.
    auto loading = app->catalog().load();
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("homeSkeleton"))->isVisible(); }));
    spin(300ms);
    save(QStringLiteral("home-loading"));
    saveForTour(QStringLiteral("loading"));
    Q_UNUSED(loading)
}

TEST_F(HomeOnScreen, BothSchemesWithAFocus)
{
    for (const auto *scheme : {"light", "dark"}) {
        defaults.set(QStringLiteral("appearance"), QString::fromLatin1(scheme));
        // The first pass sets the look before the window exists, the second changes it in the open
        // window, so both ways of taking it on are covered.
        if (!window)
            open();
        spin(300ms);
        EXPECT_EQ(theme->isLight(), QLatin1String(scheme) == QLatin1String("light"));
        key(Qt::Key_Right);
        spin(900ms);
        save(QStringLiteral("home-focus-") + QLatin1String(scheme));
        // Clears the focus so that the dark pass steps from "lac" again and its picture shows the
        // same scene as the light one.
        key(Qt::Key_Escape);
    }
}

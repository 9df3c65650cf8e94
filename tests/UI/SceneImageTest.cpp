/*
 * Checks how scene pictures are decoded, cropped, replaced by a placeholder and kept alive, and
 * how the view for an unavailable catalogue offers a way back. The picture tests write a file,
 * show it in a SceneImage and compare the decoded size and the window's pixels with worked-out
 * values. The catalogue test clicks the view's button and counts requests on a loopback server.
 * The last test needs no window: it follows one image through a loader, a view and the provider,
 * using the provider's count.
 */
#include "DesignFixture.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "Foundation/Defaults.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "TestEnvironment.h"
#include "UI/Cards/SceneImageProvider.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QTest>

namespace {

// A 5K picture in three vertical bands: red, green, blue.
QString writeBands(const QString &path)
{
    QImage image(5120, 2880, QImage::Format_RGB32);
    QPainter painter(&image);
    // The widths 1707, 1706 and 1707 add up to 5120, so the outer bands are equal and the green
    // one sits in the centre.
    painter.fillRect(0, 0, 1707, 2880, Qt::red);
    painter.fillRect(1707, 0, 1706, 2880, Qt::green);
    painter.fillRect(3413, 0, 1707, 2880, Qt::blue);
    painter.end();
    EXPECT_TRUE(image.save(path, "JPG", 90));
    return path;
}

// JPEG shifts pure colours slightly, so these accept a range; pixels blended at a band's edge may
// match none of them.
bool isRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isGreen(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }

} // namespace

class SceneImageTest : public DesignFixture
{
protected:
    // Shows the file in a 200 by 200 frame. Whatever is passed as extra is pasted in as further
    // QML properties.
    QQuickItem *show(const QString &file, const QString &extra = {})
    {
        auto *item = load(QStringLiteral("SceneImage { width: 200; height: 200; source: \"%1\"; %2 }")
                              .arg(QUrl::fromLocalFile(file).toString(), extra));
        EXPECT_TRUE(item);
        return item;
    }
};

TEST_F(SceneImageTest, A5KPictureIsDecodedAtTheSizeShownAndCroppedEqually)
{
    const auto file = writeBands(TestEnvironment::path(QStringLiteral("scene.jpg")));
    auto *scene = show(file);
    ASSERT_TRUE(waitUntil([&] { return scene->property("hasImage").toBool(); }));
    const auto decoded = scene->property("decodedSize").toSizeF();
    // filled: the height fits the frame, the width overflows in proportion
    EXPECT_NEAR(decoded.height(), 200, 1);
    // 200 × 5120 / 2880 gives about 355.6 wide for a height of 200, far below the 5120 pixels in
    // the file.
    EXPECT_NEAR(decoded.width(), 200 * 5120.0 / 2880, 2);

    const auto shot = grab();
    // 78 px cut from each side of the 356 px picture: equal bands of red and blue are left
    int red = 0, blue = 0;
    for (int x = 0; x < 200; ++x) {
        const QColor c = shot.pixelColor(x, 100);
        red += isRed(c);
        blue += isBlue(c);
    }
    EXPECT_NEAR(red, blue, 2);
    // One band is 356 / 3 = 118.7 pixels wide, and 78 are cut from its outer side, which leaves
    // about 40.7.
    EXPECT_NEAR(red, 356.0 / 3 - (356 - 200) / 2.0, 3);
    EXPECT_TRUE(isGreen(shot.pixelColor(100, 100)));
    EXPECT_EQ(shot.pixelColor(201, 100), shot.pixelColor(300, 100)) << "nothing spills out of the frame";
}

TEST_F(SceneImageTest, AScaledPictureShowsItsCentreStillClipped)
{
    const auto file = writeBands(TestEnvironment::path(QStringLiteral("scene.jpg")));
    auto *scene = show(file, QStringLiteral("imageScale: 2"));
    ASSERT_TRUE(waitUntil([&] { return scene->property("hasImage").toBool(); }));
    // A scale of 2 doubles the height shown from 200 to 400, so the picture is decoded larger and
    // not stretched afterwards.
    EXPECT_NEAR(scene->property("decodedSize").toSizeF().height(), 400, 1) << "decoded for the enlarged size";
    const auto shot = grab();
    // At about 711 pixels wide, the frame shows columns 256 to 456 and green covers 237 to 474, so
    // both edges are green as well as the middle.
    for (int x : {2, 100, 197})
        EXPECT_TRUE(isGreen(shot.pixelColor(x, 100))) << x;
    EXPECT_EQ(shot.pixelColor(205, 100), shot.pixelColor(300, 100));
}

TEST_F(SceneImageTest, AMissingOrUnreadableFileLeavesThePlaceholder)
{
    const auto garbage = TestEnvironment::path(QStringLiteral("broken.jpg"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins like a JPEG so that the content fails and not the name; the 26 bytes include the
    // string's closing null.
    file.write(QByteArray("\xFF\xD8\xFF\xE0 not a picture at all", 26));
    file.close();

    for (const auto &path : {TestEnvironment::path(QStringLiteral("absent.jpg")), garbage}) {
        // The shimmer is turned off so that the pixel compared is the plain placeholder colour.
        auto *scene = show(path, QStringLiteral("shimmer: false"));
        // A picture that doesn't come gives nothing to wait for, so a fixed time is allowed to
        // pass.
        spin(std::chrono::milliseconds(300));
        EXPECT_FALSE(scene->property("hasImage").toBool());
        const auto shot = grab();
        EXPECT_TRUE(near(shot.pixelColor(100, 100), theme->colors()->placeholder(), 1)) << path.toStdString();
        delete scene;
    }

    auto *loading = show(TestEnvironment::path(QStringLiteral("absent.jpg")));
    // The shimmer is found by its place among the children, so reordering them in SceneImage
    // breaks this check.
    EXPECT_TRUE(evaluate(loading, QStringLiteral("children[2].visible")).toBool()) << "the shimmer runs while there is no picture";
}

// Without a width and height there is no size to decode for, so even a readable file must stay
// unloaded.
TEST_F(SceneImageTest, NoSizeLoadsNothing)
{
    const auto file = writeBands(TestEnvironment::path(QStringLiteral("scene.jpg")));
    auto *scene = load(QStringLiteral("SceneImage { source: \"%1\" }").arg(QUrl::fromLocalFile(file).toString()));
    spin(std::chrono::milliseconds(300));
    EXPECT_FALSE(scene->property("hasImage").toBool());
    EXPECT_EQ(scene->property("decodedSize").toSizeF(), QSizeF(0, 0));
}

class CatalogUnavailableViewTest : public DesignFixture
{
protected:
    // The session base is static and would carry over into other tests; resetting it here also
    // covers a test that stops at a failed ASSERT.
    ~CatalogUnavailableViewTest() override { ContentAddress::setSessionBase(QString()); }
};

// The first click moves from the local source to the online one and loads it; the second keeps the
// source and loads again.
TEST_F(CatalogUnavailableViewTest, LoadsFromTheOnlineCatalogue)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString()));
    Catalog catalog(Defaults::standard());
    catalog.setSource(Catalog::Source::local);
    // The name has to exist in the root context before the QML below is loaded, since that text
    // refers to it.
    engine->rootContext()->setContextProperty(QStringLiteral("testCatalog"), &catalog);

    auto *view = load(QStringLiteral("CatalogUnavailableView { width: 600; catalog: testCatalog; error: \"<b>catalog.json</b> illisible\" }"),
                      {600, 500});
    ASSERT_TRUE(view);
    EXPECT_EQ(child(view, QStringLiteral("title"))->property("text").toString(), QStringLiteral("Catalogue introuvable"));
    auto *text = child(view, QStringLiteral("text"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("<b>catalog.json</b> illisible"));
    EXPECT_EQ(text->property("textFormat").toInt(), int(Qt::PlainText)) << "outside text is never read as markup";
    auto *button = child(view, QStringLiteral("retryButton"));
    ASSERT_TRUE(button);
    // Read afresh at each call, because the button's title changes once the source is remote.
    const auto label = [&] { return evaluate(button, QStringLiteral("contentItem.title")).toString(); };
    EXPECT_EQ(label(), QStringLiteral("Utiliser le catalogue en ligne"));
    EXPECT_EQ(button->property("kind").toInt(), 0);

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_EQ(catalog.source(), Catalog::Source::remote);
    EXPECT_EQ(label(), QStringLiteral("Réessayer"));
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("/catalog.json")) == 1; }));
    // The first load has to finish before the second click, so that the click counts as a new
    // request.
    ASSERT_TRUE(waitUntil([&] { return !catalog.isLoading(); }));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("/catalog.json")) == 2; }));
    EXPECT_EQ(catalog.source(), Catalog::Source::remote);
    ASSERT_TRUE(waitUntil([&] { return !catalog.isLoading(); }));
    // The view uses the local catalogue, so it is deleted while that object still exists.
    delete view;
}

// A scene picture stays answerable while its loader or a view that shows it
// holds it, however long after the loader moved on, and goes with the last.
TEST(SceneImageProviderTest, APictureLivesWhileALoaderOrAViewHoldsIt)
{
    SceneImageProvider provider;
    const auto filled = [](Qt::GlobalColor colour) {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    // The count is shared by the whole process, so later checks compare with this starting value
    // and not with zero.
    const int before = SceneImageProvider::count();
    HeldSceneImage loader;
    loader.show(filled(Qt::red));
    const QUrl shown = loader.source();
    {
        SceneImageHold view;
        view.setSource(shown);
        // the loader moves on, twice, and lets go
        loader.show(filled(Qt::blue));
        loader.show(filled(Qt::green));
        loader.hide();
        QSize size;
        // The provider expects the id without the leading slash, which mid(1) removes. The size
        // asked for is half of 64 by 36.
        const QImage asked = provider.requestImage(shown.path().mid(1), &size, QSize(32, 18));
        ASSERT_FALSE(asked.isNull());
        EXPECT_EQ(asked.pixelColor(4, 4), QColor(Qt::red));
        // Only the red picture is left: blue went when green replaced it, and green went with
        // hide(), as no view held either.
        EXPECT_EQ(SceneImageProvider::count(), before + 1);
        // the view shows another picture: the first one goes
        view.setSource(QUrl());
        EXPECT_TRUE(SceneImageProvider::image(shown).isNull());
        // Setting the old address again can't bring the picture back; the count stays at its
        // start.
        view.setSource(shown);
        EXPECT_EQ(SceneImageProvider::count(), before);
    }
    // The view's end must not release the picture a second time.
    EXPECT_EQ(SceneImageProvider::count(), before);
}

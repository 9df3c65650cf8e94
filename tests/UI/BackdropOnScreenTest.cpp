/*
 * Shows the scene backdrop in a test window and follows which stills it downloads, displays and
 * fades between. A loopback server supplies a one-scene catalogue with a blue still and a grey
 * rain still, so the colour at the centre tells which picture is on screen. Tests that need it
 * serve and load the catalogue before loading the QML, then switch the weather to change the
 * still. Two others cover a still that cannot be obtained and a backdrop with no scene at all. The
 * server's request counts show what was fetched.
 */
#include "CardServices.h"
#include "DesignFixture.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "Services/Catalog/ContentAddress.h"
#include "UI/Cards/SceneImageProvider.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>

using namespace std::chrono_literals;

namespace {

// JPEG is lossy, so the tests compare the displayed colour within a tolerance and not exactly.
QByteArray jpeg(QColor colour)
{
    QImage image(1600, 900, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", 92));
    return bytes;
}

// Size and hash are computed from the same bytes that the server will send, so the manifest entry
// and the download agree.
QJsonObject file(const QString &path, const QByteArray &bytes)
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("bytes"), bytes.size()},
            {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
}

// Red differs by 80 between the two colours, well beyond the tolerance of 12, so one pixel cannot
// pass for both.
const QColor kBlue(0x30, 0x60, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);

} // namespace

// The window's backdrop over a catalogue served on loopback.
class BackdropOnScreenTest : public DesignFixture
{
protected:
    BackdropOnScreenTest()
    {
        // The QML snippets use testCatalog and testEngine by name, so both must be in the context
        // before anything loads. The engine used here is the QML one; services.engine is what the
        // controls receive.
        auto *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("testCatalog"), &services.catalog);
        context->setContextProperty(QStringLiteral("testEngine"), services.engine.get());
    }
    // The session base is set through a static call and would otherwise outlast this test and
    // point later ones at a stopped server.
    ~BackdropOnScreenTest() override { ContentAddress::setSessionBase(QString()); }

    // One living scene "lac": blue, its own grey still when it rains; the
    // stills are not on disk until someone asks for them.
    void serveCatalogue()
    {
        ASSERT_TRUE(server.start());
        const auto blue = jpeg(kBlue);
        const auto grey = jpeg(kGrey);
        server.reply(QStringLiteral("/v2/scenes/lac/still.jpg"), {200, blue});
        server.reply(QStringLiteral("/v2/scenes/lac/pluie.jpg"), {200, grey});
        const auto entry = CatalogFixtures::entry(
            QStringLiteral("lac"), QStringLiteral("montagnes"),
            {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), file(QStringLiteral("scenes/lac/still.jpg"), blue)}}},
             {QStringLiteral("states"),
              QJsonObject{{QStringLiteral("pluie-jour"), file(QStringLiteral("scenes/lac/pluie.jpg"), grey)}}}});
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(QJsonArray{entry}), "application/json"});
        // The base must be set before the load, which fetches the catalogue from it. It ends in
        // /v2, and the manifest's relative paths follow it, giving /v2/scenes/lac/still.jpg.
        ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + QStringLiteral("/v2")));
        await(services.catalog.load());
        ASSERT_EQ(services.catalog.pieces().size(), 1) << services.catalog.lastError().value_or(QString()).toStdString();
    }
    QQuickItem *backdrop()
    {
        auto *root = load(QStringLiteral("SceneBackdrop { width: 320; height: 200; catalog: testCatalog; engine: testEngine }"), {320, 200});
        // The picture item is taken from the root's fill property and stays null if loading
        // failed, so tests check both pointers.
        fill = root ? root->property("fill").value<QQuickItem *>() : nullptr;
        return root;
    }
    QColor centre() { return grab().pixelColor(160, 100); }

    CardServices services{clock};
    LoopbackHttpServer server;
    QQuickItem *fill = nullptr;
};

TEST_F(BackdropOnScreenTest, TheBackdropSceneIsDownloadedShownAndCrossFadedToTheNewStill)
{
    serveCatalogue();
    auto *root = backdrop();
    ASSERT_TRUE(root && fill);
    ASSERT_TRUE(waitUntil([&] { return fill->property("hasImage").toBool(); }));
    spin(100ms);
    EXPECT_TRUE(near(centre(), kBlue, 12)) << centre().name().toStdString();
    EXPECT_EQ(server.count(QStringLiteral("/v2/scenes/lac/still.jpg")), 1) << "the missing still was downloaded";
    EXPECT_EQ(server.count(QStringLiteral("/v2/scenes/lac/pluie.jpg")), 0) << "only the still that fits now";

    bool sawFade = false, sawBlend = false;
    // Only the weather changes here; the piece stays the same, and its rain state names the grey
    // still.
    services.sky().setOverride(Sky{Weather::pluie, DayMoment::jour});
    // The condition also samples the screen on each poll. It ends once a fade has been seen and is
    // over, so a still that cut in without fading would time out.
    ASSERT_TRUE(waitUntil([&] {
        if (fill->property("fading").toBool()) {
            sawFade = true;
            const auto c = centre();
            // between the two pictures: neither blue nor grey yet
            if (!near(c, kBlue, 12) && !near(c, kGrey, 12))
                sawBlend = true;
        }
        return sawFade && !fill->property("fading").toBool();
    }));
    EXPECT_TRUE(sawBlend) << "the new still fades in over the old one";
    spin(50ms);
    EXPECT_TRUE(near(centre(), kGrey, 12)) << centre().name().toStdString();
    EXPECT_EQ(server.count(QStringLiteral("/v2/scenes/lac/pluie.jpg")), 1);
    EXPECT_LE(SceneImageProvider::count(), 2) << "the provider holds only what the view may still show";
}

TEST_F(BackdropOnScreenTest, UnderReduceMotionTheNewStillCutsIn)
{
    motion.setReduceMotion(true);
    serveCatalogue();
    auto *root = backdrop();
    ASSERT_TRUE(root && fill);
    ASSERT_TRUE(waitUntil([&] { return near(centre(), kBlue, 12); }));
    bool sawFade = false;
    services.sky().setOverride(Sky{Weather::pluie, DayMoment::jour});
    // A fade seen on any poll is remembered until the end, even if it is over by the time grey
    // appears.
    ASSERT_TRUE(waitUntil([&] {
        sawFade = sawFade || fill->property("fading").toBool();
        return near(centre(), kGrey, 12);
    }));
    EXPECT_FALSE(sawFade);
}

TEST_F(BackdropOnScreenTest, AStillOutsideTheManifestIsNeverFetchedAndStaysBlackUnlessShownBefore)
{
    ASSERT_TRUE(server.start());
    auto gone = CardServices::scene(QStringLiteral("importee"), QStringLiteral("Importée"));
    // The piece still names this file, but it is no longer on disk, and this test loads no
    // catalogue that could tell where to fetch it.
    QFile::remove(gone.still.toLocalFile());
    const auto shown = CardServices::scene(QStringLiteral("lac"), QStringLiteral("Le lac"), kBlue);
    engine->rootContext()->setContextProperty(QStringLiteral("gone"), QVariant::fromValue(gone));
    engine->rootContext()->setContextProperty(QStringLiteral("shown"), QVariant::fromValue(shown));

    auto *root = load(QStringLiteral("SceneImageFill { width: 320; height: 200; piece: gone; catalog: testCatalog; engine: testEngine }"), {320, 200});
    ASSERT_TRUE(root);
    ASSERT_TRUE(waitUntil([&] { return !root->property("loader").value<QObject *>()->property("loading").toBool(); }));
    // The extra time lets a late request or picture turn up before the test asserts that there was
    // none.
    spin(200ms);
    EXPECT_TRUE(near(centre(), Qt::black, 2)) << centre().name().toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    // Removes the first fill, so the black it showed cannot be mistaken for the next one's
    // picture.
    delete root;

    root = load(QStringLiteral("SceneImageFill { width: 320; height: 200; piece: shown; catalog: testCatalog; engine: testEngine }"), {320, 200});
    ASSERT_TRUE(waitUntil([&] { return root->property("hasImage").toBool(); }));
    spin(100ms);
    EXPECT_TRUE(near(centre(), kBlue, 14)) << centre().name().toStdString();
    // The same item goes from a piece it has shown to one it cannot load. Unlike the first fill,
    // which had no earlier picture and was black, it must keep the blue.
    root->setProperty("piece", QVariant::fromValue(gone));
    ASSERT_TRUE(waitUntil([&] { return !root->property("loader").value<QObject *>()->property("loading").toBool(); }));
    spin(200ms);
    EXPECT_TRUE(near(centre(), kBlue, 14)) << "the last picture stays";
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(BackdropOnScreenTest, NothingToShowLeavesTheWindowColour)
{
    auto *root = backdrop();
    ASSERT_TRUE(root && fill);
    spin(200ms);
    // No catalogue was served, so there is no scene. The fill hides itself and the theme's
    // background shows, not the black of a scene whose still is missing.
    EXPECT_FALSE(fill->isVisible());
    EXPECT_TRUE(near(centre(), theme->colors()->bg(), 1));
}

#include "../AudioScreensFixture.h"
#include "../TextFit.h"

#include "App/Navigator.h"
#include "Await.h"
#include "LoopbackHttpServer.h"
#include "UI/Ambiance/AmbianceModel.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The page over the gallery's scene, as the gallery shows it: it owns the
// full-frame switch and hands the page its services.
const char *kGallery = R"(
Rectangle {
    id: gallery
    width: 1100; height: 760
    color: Theme.colors.bg
    property url picture
    property bool full: false
    Environment.interfaceClaire: Theme.light
    Environment.contemplation: full
    Environment.onContemplationWanted: on => full = on
    Image { anchors.fill: parent; source: gallery.picture; fillMode: Image.PreserveAspectCrop }
    AmbianceView {
        id: page
        objectName: "page"
        anchors.fill: parent
    }
    // a text field over the page
    TextInput { objectName: "nameField"; x: 20; y: 20; width: 120; height: 20; text: "Mon mix"; color: Theme.colors.ink }
}
)";

} // namespace

class AmbianceViewOnScreenTest : public AudioScreensFixture
{
protected:
    QQuickItem *gallery()
    {
        auto *root = load(QString::fromUtf8(kGallery), {1100, 760});
        if (!root)
            return nullptr;
        root->setProperty("picture", QUrl::fromLocalFile(backdrop));
        page = child(root, QStringLiteral("page"));
        setObject(page, "mixer", h.mixer.get());
        setObject(page, "library", &h.library);
        setObject(page, "wallpaper", &engine);
        setObject(page, "catalog", &catalog);
        setObject(page, "navigation", &navigator);
        model = qobject_cast<AmbianceModel *>(page->property("model").value<QObject *>());
        spin(600ms); // the picture decoded, the panel risen
        return root;
    }
    void clickAt(QPoint point)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, point);
        spin(50ms);
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QString backdrop = writeBackdrop(TestEnvironment::path(QStringLiteral("soir.png")));
    Navigator navigator;
    QQuickItem *page = nullptr;
    AmbianceModel *model = nullptr;
};

TEST_F(AmbianceViewOnScreenTest, ThePageWithContentInBothSchemesAndInFullFrame)
{
    loadSounds();
    ASSERT_TRUE(await(engine.apply(postedScene(backdrop), displays.displays(), nullptr, true)));
    h.mixer->play();
    ASSERT_TRUE(waitUntil([&] { return h.mixer->nowPlaying().has_value(); }));
    h.mixer->setTimer(SleepTimer::m25);
    h.run(12s, 100ms);
    setAppearance(QStringLiteral("light"));
    auto *root = gallery();
    ASSERT_TRUE(root && model);

    EXPECT_EQ(model->panel(), AmbianceModel::Panel::content);
    EXPECT_EQ(child(page, QStringLiteral("summaryLine"))->property("text").toString(),
              QStringLiteral("Son pluie (40 %) · Son vent (25 %) — Calé sur ta scène et ton ciel réel"));
    EXPECT_EQ(child(page, QStringLiteral("timerText"))->property("text").toString(), QStringLiteral("24:48"));
    EXPECT_TRUE(child(page, QStringLiteral("timerFocusWord"))->isVisible());
    EXPECT_DOUBLE_EQ(child(page, QStringLiteral("consoleProgress"))->opacity(), 1);

    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
        setAppearance(i == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
        spin(400ms);
        shots[i] = grab();
        ASSERT_FALSE(shots[i].isNull());
    }
    save(pair(shots[0], shots[1]), QStringLiteral("ambiance-content.png"));
    setAppearance(QStringLiteral("light"));

    // the scene line opens the posted scene's page
    clickAt(centreOf(child(page, QStringLiteral("sceneLine"))));
    EXPECT_EQ(navigator.pending(), QStringLiteral("piece:lac-du-soir"));

    // a click on the progress bar moves the track there
    auto *track = child(page, QStringLiteral("track"));
    const double fraction = 0.125; // 23 s of the 184
    clickAt(track->mapToScene(QPointF(5 + fraction * (track->width() - 10), 8)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return std::abs(h.mixer->musicElapsed().value_or(0) - 23) < 1; }))
        << h.mixer->musicElapsed().value_or(-1);

    // a click on the scene above the header while a name is being edited
    // only ends the editing
    const QPoint scene(550, 150);
    auto *field = child(root, QStringLiteral("nameField"));
    clickAt(centreOf(field));
    ASSERT_TRUE(field->hasActiveFocus());
    clickAt(scene);
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(root->property("full").toBool());
    spin(400ms);
    EXPECT_TRUE(child(page, QStringLiteral("front"))->isVisible());

    // then it asks for full frame: only the scene shows, and a click
    // anywhere brings the page back
    clickAt(scene);
    EXPECT_TRUE(root->property("full").toBool());
    spin(500ms);
    EXPECT_FALSE(child(page, QStringLiteral("front"))->isVisible());
    save(grab(), QStringLiteral("ambiance-full-frame.png"));
    clickAt(QPoint(300, 680)); // where the panel was
    EXPECT_FALSE(root->property("full").toBool());
    spin(500ms);
    EXPECT_TRUE(child(page, QStringLiteral("front"))->isVisible());

    // the sleep timer's menu, from its button at the window's right, opens
    // whole inside the window
    auto *timer = child(page, QStringLiteral("timerButton"));
    ASSERT_TRUE(timer);
    clickAt(centreOf(timer));
    auto *menu = page->findChild<QObject *>(QStringLiteral("timerMenu"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    spin(300ms);
    // whole inside the window, every row whole inside it
    EXPECT_GE(menu->property("count").toInt(), 8);
    const QStringList faults = TextFit::menuFaults(menu);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    save(grab(), QStringLiteral("ambiance-timer-menu.png"));
    QMetaObject::invokeMethod(menu, "close");
}

TEST_F(AmbianceViewOnScreenTest, LoadingThenEmptyWithItsErrorThenTheStudioAfterARetry)
{
    // a sound catalogue that does not answer: the shimmer
    LoopbackHttpServer server;
    ASSERT_TRUE(server.start());
    LoopbackHttpServer::Reply silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.reply(QStringLiteral("/sons/audio.json"), silent);
    // kept past the test: its load never ends
    auto *downloader = new Downloader;
    auto &waiting = *new AudioLibrary(downloader);
    waiting.load(QUrl(server.baseUrl().toString() + QStringLiteral("/sons")));
    ASSERT_TRUE(waitUntil([&] { return waiting.isLoading(); }));
    // sounds without music: no track playing nor lined up, the console's
    // progress is dimmed
    h.load({MixerFixtures::sound(QStringLiteral("pluie"))}, {});
    auto *root = gallery();
    ASSERT_TRUE(root);
    EXPECT_DOUBLE_EQ(child(page, QStringLiteral("consoleProgress"))->opacity(), 0.35);
    loadSounds();
    setObject(page, "mixer", h.mixer.get());
    setObject(page, "library", &waiting);
    spin(300ms);
    EXPECT_EQ(model->panel(), AmbianceModel::Panel::loading);
    EXPECT_EQ(model->sceneLine(), QStringLiteral("AMBIANCE SONORE"));
    save(grab(), QStringLiteral("ambiance-loading.png"));

    // one that failed: the empty state with the error, and the retry
    const auto folder = TestEnvironment::path(QStringLiteral("sons-casses"));
    writeFile(folder + QStringLiteral("/audio.json"), QByteArray("{ pas du json"));
    AudioLibrary broken(downloader);
    await(broken.load(QUrl::fromLocalFile(folder)));
    ASSERT_TRUE(broken.lastError().has_value());
    setObject(page, "library", &broken);
    spin(300ms);
    EXPECT_EQ(model->panel(), AmbianceModel::Panel::empty);
    auto *empty = child(page, QStringLiteral("empty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(child(empty, QStringLiteral("text"))->property("text").toString(), *broken.lastError());
    save(grab(), QStringLiteral("ambiance-empty.png"));

    writeFile(folder + QStringLiteral("/audio.json"),
              MixerFixtures::catalogue({MixerFixtures::sound(QStringLiteral("pluie"))}, {}));
    clickAt(centreOf(child(page, QStringLiteral("retryButton"))));
    ASSERT_TRUE(waitUntil([&] { return model->panel() == AmbianceModel::Panel::content; }));
    spin(100ms);
    EXPECT_TRUE(child(page, QStringLiteral("console"))->isVisible());
}

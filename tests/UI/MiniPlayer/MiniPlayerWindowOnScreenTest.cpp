#include "../AudioScreensFixture.h"

#include "App/MiniPlayer.h"
#include "UI/Design/FloatingPanel.h"
#include "UI/MiniPlayer/QuickMiniPlayerWindow.h"

#include "Platform/Linux/X11WindowKinds.h"
#include "Platform/Testing/TestCompositing.h"
#include "Platform/Testing/TestWidgetCenter.h"

#include "Await.h"
#include "XClient.h"

#include <QGuiApplication>
#include <QProcess>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

using namespace std::chrono_literals;
using Size = MiniPlayerControl::Size;

namespace {

// Another client of the display: the user's pointer and keyboard, and what
// the window manager says.
using User = XClient;

constexpr uint8_t kSpace = 65;
constexpr uint8_t kEscape = 9;

const char *kGallery = R"(
Rectangle {
    width: 500; height: 300
    color: "#335"
}
)";

} // namespace

// The mini player in its own floating window on the test display, under a
// window manager, beside a window standing for the gallery.
class MiniPlayerWindowOnScreenTest : public AudioScreensFixture
{
protected:
    void SetUp() override
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing: tools/install-deps.sh installs it";
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return user.hasWindowManager(); }));
        spin(300ms);

        loadSounds();
        ASSERT_TRUE(await(engine.apply(postedScene(backdrop), displays.displays(), nullptr, true)));
        mini.togglePlayback = [this] {
            if (h.mixer->isPlaying())
                h.mixer->pause(PauseReason::user);
            else
                h.mixer->play();
        };
        mini.shouldAppear = [this] { return h.mixer->isPlaying(); };
        mini.openGallery = [this] { galleryWindow->showNormal(); };
        quick = std::make_unique<QuickMiniPlayerWindow>(
            factory, QVariantMap{{QStringLiteral("mini"), QVariant::fromValue<QObject *>(&mini)},
                                 {QStringLiteral("mixer"), QVariant::fromValue<QObject *>(h.mixer.get())},
                                 {QStringLiteral("library"), QVariant::fromValue<QObject *>(&h.library)},
                                 {QStringLiteral("wallpaper"), QVariant::fromValue<QObject *>(&engine)},
                                 {QStringLiteral("catalog"), QVariant::fromValue<QObject *>(&catalog)}});
        mini.setWindow(quick.get());

        // the gallery, active
        load(QString::fromUtf8(kGallery), {500, 300});
        galleryWindow = window.get();
        galleryWindow->setObjectName(QStringLiteral("gallery"));
        galleryWindow->setPosition(60, 60);
        galleryWindow->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == galleryWindow; }));
    }
    void TearDown() override
    {
        mini.setWindow(nullptr);
        quick.reset();
        spin(50ms);
        windowManager.terminate();
        windowManager.waitForFinished(3000);
    }

    QQuickWindow *miniWindow() const { return quick->window(); }
    static void saveShot(const QImage &image, const QString &name)
    {
        const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/mini-player");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name));
    }
    QPoint globalCentreOf(const QString &name)
    {
        auto *item = child(quick->content(), name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        if (!item)
            return {};
        return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    bool shownAndExposed()
    {
        return waitUntil([&] { return miniWindow() && miniWindow()->isExposed(); });
    }

    QProcess windowManager;
    User user;
    QString backdrop = writeBackdrop(TestEnvironment::path(QStringLiteral("soir.png")));
    Platform::Testing::TestWidgetCenter widgets;
    Platform::X11WindowKinds kinds;
    Platform::Testing::TestCompositing compositing{false};
    FloatingPanel factory{*DesignSetup::engine, kinds, compositing};
    MiniPlayer mini{engineDefaults, h.clock, TestEngineFacilities::motion, widgets};
    std::unique_ptr<QuickMiniPlayerWindow> quick;
    QQuickWindow *galleryWindow = nullptr;
};

TEST_F(MiniPlayerWindowOnScreenTest, ShowsBesideTheActiveGalleryAndActsOnTheFirstClick)
{
    mini.show();
    ASSERT_TRUE(shownAndExposed());
    spin(300ms);
    // 24 px from the primary screen's bottom-right corner, the gallery still active
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize dims = MiniPlayerControl::dimensions(Size::normal);
    const QRect corner(area.x() + area.width() - 24 - dims.width(), area.y() + area.height() - 24 - dims.height(),
                       dims.width(), dims.height());
    // the window manager may take a while to map it where it asked, on a busy machine
    ASSERT_TRUE(waitUntil([&] { return miniWindow()->geometry() == corner; }, 15s))
        << miniWindow()->geometry().x() << "," << miniWindow()->geometry().y() << " "
        << miniWindow()->geometry().width() << "x" << miniWindow()->geometry().height();
    EXPECT_EQ(QGuiApplication::focusWindow(), galleryWindow);
    saveShot(miniWindow()->grabWindow(), QStringLiteral("window-normal.png"));

    // the first click on play acts, and leaves the gallery active
    const bool playing = h.mixer->isPlaying();
    user.click(globalCentreOf(QStringLiteral("playButton")));
    EXPECT_TRUE(waitUntil([&] { return h.mixer->isPlaying() != playing; }));
    EXPECT_EQ(QGuiApplication::focusWindow(), galleryWindow);

    // a press on the empty area moves it and gives it the keyboard
    const QPoint start = miniWindow()->mapToGlobal(QPoint(8, 8));
    const QPoint before = miniWindow()->position();
    user.moveTo(start);
    spin(80ms);
    user.press();
    spin(150ms);
    for (int step = 1; step <= 10; ++step) {
        user.moveTo(start - QPoint(12 * step, 6 * step));
        spin(30ms);
    }
    user.release();
    // the window manager's move begins once the pointer has left the press
    // (the first step): from there on the window follows the pointer
    const QPoint moved = before - QPoint(120, 60) + QPoint(12, 6);
    ASSERT_TRUE(waitUntil([&] { return miniWindow()->position() == moved; }))
        << miniWindow()->position().x() << "," << miniWindow()->position().y();
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == miniWindow(); }));
    const auto saved = engineDefaults.dictionary(MiniPlayer::frameKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("x")).toInt(), moved.x());

    // Space plays and pauses, once even with the clicked play button focused;
    // Escape closes
    if (!h.mixer->isPlaying())
        h.mixer->play();
    user.key(kSpace);
    EXPECT_TRUE(waitUntil([&] { return !h.mixer->isPlaying(); }));
    spin(200ms);
    EXPECT_FALSE(h.mixer->isPlaying());
    user.key(kSpace);
    EXPECT_TRUE(waitUntil([&] { return h.mixer->isPlaying(); }));
    user.key(kEscape);
    EXPECT_TRUE(waitUntil([&] { return !mini.isOpen(); }));
    spin(100ms);
    EXPECT_EQ(miniWindow(), nullptr);
}

TEST_F(MiniPlayerWindowOnScreenTest, ASavedFrameOffScreenComesBackInside)
{
    engineDefaults.set(MiniPlayer::frameKey(), QVariantMap{{QStringLiteral("x"), 5000},
                                                          {QStringLiteral("y"), 4000},
                                                          {QStringLiteral("width"), 356},
                                                          {QStringLiteral("height"), 152}});
    mini.show();
    ASSERT_TRUE(shownAndExposed());
    spin(200ms);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(miniWindow()->geometry())) << miniWindow()->x() << "," << miniWindow()->y();
}

namespace {

QQuickWindow *shownWindowNamed(const QString &name)
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QQuickWindow *>(w);
    }
    return nullptr;
}

double luminanceAt(const QImage &image, QPoint at)
{
    return qGray(image.pixel(at)) / 255.0;
}

} // namespace

// The compact panel is 64 px high, far less than its menu: the menu opens in
// a window of its own, whole inside the screen's free area, dark like the
// panel; a choice acts and closes it, Escape and a press elsewhere close it
// without acting.
TEST_F(MiniPlayerWindowOnScreenTest, TheCompactPanelsMenuOpensWholeAndDarkOutsideThePanel)
{
    mini.setSize(Size::compact);
    mini.show();
    ASSERT_TRUE(shownAndExposed());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(waitUntil([&] { return miniWindow()->height() == 64 && area.contains(miniWindow()->geometry()); }, 15s));
    spin(300ms);
    const QPoint onPanel = miniWindow()->mapToGlobal(QPoint(miniWindow()->width() / 2, 8));

    const auto openMenu = [&] {
        user.moveTo(onPanel);
        spin(80ms);
        user.press(3);
        spin(40ms);
        user.release(3);
        return waitUntil([&] {
            QQuickWindow *menu = shownWindowNamed(QStringLiteral("miniContextMenu"));
            return menu && menu->isExposed() && menu->height() > 64;
        });
    };
    ASSERT_TRUE(openMenu()) << "no menu window";
    QQuickWindow *menu = shownWindowNamed(QStringLiteral("miniContextMenu"));
    spin(300ms);
    const QRect frame = menu->geometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_GT(frame.height(), miniWindow()->height());
    EXPECT_FALSE(miniWindow()->geometry().contains(frame));
    // the compact size's three commands, each whole inside the menu's window
    for (const char *id : {"gallery", "grow", "close"}) {
        QQuickItem *row = child(menu->contentItem(), QStringLiteral("miniMenu.") + QLatin1String(id));
        ASSERT_NE(row, nullptr) << id;
        EXPECT_TRUE(row->isVisible()) << id;
        const QRectF inWindow = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        EXPECT_TRUE(QRectF(0, 0, menu->width(), menu->height()).contains(inWindow)) << id;
    }
    EXPECT_EQ(child(menu->contentItem(), QStringLiteral("miniMenu.shrink")), nullptr);
    // dark like the panel, whatever the application's look
    const QImage drawn = menu->grabWindow();
    EXPECT_LT(luminanceAt(drawn, QPoint(drawn.width() - 12, drawn.height() / 2)), 0.2);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    saveShot(screen.copy(frame.united(miniWindow()->geometry()).adjusted(-40, -40, 40, 40)),
             QStringLiteral("compact-menu.png"));

    // Escape closes it, and nothing happened
    user.key(kEscape);
    EXPECT_TRUE(waitUntil([&] { return shownWindowNamed(QStringLiteral("miniContextMenu")) == nullptr; }));
    EXPECT_EQ(mini.size(), Size::compact);
    EXPECT_TRUE(mini.isOpen());

    // a press elsewhere on the screen closes it without acting there
    ASSERT_TRUE(openMenu());
    const bool playing = h.mixer->isPlaying();
    user.click(galleryWindow->mapToGlobal(QPoint(250, 150)));
    EXPECT_TRUE(waitUntil([&] { return shownWindowNamed(QStringLiteral("miniContextMenu")) == nullptr; }));
    EXPECT_EQ(h.mixer->isPlaying(), playing);
    EXPECT_TRUE(mini.isOpen());

    // a choice acts and closes it
    ASSERT_TRUE(openMenu());
    menu = shownWindowNamed(QStringLiteral("miniContextMenu"));
    QQuickItem *grow = child(menu->contentItem(), QStringLiteral("miniMenu.grow"));
    ASSERT_NE(grow, nullptr);
    spin(200ms);
    user.click(menu->mapToGlobal(grow->mapToScene(QPointF(grow->width() / 2, grow->height() / 2)).toPoint()));
    EXPECT_TRUE(waitUntil([&] { return mini.size() == Size::normal; }));
    EXPECT_TRUE(waitUntil([&] { return shownWindowNamed(QStringLiteral("miniContextMenu")) == nullptr; }));
}

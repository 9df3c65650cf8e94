/*
 * Puts the scene host through its work with a real gallery window: making and losing the window,
 * placing it on a screen, its sheets, quitting, the taskbar setting and incoming links. build()
 * makes the host over the settings as they stand, so a test that needs another starting state
 * changes them first; openGallery() then goes through the coordinator to the host. A quit only
 * raises `terminations`, because the fixture replaces the real ending with a counter. The page on
 * view is read back with destination(), which asks the GalleryState inside the open window.
 */
#include "UI/Shell/GalleryState.h"
#include "UI/Shell/SceneHost.h"

#include "WindowFixture.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

class SceneHostTest : public WindowFixture
{
};

} // namespace

TEST_F(SceneHostTest, TheGalleryWindowIsMadeOnDemandAndGoesWhenClosed)
{
    build();
    EXPECT_EQ(host->gallery(), nullptr);
    QQuickWindow *window = openGallery();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("gallery"));
    EXPECT_EQ(window->minimumSize(), QSize(1024, 640));
    EXPECT_EQ(window->title(), QStringLiteral("Morivane"));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    app->navigator().go(QStringLiteral("settings"));
    EXPECT_EQ(destination(), QStringLiteral("settings"));

    // A QPointer turns null when its object is destroyed, so the wait ends once the window is
    // really gone and not merely hidden. `window` itself dangles from then on.
    QPointer<QQuickWindow> closed(window);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(host->gallery(), nullptr);
    // closing never quits
    EXPECT_EQ(terminations, 0);

    // a new window starts on a fresh root
    openGallery();
    EXPECT_EQ(destination(), QStringLiteral("home"));
}

// The wanted size is 1280 by 800, cut down where the screen is smaller, then centred in the
// available area. On 1920 by 1080 that gives (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140.
// An area that does not start at zero adds its own corner: 1920 + 320 = 2240 and 30 + 125 = 155.
TEST_F(SceneHostTest, TheWindowIsFittedToTheScreenAndCentred)
{
    struct Case
    {
        QRect available;
        QRect expected;
    };
    const QList<Case> cases = {
        {{0, 0, 1920, 1080}, {320, 140, 1280, 800}},
        {{1920, 30, 1920, 1050}, {2240, 155, 1280, 800}},
        // a small screen: as large as it allows, never below the minimum it can hold
        {{0, 0, 1100, 700}, {0, 0, 1100, 700}},
        {{0, 0, 1200, 900}, {0, 50, 1200, 800}},
        {{0, 0, 800, 600}, {0, 0, 800, 600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SceneHost::fittedGeometry(c.available), c.expected) << c.available.width();

    // a window no screen shows any more comes back to the primary one
    const QList<QRect> screens{{0, 0, 1920, 1050}, {1920, 0, 1920, 1050}};
    const QRect primary = screens.first();
    EXPECT_EQ(SceneHost::keptOnScreen({3000, 100, 1280, 800}, screens, primary), QRect(3000, 100, 1280, 800));
    // Just 40 by 150 pixels of this window lie on the second screen, which ends at x = 3840 and y
    // = 1050, and that overlap is enough to leave it where it is.
    EXPECT_EQ(SceneHost::keptOnScreen({3800, 900, 1280, 800}, screens, primary), QRect(3800, 900, 1280, 800));
    // At x = 4000 the window is past both screens, so it is centred on the primary one: (1920 -
    // 1280) / 2 = 320 and (1050 - 800) / 2 = 125.
    EXPECT_EQ(SceneHost::keptOnScreen({4000, 100, 1280, 800}, screens, primary), QRect(320, 125, 1280, 800));
    EXPECT_EQ(SceneHost::keptOnScreen({-1400, -900, 1280, 800}, screens, primary), QRect(320, 125, 1280, 800));
}

TEST_F(SceneHostTest, QuittingClosesTheOnboardingSheetFirstAndItsDismissalQuits)
{
    // The fixture marks the onboarding as done. The key has to go before build() makes the host,
    // which then wants the sheet shown.
    defaults.remove(QStringLiteral("hasOnboarded"));
    build();
    EXPECT_TRUE(host->showOnboarding());

    // no sheet on any window: at once, and the onboarding is offered again next time
    host->requestQuit();
    EXPECT_EQ(terminations, 1);

    // the sheet up: it closes, then its dismissal ends the application
    host->sheetOpened(SceneHost::kOnboardingSheet);
    EXPECT_TRUE(host->gallerySheetOpen());
    // With the sheet up the request is only remembered: showOnboarding turns false so that the
    // sheet goes, and sheetClosed() does the ending. `hasOnboarded` stays unset, since a sheet
    // closed by a quit does not count as finished.
    host->requestQuit();
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(host->quitRequested());
    EXPECT_FALSE(host->showOnboarding());
    host->sheetClosed(SceneHost::kOnboardingSheet);
    EXPECT_EQ(terminations, 2);
    EXPECT_FALSE(host->gallerySheetOpen());
    EXPECT_EQ(defaults.boolean(QStringLiteral("hasOnboarded")), std::nullopt);
}

TEST_F(SceneHostTest, AnotherSheetDoesNotHoldTheQuitBackAndDismissingTheOnboardingStoresIt)
{
    build();
    host->sheetOpened(QStringLiteral("shortcuts"));
    EXPECT_TRUE(host->gallerySheetOpen());
    host->requestQuit();
    EXPECT_EQ(terminations, 1);

    // shown again (the settings page or the Help menu), then finished
    host->setShowOnboarding(true);
    host->sheetOpened(SceneHost::kOnboardingSheet);
    // The quit above has already been carried out, so this dismissal must not end the application
    // again: the count stays at 1.
    host->setShowOnboarding(false);
    host->sheetClosed(SceneHost::kOnboardingSheet);
    EXPECT_EQ(defaults.boolean(QStringLiteral("hasOnboarded")), true);
    EXPECT_EQ(terminations, 1);
}

TEST_F(SceneHostTest, TheSheetHostTellsTheSceneHostAndHoldsThePageBack)
{
    // the sheet named by its file (built only while it shows, its dismiss()
    // told as dismissed()) or given as a component
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Sheet.qml"));
    {
        // The inner scope closes the file, which flushes it to disk before the engine reads it.
        QFile sheet(file);
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write("import QtQuick\nRectangle { objectName: 'sheet'; width: 100; height: 80; signal dismiss() }\n");
    }
    struct Case
    {
        const char *sheet;
        bool dismissesItself;
    };
    const QList<Case> cases = {
        {"source: Qt.resolvedUrl('Sheet.qml')", true},
        {"sheet: Component { Rectangle { objectName: 'sheet'; width: 100; height: 80 } }", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        // Each pass needs an onboarding still to be shown, and the pass before stored it as done.
        // The component and its root die at the end of a pass, before the next build() replaces
        // the host whose engine they use.
        defaults.remove(QStringLiteral("hasOnboarded"));
        build();
        QQmlComponent component(&host->engine());
        // Root.qml is never written. Its address only serves as the base against which
        // Qt.resolvedUrl('Sheet.qml') finds the file in the temporary folder.
        component.setData(QStringLiteral(R"(
            import QtQuick
            import Morivane.UI
            Item {
                width: 400; height: 300
                SheetHost {
                    objectName: "host"
                    anchors.fill: parent
                    name: "onboarding"
                    shown: AppServices.host.showOnboarding
                    onDismissed: AppServices.host.showOnboarding = false
                    %1
                }
            })").arg(QLatin1String(c.sheet)).toUtf8(),
                          QUrl::fromLocalFile(folder.filePath(QStringLiteral("Root.qml"))));
        std::unique_ptr<QObject> root(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        auto *sheet = root->findChild<QObject *>(QStringLiteral("sheet"));
        ASSERT_NE(sheet, nullptr);
        // Nobody called sheetOpened() here: the SheetHost item reported the sheet by itself.
        EXPECT_TRUE(host->gallerySheetOpen());
        // the onboarding closes itself: that is its dismissal
        if (c.dismissesItself)
            QMetaObject::invokeMethod(sheet, "dismiss");
        else
            host->setShowOnboarding(false);
        EXPECT_FALSE(host->showOnboarding());
        EXPECT_FALSE(host->gallerySheetOpen());
        EXPECT_EQ(defaults.boolean(QStringLiteral("hasOnboarded")), true);
    }
}

TEST_F(SceneHostTest, EachGalleryWindowFollowsTheTaskbarSetting)
{
    defaults.set(SceneHost::kHideDockIconKey, true);
    build();
    QQuickWindow *window = openGallery();
    EXPECT_EQ(taskbar.hidden(window), true);
    // The setting reaches a window that is already open, with no new build and no wait.
    defaults.set(SceneHost::kHideDockIconKey, false);
    EXPECT_EQ(taskbar.hidden(window), false);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return host->gallery() == nullptr; }));
    defaults.set(SceneHost::kHideDockIconKey, true);
    QQuickWindow *again = openGallery();
    EXPECT_EQ(taskbar.hidden(again), true);
}

TEST_F(SceneHostTest, ALinkGoesToTheRootOrWaitsForTheNextOne)
{
    build();
    // No window exists yet, so the host keeps the link and the next gallery root starts on its
    // page. With a root up the second link goes straight there, and nothing is left for
    // takePendingLink().
    host->deliverLink(QStringLiteral("morivane://page/schedule"));
    openGallery();
    EXPECT_EQ(destination(), QStringLiteral("schedule"));
    host->deliverLink(QStringLiteral("morivane://page/mine"));
    EXPECT_EQ(destination(), QStringLiteral("mine"));
    EXPECT_EQ(host->takePendingLink(), QString());
}

/*
 * Loads the real schedule page in a window, clicks it as a user would and saves pictures of it. A
 * test loads and posts its scenes first, then calls `openPage()`, which builds the QML around the
 * services and starts recording the page's `navigate` signal. Items are then found by object name,
 * with hidden ones set apart because the page builds its panel for two layouts. Clicks are judged
 * by the last recorded navigation or by the gallery's contemplation flag, and `save()` also checks
 * how the texts fit.
 */
#include "../DesignFixture.h"
#include "../TextFit.h"
#include "ScheduleServices.h"

#include "UI/Shell/GalleryState.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <iostream>

using namespace std::chrono_literals;

namespace {

// With the clock at noon the 0.5 entry, "midi", is the one in force: 0.5 × 24 is 12:00.
const QList<std::pair<QString, double>> kDay{
    {QStringLiteral("aube"), 0.25}, {QStringLiteral("matin"), 0.35}, {QStringLiteral("midi"), 0.5},
    {QStringLiteral("soir"), 0.75}, {QStringLiteral("nuit"), 0.9}};

} // namespace

// The real page over the scene behind the gallery, on the services of the
// test, with the interface's clock at noon.
class ScheduleOnScreenTest : public ::testing::Test, public DesignSetup
{
protected:
    ScheduleOnScreenTest()
    {
        // The default locale is shared by the whole process, so the destructor sets it to C again
        // to keep French out of the tests that follow.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // `engine` is the QML engine of the design setup; the wallpaper engine is
        // `services.engine`. These names must be registered before `openPage()` loads the QML
        // text, which refers to them.
        auto *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("testCatalog"), &services.catalog);
        context->setContextProperty(QStringLiteral("testEngine"), services.engine.get());
        context->setContextProperty(QStringLiteral("testRotation"), services.rotation.get());
        context->setContextProperty(QStringLiteral("testGallery"), &gallery);
    }
    ~ScheduleOnScreenTest() override { QLocale::setDefault(QLocale::c()); }

    // Returns null after recording a failure when the QML does not load, so callers assert on the
    // result. The helpers below use `page` and `navigations`, which are null until this has
    // succeeded.
    QQuickItem *openPage(QSize size = {1280, 800})
    {
        root = load(QStringLiteral(
                        "Item {\n"
                        "  anchors.fill: parent\n"
                        "  property alias page: page\n"
                        "  Environment.interfaceClaire: Theme.light\n"
                        "  Rectangle { anchors.fill: parent; color: Theme.colors.bg }\n"
                        "  SceneBackdrop { anchors.fill: parent; catalog: testCatalog; engine: testEngine }\n"
                        "  ScheduleView { id: page; anchors.fill: parent; gallery: testGallery; catalog: testCatalog;\n"
                        "                 wallpaper: testEngine; rotationService: testRotation }\n"
                        "}"),
                    size);
        EXPECT_TRUE(root);
        if (!root)
            return nullptr;
        page = root->property("page").value<QQuickItem *>();
        // `page` is known here just as a QQuickItem, which has no `navigate` member, so the signal
        // has to be named by its text signature.
        navigations = std::make_unique<QSignalSpy>(page, SIGNAL(navigate(QString)));
        spin(500ms); // the panel's entrance and the thumbnails
        return page;
    }
    // Every item of that name under the page, in the order drawn; the page
    // builds its panel for both layouts, only one of them shown.
    QList<QQuickItem *> all(const QString &name) const
    {
        // Walks the visual tree depth first, a parent before its children. It needs a
        // `std::function` because the lambda calls itself. Hidden items are included, so callers
        // filter them.
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (at->objectName() == name)
                found.append(at);
            for (auto *below : at->childItems())
                walk(below);
        };
        walk(page);
        return found;
    }
    // Picks the first visible match, since the same name can exist in both layouts. When none is
    // visible the test is marked as failed, and the first hidden match, or null, is returned.
    QQuickItem *item(const QString &name) const
    {
        const auto found = all(name);
        for (auto *candidate : found) {
            if (candidate->isVisible())
                return candidate;
        }
        ADD_FAILURE() << "nothing shown named " << name.toStdString();
        return found.isEmpty() ? nullptr : found.first();
    }
    // `isVisible()` takes the parents into account, but `opacity()` is the item's own. An item
    // inside a faded parent still counts as shown, so a fade must be checked on the item that
    // carries it.
    bool shown(const QString &name) const
    {
        for (auto *candidate : all(name)) {
            if (candidate->isVisible() && candidate->opacity() > 0)
                return true;
        }
        return false;
    }
    // `at` is in the target's own coordinates, and a negative x stands for its centre. The mouse
    // event goes to the window, so the point is mapped to the scene first.
    void click(QQuickItem *target, QPointF at = {-1, -1})
    {
        ASSERT_TRUE(target);
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
        spin(50ms);
    }
    // Gives the latest destination since the page opened, or an empty string. A click that sends
    // nothing leaves the previous value in place, so a repeated destination has to be proved by
    // the count.
    QString lastNavigation() const
    {
        return navigations->isEmpty() ? QString() : navigations->last().first().toString();
    }
    // `walked`: every text checked whole and apart as well
    void save(const QString &name, bool walked = true)
    {
        // The pictures go under the build folder named by the environment, or under the temporary
        // folder when the variable is not set.
        const auto folder =
            qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/schedule");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto file = folder + u'/' + name + QStringLiteral(".png");
        ASSERT_TRUE(grab().save(file));
        std::cout << "schedule page: " << file.toStdString() << std::endl;
        if (!walked)
            return;
        const QStringList faults = TextFit::faults(window->contentItem(), {
            {"heroSubtitle", "the hero's summary holds one line"},
        });
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << '\n' << faults.join(u'\n').toStdString();
    }
    void waitForThumbs()
    {
        spin(800ms);
    }

    // `clock` comes from the `DesignSetup` base, which is built before the members, so it is ready
    // when the services take it.
    ScheduleServices services{clock};
    GalleryState gallery;
    QQuickItem *root = nullptr;
    QQuickItem *page = nullptr;
    std::unique_ptr<QSignalSpy> navigations;
};

TEST_F(ScheduleOnScreenTest, WithNothingToShowThePageScrollsUnderItsTitle)
{
    setAppearance(QStringLiteral("light"));
    ASSERT_TRUE(openPage());
    EXPECT_TRUE(shown(QStringLiteral("scrollingLayout")));
    EXPECT_FALSE(shown(QStringLiteral("scenicLayout")));
    EXPECT_TRUE(shown(QStringLiteral("noSeries")));
    EXPECT_TRUE(shown(QStringLiteral("allowLocation")));
    EXPECT_TRUE(shown(QStringLiteral("randomPose")));
    EXPECT_FALSE(item(QStringLiteral("randomPose"))->isEnabled()) << "an empty catalogue";
    save(QStringLiteral("scrolling-light"));

    click(item(QStringLiteral("livingPill")));
    EXPECT_EQ(lastNavigation(), QStringLiteral("living"));
    click(item(QStringLiteral("ambianceLink")));
    EXPECT_EQ(lastNavigation(), QStringLiteral("ambiance"));
    // no full frame on this layout
    click(page, {640, 780});
    EXPECT_FALSE(gallery.contemplation());
}

TEST_F(ScheduleOnScreenTest, APostedSeriesShowsItsStopsOverTheScene)
{
    setAppearance(QStringLiteral("dark"));
    services.load({services.series(QStringLiteral("baie"), kDay), services.still(QStringLiteral("roc"))});
    ASSERT_TRUE(services.post(QStringLiteral("baie")));
    ASSERT_TRUE(openPage());
    waitForThumbs();
    EXPECT_TRUE(shown(QStringLiteral("scenicLayout")));
    EXPECT_TRUE(shown(QStringLiteral("stopsRow")));
    EXPECT_TRUE(shown(QStringLiteral("explorePill")));
    EXPECT_TRUE(shown(QStringLiteral("heroKickerButton")));
    save(QStringLiteral("series-dark"));

    // at noon the "midi" card is the one in force, alone with its badge
    int badges = 0;
    for (auto *badge : all(QStringLiteral("activeBadge")))
        badges += badge->isVisible() ? 1 : 0;
    EXPECT_EQ(badges, 1);

    click(item(QStringLiteral("explorePill")));
    EXPECT_EQ(lastNavigation(), QStringLiteral("piece:baie"));
    // The kicker leads to the same page as the pill clicked just before. The destination alone
    // would look right even if this click did nothing, so the number of signals is compared as
    // well.
    const auto sent = navigations->size();
    click(item(QStringLiteral("heroKickerButton")));
    EXPECT_EQ(navigations->size(), sent + 1) << "the kicker is a button of its own";
    EXPECT_EQ(lastNavigation(), QStringLiteral("piece:baie"));
    EXPECT_FALSE(gallery.contemplation()) << "a button's click is not the scene's";
    // The other layout has titles of its own; leaving out the hidden ones must give the five
    // entries of `kDay`, in their order.
    QList<QQuickItem *> stops;
    for (auto *title : all(QStringLiteral("stopTitle")))
        if (title->isVisible())
            stops.append(title);
    ASSERT_EQ(stops.size(), 5);
    // The card is reached as the grandparent of its title, so this line depends on how the card is
    // nested in the QML.
    click(stops.first()->parentItem()->parentItem()); // the card
    EXPECT_EQ(lastNavigation(), QStringLiteral("piece:baie#aube"));

    // a click on the scene shows it alone, a second brings the page back
    click(page, {640, 60});
    EXPECT_TRUE(gallery.contemplation());
    // The flag changes with the click, but the column may take a while to disappear, so this waits
    // instead of checking at once.
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("scenicColumn")); }));
    click(page, {640, 60});
    EXPECT_FALSE(gallery.contemplation());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("scenicColumn")); }));
}

TEST_F(ScheduleOnScreenTest, ANarrowPanelPutsTheStopsInThreeColumns)
{
    setAppearance(QStringLiteral("light"));
    services.load({services.series(QStringLiteral("baie"), kDay)});
    ASSERT_TRUE(services.post(QStringLiteral("baie")));
    // Set before the page opens, so that the panel is built with the interval mode already chosen.
    services.rotation->setMode(RotationMode::interval);
    ASSERT_TRUE(openPage({700, 760}));
    waitForThumbs();
    EXPECT_TRUE(shown(QStringLiteral("stopsGrid")));
    EXPECT_TRUE(shown(QStringLiteral("cadenceRow")));
    EXPECT_TRUE(shown(QStringLiteral("poolRow")));
    save(QStringLiteral("narrow-interval-light"));

    // the pool's menu opens whole inside the window, as wide as its rows
    click(item(QStringLiteral("poolMenu")));
    QObject *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // A popup is not a visual child of the page, so `all()` would not reach it; the object
        // tree is searched instead. More than one menu can bear this name, hence the test on
        // "opened".
        for (auto *m : page->findChildren<QObject *>(QStringLiteral("poolMenuPopup"))) {
            if (m->property("opened").toBool())
                menu = m;
        }
        return menu != nullptr;
    }));
    spin(300ms);
    const QStringList faults = TextFit::menuFaults(menu);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The page's own texts are not checked while the menu lies over them; the menu had its own
    // check just above.
    save(QStringLiteral("narrow-pool-menu-light"), false);
}

TEST_F(ScheduleOnScreenTest, ASingleStillGetsTheNoticeAndTheClickFirstEndsEditing)
{
    setAppearance(QStringLiteral("light"));
    services.load({services.still(QStringLiteral("roc")), services.still(QStringLiteral("pic"))});
    ASSERT_TRUE(services.post(QStringLiteral("roc")));
    // Knowing the place is what lets the panel show the local sun row instead of asking for
    // permission.
    services.locate(48.85661, 2.35222);
    ASSERT_TRUE(openPage());
    waitForThumbs();
    EXPECT_TRUE(shown(QStringLiteral("noSeries")));
    EXPECT_FALSE(shown(QStringLiteral("explorePill")));
    EXPECT_TRUE(shown(QStringLiteral("localSunRow")));
    save(QStringLiteral("still-light"));

    // a text being edited takes the click
    auto *field = load(QStringLiteral("TextInput { width: 100; height: 20; text: \"abc\" }"), {1280, 800});
    ASSERT_TRUE(field);
    // An item gets active focus only in an active window, so the activation must be complete
    // before the field asks for it.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    // The first click just takes the focus away from the field. The second, at the same point,
    // finds no text being edited and shows the scene alone.
    click(page, {640, 60});
    EXPECT_FALSE(gallery.contemplation());
    EXPECT_FALSE(field->hasActiveFocus());
    click(page, {640, 60});
    EXPECT_TRUE(gallery.contemplation());
}

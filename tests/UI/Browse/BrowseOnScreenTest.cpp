/*
 * Plays the browse page in an open gallery window, sending mouse and key events and then reading
 * the model, the gallery state and the items found by object name. The catalogue is put on the
 * server by the fixture's constructor; SetUp then builds the program, opens the window and goes to
 * the page. Items appear, move and vanish over time, so steps wait for a condition or let the
 * event loop run before they look. On the way the tests save pictures in the light and dark looks
 * and check that texts and menus fit.
 */
#include "UI/Browse/BrowseModel.h"
#include "UI/Shell/GalleryState.h"

#include "CatalogFixtures.h"
#include "TestEnvironment.h"
#include "WindowFixture.h"
#include "../TextFit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The browse page in the real gallery window on the test display, over a
// catalogue of a dozen scenes whose stills are served on loopback.
class BrowseOnScreen : public WindowFixture
{
protected:
    // Runs before SetUp, so the catalogue and its pictures are ready when the program is built;
    // `server` is inherited and already exists at this point. The trailing `true` marks the four
    // loops: "vague", "torii-nuit", "foret" and "toit-lofi". The titles "Gare 10" and "gare 9"
    // differ in case and in their number of digits, and a search for "gare" must find both.
    BrowseOnScreen()
    {
        QJsonArray pieces{
            scene(QStringLiteral("lac-neige"), QStringLiteral("montagnes"), QStringLiteral("Lac sous la neige"), 0x5B8DB8),
            scene(QStringLiteral("vague"), QStringLiteral("cotes"), QStringLiteral("Vague du large"), 0x2F6F8F, true),
            scene(QStringLiteral("torii-nuit"), QStringLiteral("japon"), QStringLiteral("Torii la nuit"), 0x3A2E5C, true),
            scene(QStringLiteral("jardin"), QStringLiteral("japon"), QStringLiteral("Jardin zen"), 0x6E8B3D),
            scene(QStringLiteral("pluie-ville"), QStringLiteral("villes"), QStringLiteral("Ville sous la pluie"), 0x4A5563),
            scene(QStringLiteral("chalet"), QStringLiteral("cosy"), QStringLiteral("Chalet au coin du feu"), 0xB5652B),
            scene(QStringLiteral("dunes"), QStringLiteral("deserts"), QStringLiteral("Dunes dorées"), 0xD9A35B),
            scene(QStringLiteral("foret"), QStringLiteral("forets"), QStringLiteral("Forêt de cèdres"), 0x2E6B45, true),
            scene(QStringLiteral("aurore"), QStringLiteral("ciel"), QStringLiteral("Aurore boréale"), 0x1F5C58),
            scene(QStringLiteral("toit-lofi"), QStringLiteral("anime"), QStringLiteral("Toit lofi"), 0x8A5C8F, true),
            scene(QStringLiteral("gare-lofi"), QStringLiteral("anime"), QStringLiteral("Gare 10"), 0xC27C6B),
            scene(QStringLiteral("quai-lofi"), QStringLiteral("anime"), QStringLiteral("gare 9"), 0x6B7FC2),
        };
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(pieces), "application/json"});
    }

    // A failed ASSERT here keeps the test body from running, so the tests can use `window` and
    // `state` without checking them.
    void SetUp() override
    {
        build();
        window = openGallery();
        ASSERT_NE(window, nullptr);
        spin(300ms);
        // The cast gives null if the object is of another type, which the next line turns into a
        // clear failure.
        state = qobject_cast<GalleryState *>(galleryState());
        ASSERT_NE(state, nullptr);
        state->navigate(QStringLiteral("browse"));
        // The page's item does not exist until the navigation has created it. The pause that
        // follows lets it settle before the first click or picture.
        ASSERT_TRUE(waitUntil([&] { return browse() != nullptr; }));
        spin(600ms);
    }

    // A still: a sky of `rgb` over a darker ground, served with its digest.
    QJsonObject scene(const QString &id, const QString &category, const QString &title, QRgb rgb, bool loop = false)
    {
        QImage image(640, 400, QImage::Format_RGB32);
        const QColor colour = QColor::fromRgb(rgb);
        image.fill(colour.lighter(130));
        QPainter painter(&image);
        painter.fillRect(QRect(0, 250, 640, 150), colour.darker(180));
        painter.setBrush(colour.lighter(170));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(460, 120), 46, 46);
        // Painting has to be finished before the image is encoded below.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
        // the same picture as the still and as the thumbnail the cards show
        QJsonObject files;
        // Size and digest are computed from the very bytes the server sends, so the catalogue's
        // description agrees with what is downloaded. Changing the picture needs no other edit.
        for (const char *role : {"still", "thumb"}) {
            const QString path = QStringLiteral("scenes/") + id + QLatin1Char('/') + QLatin1String(role) + QStringLiteral(".jpg");
            server.reply(QStringLiteral("/v2/") + path, {200, bytes, "image/jpeg"});
            files.insert(QLatin1String(role),
                         QJsonObject{{QStringLiteral("path"), path},
                                     {QStringLiteral("bytes"), bytes.size()},
                                     {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(
                                                                    bytes, QCryptographicHash::Sha256).toHex())}});
        }
        // Only the catalogue's description of the loop is added; unlike the stills, no reply is
        // registered here for its address.
        if (loop)
            files.insert(QStringLiteral("loop"), CatalogFixtures::file(QStringLiteral("scenes/") + id + QStringLiteral("/loop.mp4")));
        QJsonObject e = CatalogFixtures::entry(id, category,
                                               {{QStringLiteral("kind"), loop ? QStringLiteral("loop") : QStringLiteral("still")}});
        e.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}, {QStringLiteral("en"), title}});
        e.insert(QStringLiteral("files"), files);
        return e;
    }

    QQuickItem *browse() const { return item(QStringLiteral("browseView")); }
    // Looks the page up afresh on each call and gives null while it is not open. Call it again
    // after leaving and reopening the page instead of keeping the earlier pointer.
    BrowseModel *model() const
    {
        auto *page = browse();
        return page ? page->property("model").value<BrowseModel *>() : nullptr;
    }
    // Null when the grid has not created an item for that scene, which can happen for scenes
    // outside the visible part. Callers that cannot be sure test for it.
    QQuickItem *card(const QString &id) const { return item(QStringLiteral("card.") + id); }

    // Sends the click to the window at the item's centre, so whatever lies on top there receives
    // it. The target must be visible and at rest. A null target fails the test but returns only
    // from this helper, and the test goes on.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        spin(60ms);
    }
    void click(const QString &objectName) { click(item(objectName)); }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window, Qt::Key(key), modifiers);
        spin(60ms);
    }
    // Keys go to the window, which hands them to the item with the active focus. The field must
    // therefore have the focus before this is called.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
        spin(100ms);
    }
    // An item counts as shown when it and all its ancestors are visible. Null gives false: the
    // loop does not run and the last line rejects it. Position is not considered, so an item
    // scrolled out of the window can still count.
    static bool shown(QQuickItem *item)
    {
        for (auto *i = item; i; i = i->parentItem()) {
            if (!i->isVisible())
                return false;
        }
        return item != nullptr;
    }
    // waits for the cards' pictures and the cascade, then saves the window
    // in the light and the dark look; a state the page tour cannot reach in
    // the real program goes with the tour's pictures too, as "browse-<tour>"
    void save(const QString &name, std::chrono::milliseconds settle = 1500ms, const QString &tour = {})
    {
        spin(settle);
        const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/browse");
        const QString pages = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
        QDir().mkpath(out);
        QDir().mkpath(pages);
        // Each look is set, given 300 ms to take hold and then grabbed, so one call gives two
        // pictures and two checks of the texts. The light look is put back afterwards, so the next
        // step starts from the same appearance.
        for (const char *scheme : {"light", "dark"}) {
            appearance->setSetting(QString::fromLatin1(scheme));
            spin(300ms);
            const QImage image = window->grabWindow();
            // what it shows is whole and apart
            const QStringList faults = TextFit::faults(window->contentItem(), {
                {"browseCell", "a scene's title holds one line under its picture"},
            });
            // The failure message carries the picture's name and the look, since a single test
            // calls save() several times.
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ' ' << scheme << '\n' << faults.join(u'\n').toStdString();
            EXPECT_TRUE(image.save(out + QLatin1Char('/') + name + QLatin1Char('-') + QLatin1String(scheme) + QStringLiteral(".png")));
            if (!tour.isEmpty()) {
                EXPECT_TRUE(image.save(pages + QStringLiteral("/browse-") + tour + QLatin1Char('-') + QLatin1String(scheme)
                                       + QStringLiteral(".png")));
            }
        }
        appearance->setSetting(QStringLiteral("light"));
        spin(100ms);
    }
    // Calls the grid's own method by name through the meta-object, as the grid is known here only
    // as a plain item. The pause lets it create the cards that came into view.
    void scrollToEnd()
    {
        auto *grid = item(QStringLiteral("browseGrid"));
        ASSERT_NE(grid, nullptr);
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        spin(100ms);
    }
    void scrollToTop()
    {
        auto *grid = item(QStringLiteral("browseGrid"));
        ASSERT_NE(grid, nullptr);
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
        spin(100ms);
    }
    // The pause lets the layout follow, including the grid width from which the model works out
    // its columns.
    void resize(int width, int height)
    {
        window->resize(width, height);
        spin(400ms);
    }

    // Both are filled in by SetUp and are not deleted here.
    QQuickWindow *window = nullptr;
    GalleryState *state = nullptr;
};

} // namespace

// Goes from all scenes to the animated shelf and then to a category within it, by clicks alone,
// and saves a picture at each stage.
TEST_F(BrowseOnScreen, TheWholeCatalogueAndAShelfAndACategory)
{
    auto *m = model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->visible().size(), 12);
    save(QStringLiteral("all"));

    click(QStringLiteral("chip2"));
    EXPECT_EQ(state->filter(), GalleryFilter::shelf(Piece::Shelf::loop));
    // the studio section under the animated shelf, in title order
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("studioSection"))); }));
    // "quai-lofi" is a still of the category anime, so it shows up in the studio section and not
    // among the shelf's loops.
    EXPECT_TRUE(shown(item(QStringLiteral("studio.quai-lofi"))));
    save(QStringLiteral("animated"));
    scrollToEnd();
    save(QStringLiteral("animated-studio"), 600ms, QStringLiteral("studio"));

    // the category menu: Japon, narrowed to the loops
    scrollToTop();
    click(QStringLiteral("categoryMenu"));
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("categoryMenu.entry0"))); }));
    save(QStringLiteral("category-menu"), 300ms);
    click(QStringLiteral("categoryMenu.entry0"));
    EXPECT_EQ(state->filter().kind, GalleryFilter::Kind::category);
    EXPECT_EQ(m->title(), QStringLiteral("Japon"));
    // Japon has "torii-nuit" and "jardin"; the shelf chosen before leaves only the loop,
    // "torii-nuit".
    EXPECT_EQ(m->visible().size(), 1);
    save(QStringLiteral("category"));
}

TEST_F(BrowseOnScreen, TypingInTheTopMenuSearchesAndEscapeOrViderEndsIt)
{
    // Starts away from the browse page, because typing in the top menu is expected to lead there
    // by itself.
    state->navigate(QStringLiteral("home"));
    ASSERT_TRUE(waitUntil([&] { return browse() == nullptr; }));
    // the top menu's entries slide as the page changes: the click waits
    // until the search entry has stopped where it is shown
    QRectF before;
    // Compares two positions taken about 120 ms apart and accepts them once they are equal and not
    // empty. `before` starts out empty, so the first pass can never succeed and at least two
    // samples are taken.
    ASSERT_TRUE(waitUntil([&] {
        auto *search = item(QStringLiteral("topMenu.search"));
        if (!search || !search->isVisible())
            return false;
        const QRectF now = search->mapRectToScene(QRectF(0, 0, search->width(), search->height()));
        const bool settled = now == before && !now.isEmpty();
        before = now;
        spin(120ms);
        return settled;
    }));
    click(QStringLiteral("topMenu.search"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
    // Typing before the field has the focus would send the letters elsewhere.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput"))->hasActiveFocus(); }));
    type("gare");
    EXPECT_EQ(state->destinationName(), QStringLiteral("browse"));
    // model() is tested first because it stays null until the page has been created.
    ASSERT_TRUE(waitUntil([&] { return model() && model()->isSearching(); }));
    EXPECT_TRUE(shown(item(QStringLiteral("searchHeader"))));
    EXPECT_FALSE(shown(item(QStringLiteral("shelves"))));
    // The two are "Gare 10" and "gare 9": the typed lower case matches both.
    EXPECT_EQ(model()->visible().size(), 2);
    save(QStringLiteral("search"));

    // "Vider"
    click(QStringLiteral("clearSearch"));
    EXPECT_FALSE(state->searching());
    EXPECT_EQ(state->query(), QString());
    EXPECT_TRUE(shown(item(QStringLiteral("shelves"))));

    // no result, then the page's Escape once the field has lost the focus
    click(QStringLiteral("topMenu.search"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
    type("zzz");
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("emptyState"))); }));
    save(QStringLiteral("search-empty"));
    // "Vider la recherche" empties the text; the open field ends the search
    click(QStringLiteral("emptyButton"));
    // With the field open, emptying the text also drops the searching flag and the shelves come
    // back. The model alone behaves differently: there the same button leaves the flag on.
    EXPECT_EQ(state->query(), QString());
    EXPECT_FALSE(state->searching());
    EXPECT_TRUE(shown(item(QStringLiteral("shelves"))));
    // The field may have closed along with the search, so the entry is clicked only when no field
    // is there.
    if (!item(QStringLiteral("searchInput")))
        click(QStringLiteral("topMenu.search"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
    item(QStringLiteral("searchInput"))->forceActiveFocus();
    spin(60ms);
    type("lac");
    EXPECT_TRUE(state->searching());
    // Moves the focus from the field to the grid, so that Escape reaches the page and tests its
    // own way of ending a search.
    item(QStringLiteral("browseGrid"))->forceActiveFocus();
    spin(60ms);
    key(Qt::Key_Escape);
    EXPECT_FALSE(state->searching());
    EXPECT_EQ(state->query(), QString());
}

// Covers the keys of the grid from a measured layout: arrows move the focus, Return opens the
// scene page, and Ctrl+Return sets the wallpaper without leaving.
TEST_F(BrowseOnScreen, ArrowsMoveTheFocusReturnOpensAndCtrlReturnPoses)
{
    auto *m = model();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->gridWidth(), 0);
    const int columns = m->columns();
    // With a single column, Down would lead to the next scene just as Right does, and the steps
    // below could not tell them apart.
    ASSERT_GE(columns, 2);
    key(Qt::Key_Down);
    EXPECT_EQ(m->focusedId(), QStringLiteral("lac-neige"));
    // The model's focus changes first and the card takes the active focus afterwards, hence the
    // wait before the next key.
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("lac-neige"))->hasActiveFocus(); }));
    key(Qt::Key_Right);
    EXPECT_EQ(m->focusedId(), QStringLiteral("vague"));
    EXPECT_TRUE(card(QStringLiteral("vague"))->property("isFocused").toBool());
    EXPECT_FALSE(card(QStringLiteral("lac-neige"))->property("isFocused").toBool());
    key(Qt::Key_Down);
    // Down adds one row to index 1: with three columns it would land on index 4.
    EXPECT_EQ(m->focusedId(), m->visible().at(1 + columns).id);
    // Goes back up to "vague", the scene that Return is expected to open below.
    key(Qt::Key_Up);
    save(QStringLiteral("focus"), 500ms);

    // Return opens the scene page
    key(Qt::Key_Return);
    EXPECT_EQ(state->selectedPieceId(), QStringLiteral("vague"));
    // Closing the scene page brings the grid back. From here on the model is fetched again instead
    // of going through `m`, which was read before the page changed.
    state->close();
    ASSERT_TRUE(waitUntil([&] { return model() != nullptr; }));
    spin(400ms);

    // Ctrl+Return poses and the page stays
    const QString other = app->wallpaper().currentPieceID() == QStringLiteral("jardin") ? QStringLiteral("dunes")
                                                                                     : QStringLiteral("jardin");
    // The scene is chosen to differ from the current wallpaper, "dunes" if "jardin" is already up
    // and "jardin" otherwise. If it were the same, the wait below would succeed without the key
    // having done anything.
    model()->setFocusedId(other);
    ASSERT_TRUE(waitUntil([&] { return card(other) && card(other)->hasActiveFocus(); }));
    key(Qt::Key_Return, Qt::ControlModifier);
    // Waits up to 10 seconds for the wallpaper to change. The two checks after it make sure that
    // Ctrl+Return did not open the scene as plain Return does.
    EXPECT_TRUE(waitUntil([&] { return app->wallpaper().currentPieceID() == other; }, 10s));
    EXPECT_EQ(state->destinationName(), QStringLiteral("browse"));
    EXPECT_FALSE(state->hasSelectedPiece());
}

// Tells a grid that is built anew from one that merely rearranges its cards, by watching whether
// the old cards are destroyed.
TEST_F(BrowseOnScreen, ANewOrderReplaysTheCascade)
{
    auto *m = model();
    ASSERT_NE(m, nullptr);
    // every card of the first grid
    QList<QPointer<QQuickItem>> before;
    // A QPointer turns null when its item is destroyed, which is what the wait after the sort
    // looks for. Only cards that exist now are kept, as the grid need not have created one for
    // each scene.
    for (const auto &piece : m->visible()) {
        if (auto *c = card(piece.id))
            before.append(c);
    }
    // all_of is true for an empty range, so without a card here the later wait would pass and
    // prove nothing.
    ASSERT_FALSE(before.isEmpty());
    // scrolled into view later: there at once
    spin(600ms);
    scrollToEnd();
    auto *late = card(m->visible().last().id);
    ASSERT_NE(late, nullptr);
    // The item two levels above the card carries the entrance animation. A card reached by
    // scrolling must not play it: `play` is false and `revealed` already stands at 1.0.
    EXPECT_FALSE(late->parentItem()->parentItem()->property("play").toBool());
    EXPECT_EQ(late->parentItem()->parentItem()->property("revealed").toDouble(), 1.0);
    // Back to the top, so the new grid is compared from its first card.
    scrollToTop();

    click(QStringLiteral("sortMenu"));
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("sortMenu.entry1"))); }));
    save(QStringLiteral("sort-menu"), 300ms);
    click(QStringLiteral("sortMenu.entry1"));
    EXPECT_EQ(m->sort(), BrowseModel::Sort::name);
    EXPECT_EQ(m->sortTitle(), QStringLiteral("Par nom"));
    // the grid is built anew and its cards come in one after the other again
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(before.begin(), before.end(), [](const QPointer<QQuickItem> &c) { return c.isNull(); });
    }));
    // The old cards are gone by now, so this finds the new card of the scene that comes first by
    // name.
    auto *first = card(m->visible().first().id);
    ASSERT_NE(first, nullptr);
    QQuickItem *cascade = first->parentItem()->parentItem();
    EXPECT_TRUE(cascade->property("play").toBool());
    // `play` has to be true as soon as the card exists, while `revealed` may take its time to
    // reach 1.0. The wait shows that the entrance also comes to its end.
    EXPECT_TRUE(waitUntil([&] { return cascade->property("revealed").toDouble() == 1.0; }));
}

// Every menu of the page opens whole inside the window, as wide as its
// widest row: the order, the three discovery menus and a card's context
// menu asked for at the window's bottom right corner, in both schemes.
TEST_F(BrowseOnScreen, EveryMenuOfThePageOpensWholeInsideTheWindow)
{
    // Takes a menu that has been asked for, waits until it is open, measures and saves it in both
    // looks, then closes it. It returns only once the menu is no longer visible, so that it cannot
    // catch the click meant for the next one. A failed ASSERT leaves this lambda alone, not the
    // test.
    const auto check = [&](QObject *menu, const QString &picture) {
        ASSERT_NE(menu, nullptr) << picture.toStdString();
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); })) << picture.toStdString();
        spin(300ms);
        for (const char *scheme : {"light", "dark"}) {
            appearance->setSetting(QString::fromLatin1(scheme));
            spin(700ms); // (the scheme's turn)
            const QStringList faults = TextFit::menuFaults(menu);
            EXPECT_TRUE(faults.isEmpty()) << picture.toStdString() << ' ' << scheme << '\n' << faults.join(u'\n').toStdString();
            const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/browse/");
            QDir().mkpath(out);
            EXPECT_TRUE(window->grabWindow().save(out + picture + QLatin1Char('-') + QLatin1String(scheme) + QStringLiteral(".png")));
        }
        appearance->setSetting(QStringLiteral("light"));
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    };
    // The trace adds the menu's name to failures reported from click(), which does not know it.
    // The menu object itself is read from the button's "menu" property.
    for (const char *name : {"sortMenu", "categoryMenu", "moodMenu", "colorMenu"}) {
        SCOPED_TRACE(name);
        click(QString::fromLatin1(name));
        check(item(QString::fromLatin1(name))->property("menu").value<QObject *>(), QStringLiteral("menu-") + QLatin1String(name));
    }

    // the card drawn furthest right and lowest, right-clicked at its corner
    QQuickItem *corner = nullptr;
    QPointF far;
    for (const auto &piece : model()->visible()) {
        auto *c = card(piece.id);
        if (!c || !shown(c))
            continue;
        const QPointF end = c->mapToScene(QPointF(c->width(), c->height()));
        // Keeps the card whose lower right corner has the largest x + y, leaving out cards cut by
        // the right or bottom edge. A corner at (900, 600) gives 1500 and beats one at (950, 400)
        // with 1350.
        if (end.x() <= window->width() && end.y() <= window->height() && end.x() + end.y() > far.x() + far.y()) {
            corner = c;
            far = end;
        }
    }
    ASSERT_NE(corner, nullptr);
    // The case is only worth testing when the menu has little room, so the chosen card must end
    // within 250 pixels of the right edge.
    EXPECT_GT(far.x(), window->width() - 250) << "no card near the right edge";
    // Clicks 6 pixels inside the corner, because `far` itself lies on the card's outer edge.
    QTest::mouseClick(window, Qt::RightButton, {}, (far - QPointF(6, 6)).toPoint());
    QObject *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The search starts from the clicked card and so cannot pick up another card's menu. It is
        // repeated on each pass, which allows for a menu that is created only by the click.
        menu = corner->findChild<QObject *>(QStringLiteral("pieceMenu"));
        return menu && menu->property("opened").toBool();
    }));
    check(menu, QStringLiteral("menu-card"));
}

// The page has two arrangements of chips and menus: one row in a wide window and a wrapping flow
// in a narrow one. Each is checked by comparing the heights of the first chip and the last menu.
TEST_F(BrowseOnScreen, ChipsWrapInANarrowWindowAndSitInOneRowInAWideOne)
{
    resize(1500, 800);
    EXPECT_TRUE(shown(item(QStringLiteral("chip0"))));
    EXPECT_FALSE(shown(item(QStringLiteral("shelvesFlow"))));
    const double chipY = item(QStringLiteral("chip0"))->mapToScene({0, 0}).y();
    const double menuY = item(QStringLiteral("colorMenu"))->mapToScene({0, 0}).y();
    // Items of the same row share the same top, so the two values are compared exactly.
    EXPECT_EQ(chipY, menuY);
    save(QStringLiteral("wide"));

    resize(1024, 700);
    // The window's minimum width is lifted first, as it could otherwise keep the window from
    // shrinking to 700.
    window->setMinimumWidth(0);
    resize(700, 700);
    ASSERT_TRUE(shown(item(QStringLiteral("shelvesFlow"))));
    // The wrapping arrangement has its own chips and menus, named with the prefix "flow.". Looking
    // up plain "chip0" would find the ones of the single row.
    auto *flowChip = item(QStringLiteral("flow.chip0"));
    auto *flowMenu = item(QStringLiteral("flow.colorMenu"));
    ASSERT_NE(flowChip, nullptr);
    // A larger y is further down: the menu has moved to a row below the first chip.
    EXPECT_GT(flowMenu->mapToScene({0, 0}).y(), flowChip->mapToScene({0, 0}).y());
    // no card wider than the window allows
    EXPECT_LE(model()->columns(), 2);
    save(QStringLiteral("narrow"));
}

// Walks through the page's states without scenes: no favourites, a load under way and a failed
// load. The steps build on each other, since loading and error screens appear only when no earlier
// scenes are left to show.
TEST_F(BrowseOnScreen, EmptyFavouritesAndTheCatalogueStates)
{
    click(QStringLiteral("chip4"));
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("emptyState"))); }));
    save(QStringLiteral("favorites-empty"), 600ms);
    click(QStringLiteral("emptyButton"));
    EXPECT_EQ(state->filter(), GalleryFilter::all());

    // an empty catalogue, then a first load that does not answer
    Catalog &catalog = app->catalog();
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(QJsonArray{}), "application/json"});
    await(catalog.load());
    // If scenes had survived, the next load would run behind a filled grid and the loading screen
    // would never come.
    ASSERT_TRUE(catalog.pieces().isEmpty());
    server.reply(QStringLiteral("/v2/catalog.json"), {200, {}, "application/json", LoopbackHttpServer::Behaviour::NeverAnswer});
    // Bounds the request that gets no answer. It has to outlast the loading picture taken
    // meanwhile, whose pauses add up to about 1.1 seconds: 400 ms, twice 300 ms and 100 ms.
    catalog.setTimeout(3s);
    // The load is kept without waiting for it, so the page can be looked at while it runs. It is
    // awaited after the picture, when the timeout has ended it.
    auto loading = catalog.load();
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("loadingGrid"))); }));
    save(QStringLiteral("loading"), 400ms, QStringLiteral("loading"));
    await(std::move(loading));

    // the load failed with nothing to show: the error, even while searching
    ASSERT_TRUE(catalog.lastError().has_value());
    // The searching flag and a query are set by hand to show that the error takes precedence over
    // the search's own empty state.
    state->setQuery(QStringLiteral("lac"));
    state->setSearching(true);
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("catalogError"))); }));
    save(QStringLiteral("error"), 400ms);
}

// Puts two pictures through the real import, then searches for a word found only among them and
// for one that the catalogue has as well.
TEST_F(BrowseOnScreen, ASearchShowsTheUsersMatchingImportsUnderTheGridOrAlone)
{
    // two pictures of the user's, named as they will be searched
    QDir().mkpath(TestEnvironment::path(QStringLiteral("imports")));
    QList<QUrl> files;
    // "secret" occurs in no catalogue title, while "lac" is shared by "Lac du matin" and the scene
    // "Lac sous la neige". The two words lead to the two layouts.
    for (const auto &[name, rgb] : {std::pair{QStringLiteral("Verger secret"), QRgb(0x7FA35B)},
                                    std::pair{QStringLiteral("Lac du matin"), QRgb(0x5E8FC4)}}) {
        QImage image(800, 500, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(rgb));
        const QString path = TestEnvironment::path(QStringLiteral("imports/") + name + QStringLiteral(".jpg"));
        ASSERT_TRUE(image.save(path, "JPG", 85));
        files.append(QUrl::fromLocalFile(path));
    }
    // Both files must be accepted before the search starts, or the counts below would mean
    // nothing.
    ASSERT_EQ(await(app->myWallpapers().importFiles(files)).added, 2);

    click(QStringLiteral("topMenu.search"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("searchInput")) != nullptr; }));
    item(QStringLiteral("searchInput"))->forceActiveFocus();
    type("secret");
    ASSERT_TRUE(waitUntil([&] { return model() && model()->isSearching(); }));
    // only an import matches: its section alone, no empty state
    EXPECT_EQ(model()->content(), BrowseModel::Content::MineOnly);
    EXPECT_TRUE(shown(item(QStringLiteral("mineResults"))));
    EXPECT_FALSE(shown(item(QStringLiteral("emptyState"))));
    ASSERT_EQ(model()->mineVisible().size(), 1);
    EXPECT_TRUE(shown(card(model()->mineVisible().first().id)));
    save(QStringLiteral("search-mine-only"));

    // the right arrow on an import goes to the first card of the grid
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Backspace);
    // The six Backspaces have removed the six letters of "secret", so the field now reads "lac"
    // alone.
    type("lac");
    ASSERT_TRUE(waitUntil([&] { return model()->content() == BrowseModel::Content::Grid; }));
    EXPECT_TRUE(model()->showsMine());
    EXPECT_TRUE(shown(item(QStringLiteral("mineResults"))));
    const QString import = model()->mineVisible().first().id;
    model()->setFocusedId(import);
    // The right arrow goes to the item with the active focus, so the card must have taken it
    // before the key is sent.
    ASSERT_TRUE(waitUntil([&] { return card(import)->hasActiveFocus(); }));
    save(QStringLiteral("search-mine"));
    // The focus crosses from the imports to the catalogue's own list: the next id comes from
    // visible(), not from mineVisible().
    key(Qt::Key_Right);
    EXPECT_EQ(model()->focusedId(), model()->visible().first().id);
}

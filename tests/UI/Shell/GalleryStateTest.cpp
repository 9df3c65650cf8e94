/*
 * Checks how GalleryState turns page names, links and direct calls into the page, filter, search,
 * scene page and full-frame mode it exposes. The fixture starts an app with its services, and each
 * gallery() call wires a new state to them, so a request can enter through the app's navigator or
 * straight through the state. Much of the checking concerns what a change must leave alone or
 * clear: the search, the filter, the open scene and the moment it was opened with. The last test
 * covers requests made while no state exists, which wait in the navigator until the next one
 * appears.
 */
#include "UI/Shell/GalleryState.h"

#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Wallpaper/WallpaperService.h"

#include "ShellFixture.h"

#include <QSignalSpy>

namespace {

using Destination = GalleryState::Destination;
using Link = GalleryState::Link;

class GalleryStateTest : public ShellFixture
{
protected:
    void SetUp() override { start(); }

    // Returns a new state on its starting page. It is given pointers to the app's own services, so
    // it has to be destroyed before the app is reset.
    std::unique_ptr<GalleryState> gallery()
    {
        auto state = std::make_unique<GalleryState>();
        state->setCatalog(&app->catalog());
        state->setMyWallpapers(&app->myWallpapers());
        state->setWallpaper(&app->wallpaper());
        state->setMixer(&app->mixer());
        state->setNavigation(&app->navigator());
        return state;
    }
};

} // namespace

TEST_F(GalleryStateTest, EachPageNameSetsThePageItNames)
{
    struct Case
    {
        QString page;
        Destination destination;
        GalleryFilter filter;
        bool searching;      // after starting on browse with a search "neige"
        bool focusSearch;
        QString selected;    // the scene page shown, if any
        QString moment;
    };
    const auto shelf = [](Piece::Shelf s) { return GalleryFilter::shelf(s); };
    // A row with the snow filter means the page name left the filter alone, since that is the one
    // set before each request. "sound" leads to the same page as "ambiance". "piece:" names leave
    // the page, filter and search underneath untouched and only set the scene and its moment:
    // "piece:lac##x" is split at the first #, giving "lac" and "#x".
    const QList<Case> cases = {
        {"home", Destination::home, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"browse", Destination::browse, GalleryFilter::all(), false, false, {}, {}},
        {"living", Destination::browse, shelf(Piece::Shelf::living), false, false, {}, {}},
        {"animated", Destination::browse, shelf(Piece::Shelf::loop), false, false, {}, {}},
        // the search stays as it was
        {"favorites", Destination::browse, GalleryFilter::favorites(), true, false, {}, {}},
        {"search", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, true, {}, {}},
        {"mine", Destination::mine, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"ambiance", Destination::ambiance, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"sound", Destination::ambiance, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"settings", Destination::settings, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"screens", Destination::screens, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"schedule", Destination::schedule, GalleryFilter::mood(Piece::Mood::snow), false, false, {}, {}},
        {"piece:lac#aube", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, "lac", "aube"},
        {"piece:lac", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, "lac", {}},
        {"piece:lac#", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, "lac", {}},
        // the first non-empty piece names the scene; one split only
        {"piece:#lac", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, "lac", {}},
        {"piece:lac##x", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, "lac", "#x"},
        {"piece:", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, {}, {}},
        {"piece:inconnue", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, {}, {}},
        // unknown and case-sensitive: nothing but the common steps
        {"Home", Destination::browse, GalleryFilter::mood(Piece::Mood::snow), true, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        auto state = gallery();
        // This starting point differs from the defaults in page, filter, search and full-frame
        // mode, so both a change and a lack of one can be seen. Showing a shelf goes first because
        // it is what moves the state to browse.
        state->showShelf(GalleryFilter::mood(Piece::Mood::snow));
        state->setQuery(QStringLiteral("neige"));
        state->setSearching(true);
        state->setContemplation(true);
        app->navigator().go(c.page);

        EXPECT_EQ(state->destination(), c.destination);
        EXPECT_EQ(state->filter(), c.filter);
        EXPECT_EQ(state->searching(), c.searching);
        // The text goes together with the search mode: a request that ends the search also empties
        // the query.
        EXPECT_EQ(state->query(), c.searching ? QStringLiteral("neige") : QString());
        EXPECT_EQ(state->focusSearch(), c.focusSearch);
        EXPECT_EQ(state->selectedPieceId(), c.selected);
        EXPECT_EQ(state->initialPieceMomentText(), c.moment);
        // Holds for every row, even for a name that matches nothing: full-frame mode ends on any
        // request.
        EXPECT_FALSE(state->contemplation());
        // A state was listening, so the request was used at once and none is left for a later
        // window.
        EXPECT_EQ(app->navigator().pending(), std::nullopt);
    }
}

TEST_F(GalleryStateTest, ANameThatIsNoSceneClosesTheScenePageAndAnUnknownSceneLeavesItOpen)
{
    auto state = gallery();
    state->navigate(QStringLiteral("piece:dune"));
    ASSERT_EQ(state->selectedPieceId(), QStringLiteral("dune"));
    // The prefix is recognised but no scene has this id, so "dune" stays. "Home" below has no
    // prefix and matches no page; that still closes the scene page.
    state->navigate(QStringLiteral("piece:inconnue"));
    EXPECT_EQ(state->selectedPieceId(), QStringLiteral("dune"));
    state->navigate(QStringLiteral("Home"));
    EXPECT_FALSE(state->hasSelectedPiece());
    // "search" over the scene page closes it and keeps the page
    state->setDestination(Destination::mine);
    state->navigate(QStringLiteral("piece:dune"));
    state->navigate(QStringLiteral("search"));
    EXPECT_FALSE(state->hasSelectedPiece());
    EXPECT_EQ(state->destination(), Destination::mine);
    EXPECT_TRUE(state->focusSearch());
}

TEST_F(GalleryStateTest, LinksAreReadFromTheirRawText)
{
    const auto route = [](const QString &page) { return Link{Link::Action::route, page}; };
    // A default Link is what a refused text gives.
    const Link none;
    // Slashes around the page name are dropped, while the one inside japon/fuji and the # with its
    // text are kept. A page link without a name is still a route, to the empty name, but a piece
    // link without an id is refused. "sound" and "ambiance" are equivalent: toggle, next and
    // previous are commands, and anything else after them opens the ambiance page. Scheme and host
    // must match in case.
    const QList<std::pair<QString, Link>> cases = {
        {"morivane://page/settings", route("settings")},
        {"morivane://page//settings/", route("settings")},
        {"morivane://page", route("")},
        {"morivane://page#x", route("#x")},
        {"morivane://page/piece:japon/fuji#aube", route("piece:japon/fuji#aube")},
        {"morivane://piece/japon/fuji#aube", route("piece:japon/fuji#aube")},
        {"morivane://piece/japon/fuji", route("piece:japon/fuji")},
        {"morivane://piece/", none},
        // escapes stay as they are
        {"morivane://page/piece:a%20b", route("piece:a%20b")},
        {"morivane://toggle", {Link::Action::toggle, {}}},
        {"morivane://toggle/anything", {Link::Action::toggle, {}}},
        {"morivane://sound/toggle", {Link::Action::toggle, {}}},
        {"morivane://ambiance/toggle", {Link::Action::toggle, {}}},
        {"morivane://sound/next", {Link::Action::next, {}}},
        {"morivane://ambiance/previous", {Link::Action::previous, {}}},
        {"morivane://sound", {Link::Action::ambiance, {}}},
        {"morivane://ambiance/autre", {Link::Action::ambiance, {}}},
        {"morivane://Page/home", none},
        {"morivane://piece", none},
        {"morivane:page/home", none},
        {"Morivane://page/home", none},
        {"https://page/home", none},
        {"morivane://page/home with space", none},
        {"morivane://page/" + QString(GalleryState::kMaxLinkLength, QLatin1Char('a')), none},
        {"", none},
    };
    for (const auto &[text, expected] : cases) {
        // Shortened because one row is longer than the limit: its page name alone has
        // kMaxLinkLength letters, and the prefix takes it over.
        SCOPED_TRACE(text.left(80).toStdString());
        EXPECT_EQ(GalleryState::readLink(text), expected);
    }
}

TEST_F(GalleryStateTest, ALinkRoutesOrSendsTheAmbianceCommand)
{
    auto state = gallery();
    state->open(QStringLiteral("morivane://page/settings"));
    EXPECT_EQ(state->destination(), Destination::settings);
    // The link becomes "piece:lac#nuit" and takes the same way as a page name, which is how the
    // moment arrives with the scene.
    state->open(QStringLiteral("morivane://piece/lac#nuit"));
    EXPECT_EQ(state->selectedPieceId(), QStringLiteral("lac"));
    EXPECT_EQ(state->initialPieceMomentText(), QStringLiteral("nuit"));
    // already on the ambiance page: the scene page stays
    state->setDestination(Destination::ambiance);
    state->open(QStringLiteral("morivane://piece/lac"));
    state->open(QStringLiteral("morivane://sound"));
    EXPECT_EQ(state->selectedPieceId(), QStringLiteral("lac"));
    // from another page it shows the ambiance page and closes the scene page
    state->setDestination(Destination::home);
    state->open(QStringLiteral("morivane://piece/lac"));
    state->open(QStringLiteral("morivane://sound"));
    EXPECT_EQ(state->destination(), Destination::ambiance);
    EXPECT_FALSE(state->hasSelectedPiece());
    // the audio commands reach the mixer and change no page
    QSignalSpy playing(&app->mixer(), &AudioMixer::isPlayingChanged);
    const bool before = app->mixer().isPlaying();
    state->open(QStringLiteral("morivane://toggle"));
    EXPECT_EQ(state->destination(), Destination::ambiance);
    // With nothing to play, a toggle has no change to show, so the playing state is compared only
    // when there is something.
    if (app->mixer().hasSomethingToPlay()) {
        EXPECT_NE(app->mixer().isPlaying(), before);
    }
}

TEST_F(GalleryStateTest, ReactionsToTheStateAndItsCallbacks)
{
    auto state = gallery();
    // home → browse keeps the search; browse → ambiance clears it
    state->setQuery(QStringLiteral("lac"));
    state->setSearching(true);
    state->setDestination(Destination::browse);
    EXPECT_EQ(state->query(), QStringLiteral("lac"));
    EXPECT_TRUE(state->searching());
    state->setDestination(Destination::ambiance);
    EXPECT_EQ(state->query(), QString());
    EXPECT_FALSE(state->searching());

    // a new filter keeps the page (no new page view), a new destination changes it
    QSignalSpy pageKind(state.get(), &GalleryState::destinationChanged);
    state->setDestination(Destination::browse);
    state->setFilter(GalleryFilter::favorites());
    EXPECT_EQ(pageKind.count(), 1);
    EXPECT_EQ(state->pageKind(), 1);

    // a scene opened and closed from a page: the page is as it was
    state->selectPiece(QStringLiteral("dune"));
    EXPECT_TRUE(state->hasSelectedPiece());
    state->close();
    EXPECT_EQ(state->destination(), Destination::browse);
    EXPECT_EQ(state->filter(), GalleryFilter::favorites());

    // full-frame mode ends on Escape, a scene change, the badge and the menu
    state->setContemplation(true);
    // The return value tells whether there was something to leave: the first call ends full-frame
    // mode, and the second finds it already off.
    EXPECT_TRUE(state->exitCommand());
    EXPECT_FALSE(state->exitCommand());
    state->setContemplation(true);
    state->selectPiece(QStringLiteral("lac"));
    EXPECT_FALSE(state->contemplation());
    // Switched on again before each path, as the one before has just ended it. The scene "lac" is
    // still open here, so the menu pick has both to clear.
    state->setContemplation(true);
    state->topMenuPicked();
    EXPECT_FALSE(state->contemplation());
    EXPECT_FALSE(state->hasSelectedPiece());
    state->setContemplation(true);
    state->brandAction();
    EXPECT_FALSE(state->contemplation());
    EXPECT_EQ(state->destination(), Destination::home);

    // another source of scenes closes the scene page
    state->selectPiece(QStringLiteral("lac"));
    state->setContemplation(true);
    app->catalog().setSource(Catalog::Source::local);
    EXPECT_FALSE(state->hasSelectedPiece());
    EXPECT_FALSE(state->contemplation());
}

// Every path that closes the scene page, or opens one from a page, drops the
// moment a page name gave, so it never reaches another scene's page.
TEST_F(GalleryStateTest, AMomentNeverOutlivesTheScenePageItWasGivenFor)
{
    // Each path acts on the state it is handed, except the last: it changes the catalogue through
    // the fixture, and the state has to react by itself. The two rows that open "dune" replace the
    // scene rather than close it.
    const QList<std::pair<const char *, std::function<void(GalleryState &)>>> paths = {
        {"close", [](GalleryState &s) { s.close(); }},
        {"top menu", [](GalleryState &s) { s.topMenuPicked(); }},
        {"brand", [](GalleryState &s) { s.brandAction(); }},
        {"destination", [](GalleryState &s) { s.setDestination(GalleryState::Destination::mine); }},
        {"page opens another", [](GalleryState &s) { s.selectPiece(QStringLiteral("dune")); }},
        {"scene page moves on", [](GalleryState &s) { s.selectFromScenePage(QStringLiteral("dune")); }},
        {"source", [this](GalleryState &) { app->catalog().setSource(Catalog::Source::local); }},
    };
    for (const auto &[name, path] : paths) {
        SCOPED_TRACE(name);
        // Puts back what the "source" path changes, so the rows do not depend on their order. It
        // comes before gallery(), so the new state does not see it as a change of source.
        app->catalog().setSource(Catalog::Source::remote);
        auto state = gallery();
        state->navigate(QStringLiteral("piece:lac#aube"));
        ASSERT_EQ(state->initialPieceMomentText(), QStringLiteral("aube"));
        path(*state);
        // Checked twice: once right after the path, and again after "foret" is opened, because a
        // moment kept somewhere else could come back there. For example, "aube" was given for
        // "lac" and must not reach the page of "foret".
        EXPECT_EQ(state->initialPieceMoment(), std::nullopt);
        state->selectPiece(QStringLiteral("foret"));
        EXPECT_EQ(state->initialPieceMoment(), std::nullopt);
    }
}

TEST_F(GalleryStateTest, WhichPagesFillTheWindow)
{
    struct Case
    {
        Destination destination;
        bool posted;
        bool full;
    };
    // with a catalogue there is always a backdrop scene
    const QList<Case> cases = {
        {Destination::home, false, false},    {Destination::home, true, true},
        {Destination::browse, true, false},   {Destination::mine, true, false},
        {Destination::ambiance, false, true}, {Destination::settings, false, true},
        {Destination::screens, false, true},  {Destination::schedule, false, true},
    };
    for (const auto &c : cases) {
        // One number for both values: the last digit is 1 when a wallpaper is posted and 0 when
        // not, so each row has its own trace.
        SCOPED_TRACE(int(c.destination) * 10 + int(c.posted));
        if (c.posted)
            defaults.set(QStringLiteral("currentPiece"), QStringLiteral("lac"));
        else
            defaults.remove(QStringLiteral("currentPiece"));
        // The app is started again so that it begins with the stored setting just changed. The
        // state of the previous round is already gone at this point, so nothing still points into
        // the old app.
        app.reset();
        start();
        // Confirms the setup: the stored id has to be found as a scene in the catalogue, or a
        // posted row would test the wrong case.
        ASSERT_EQ(app->wallpaper().postedPiece(app->catalog()).has_value(), c.posted);
        auto state = gallery();
        state->setDestination(c.destination);
        EXPECT_EQ(state->pageIsFullBleed(), c.full);
        // a scene page always fills it
        state->selectPiece(QStringLiteral("dune"));
        EXPECT_TRUE(state->pageIsFullBleed());
    }
    // no catalogue: no backdrop
    server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(QJsonArray()), "application/json"});
    defaults.remove(QStringLiteral("currentPiece"));
    app.reset();
    start();
    ASSERT_TRUE(app->catalog().pieces().isEmpty());
    auto state = gallery();
    // Settings filled the window in the table above without a posted wallpaper; the missing
    // backdrop is the only difference here.
    state->setDestination(Destination::settings);
    EXPECT_FALSE(state->pageIsFullBleed());
}

TEST_F(GalleryStateTest, APendingPageIsRoutedOnceByTheNextRootAndNotAgain)
{
    // No state exists yet, so the navigator keeps the request instead of passing it on.
    app->navigator().go(QStringLiteral("settings"));
    ASSERT_EQ(app->navigator().pending(), QStringLiteral("settings"));
    auto first = gallery();
    // Appearing is the step that takes the pending page and clears it.
    first->appear();
    EXPECT_EQ(first->destination(), Destination::settings);
    EXPECT_EQ(app->navigator().pending(), std::nullopt);
    // the window closed and opened again: a fresh root at home
    first.reset();
    // Had the request survived its first use, this state would show settings instead of its
    // starting page.
    auto second = gallery();
    second->appear();
    EXPECT_EQ(second->destination(), Destination::home);
    // only the last of two requests made while no root exists
    second.reset();
    // The navigator holds a single pending page, so "schedule" replaces "mine" rather than
    // queueing behind it.
    app->navigator().go(QStringLiteral("mine"));
    app->navigator().go(QStringLiteral("schedule"));
    auto third = gallery();
    third->appear();
    EXPECT_EQ(third->destination(), Destination::schedule);
}

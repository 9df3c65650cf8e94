/*
 * Checks the home page's logic in two layers. The table tests hand small built pieces, whose files
 * point nowhere, to functions that compute an answer from their arguments, and compare the answers
 * row by row. The fixture tests run the page's models on a loaded catalogue, a wallpaper engine, a
 * loopback HTTP server and a clock moved by hand. They usually load entries first, then give the
 * model its services, then act and wait for the event loop to deliver the outcome. Signal spies
 * and request counts show what must not happen, such as a second download or a needless picture
 * change.
 */
#include "HomeServices.h"

#include "MixerFixtures.h"
#include "QtPrinters.h"
#include "Model/CapitalizedFirst.h"
#include "Model/MomentNames.h"
#include "Model/TitleOrder.h"
#include "TestSkyContext.h"
#include "Services/Catalog/Thumbnails.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Home/DayStripModel.h"
#include "UI/Home/EmptyPageModel.h"
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Home/HeroLoader.h"
#include "UI/Home/HomeActionsModel.h"
#include "UI/Home/HomeKeyRouter.h"
#include "UI/Home/HomeModel.h"
#include "UI/Home/KickerRowModel.h"
#include "UI/Home/NeighborPrefetcher.h"
#include "UI/Home/ShelfMetrics.h"
#include "UI/Home/ShelfStepper.h"
#include "UI/Home/ShelfSubtitle.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// The path is only compared or carried along in the table tests, never opened, so the folder does
// not have to exist.
QUrl nowhere(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/nulle/part/") + name);
}

// Without a title the id stands in for it, so a list sorted by title comes out in id order. The
// bare result has a still but no moments, states or loop: this is what the tables below call a
// still.
Piece piece(const QString &id, const QString &title = {})
{
    Piece p;
    p.id = id;
    p.title = title.isEmpty() ? id : title;
    p.category = {QStringLiteral("montagnes"), QStringLiteral("Montagnes")};
    p.still = nowhere(id + QStringLiteral(".jpg"));
    return p;
}

// The last value of the aggregate stays false for each moment built here, so two moments compare
// equal when file, name and fraction agree.
Piece::Moment moment(const QString &name, double fraction)
{
    return {nowhere(name + QStringLiteral(".jpg")), name, fraction, false};
}

// Takes its piece by value and replaces the moments instead of adding to them. The caller's piece
// is untouched, so one piece can serve as the base of several rows.
Piece withMoments(Piece p, QList<Piece::Moment> moments)
{
    p.moments = std::move(moments);
    return p;
}

// One variant, for rain by day, is enough to make a scene count as living. The key goes through
// Piece::stateKey so that it has the form the lookups expect.
Piece withState(Piece p)
{
    p.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("jour")), nowhere(p.id + QStringLiteral("-pluie.jpg")));
    return p;
}

// Sets the base loop. A loop tied to one weather goes into loopStates instead, as in the test of
// what counts as animated.
Piece withLoop(Piece p)
{
    p.loop = nowhere(p.id + QStringLiteral(".mp4"));
    return p;
}

// Keeps the order of the list, so comparing the result checks which pieces are there and how they
// are sorted at once.
QStringList ids(const QList<Piece> &pieces)
{
    QStringList list;
    for (const auto &p : pieces)
        list << p.id;
    return list;
}

} // namespace

// --- the shelf's columns and steps -----------------------------------------

TEST(ShelfMetricsTable, ColumnsForAWidth)
{
    struct Case
    {
        double width;
        int count;
        double cardWidth;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The widths fit columns of at least 168 with gaps of 12. Two columns need 2 * 168 + 12 = 348
    // and three need 3 * 168 + 2 * 12 = 528. One short of that, 527 still gives two, each (527 -
    // 12) / 2 = 257.5 wide. Zero, negative, NaN and infinite widths must all come back as one
    // column of width 1, so that a layout not measured yet never yields zero columns or a width
    // that is not a number.
    const Case cases[] = {
        {0, 1, 1},       {167, 1, 167},   {348, 2, 168},   {349, 2, 168.5},  {527, 2, 257.5},
        {528, 3, 168},   {-50, 1, 1},     {std::nan(""), 1, 1}, {inf, 1, 1}, {-inf, 1, 1},
    };
    for (const auto &c : cases) {
        const auto columns = ShelfMetrics::columns(c.width);
        // The width is streamed into the message because the rows have no name. Neighbouring rows
        // such as 527 and 528 are told apart by it.
        EXPECT_EQ(columns.count, c.count) << c.width;
        EXPECT_DOUBLE_EQ(columns.width, c.cardWidth) << c.width;
    }
}

TEST(ShelfStepperTable, FocusAndFirstCard)
{
    // Ten ids, s0 to s9, so that the index in an expected step can be read straight from the id.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("s%1").arg(i);
    const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    struct Case
    {
        const char *what;
        QStringList ids;
        // No value means that no piece is active. The rows show it treated like the first card:
        // right goes to index 1 and left wraps to the last.
        std::optional<QString> active;
        int delta, columns;
        // The first number is the index that gets the focus, the second the index of the first
        // card in view. No value means there was nothing to step through.
        std::optional<ShelfStepper::Step> step;
    };
    // The first card in view fits the focus minus one, held between 0 and the card count minus the
    // columns. From s5 to the left the focus is 4 and the view starts at 3, so the previous
    // neighbour shows. From s8 to the right with 3 columns the focus is 9 and 8 is cut to 10 - 3 =
    // 7, which keeps the row full; with 6 columns it is cut to 4. When the columns outnumber the
    // cards the start stays at 0.
    const Case cases[] = {
        {"right from 0, 3 columns", ten, QStringLiteral("s0"), 1, 3, ShelfStepper::Step{1, 0}},
        {"right from 8, 3 columns: the row ends full", ten, QStringLiteral("s8"), 1, 3, ShelfStepper::Step{9, 7}},
        {"right from the last wraps", ten, QStringLiteral("s9"), 1, 3, ShelfStepper::Step{0, 0}},
        {"the keyboard's 6 columns from 8", ten, QStringLiteral("s8"), 1, 6, ShelfStepper::Step{9, 4}},
        {"left from 0 wraps to the end", ten, QStringLiteral("s0"), -1, 3, ShelfStepper::Step{9, 7}},
        {"left from 5 keeps the neighbour visible", ten, QStringLiteral("s5"), -1, 3, ShelfStepper::Step{4, 3}},
        {"no active piece: right goes to the second", ten, std::nullopt, 1, 3, ShelfStepper::Step{1, 0}},
        {"no active piece: left goes to the last", ten, std::nullopt, -1, 3, ShelfStepper::Step{9, 7}},
        {"an active piece off the shelf counts as the first", ten, QStringLiteral("ailleurs"), 1, 3, ShelfStepper::Step{1, 0}},
        {"two scenes: right from the first", two, QStringLiteral("a"), 1, 6, ShelfStepper::Step{1, 0}},
        {"two scenes: left from the first", two, QStringLiteral("a"), -1, 6, ShelfStepper::Step{1, 0}},
        {"one scene stays", {QStringLiteral("seul")}, QStringLiteral("seul"), 1, 6, ShelfStepper::Step{0, 0}},
        {"zero columns count as one", ten, QStringLiteral("s8"), 1, 0, ShelfStepper::Step{9, 8}},
        {"an empty shelf does nothing", {}, std::nullopt, 1, 6, std::nullopt},
    };
    // The optional is compared as a whole, so the empty shelf must give no step at all and not a
    // step to index 0.
    for (const auto &c : cases)
        EXPECT_EQ(ShelfStepper::step(c.ids, c.active, c.delta, c.columns), c.step) << c.what;
}

// --- the two shelf lists and the hero key ----------------------------------

TEST(HomeShelfLists, TitleOrderWithDigitsAndCaseThenThePostedFirst)
{
    // Given out of order on purpose. Each piece has a rain variant because the living list would
    // otherwise leave it out, and the two titles that differ only in case show that equal titles
    // keep the order they came in.
    const QList<Piece> pieces{withState(piece(QStringLiteral("l10"), QStringLiteral("Lune 10"))),
                              withState(piece(QStringLiteral("l2"), QStringLiteral("lune 2"))),
                              withState(piece(QStringLiteral("aube"), QStringLiteral("Aube"))),
                              withState(piece(QStringLiteral("twin-a"), QStringLiteral("Zénith"))),
                              withState(piece(QStringLiteral("twin-b"), QStringLiteral("zénith")))};
    // Digits are compared as numbers, so "lune 2" comes before "Lune 10", where a comparison by
    // character would put the 1 of 10 first.
    EXPECT_EQ(ids(HomeModel::shelfList(pieces, false, std::nullopt)),
              (QStringList{"aube", "l2", "l10", "twin-a", "twin-b"}));
    // The posted scene is moved to the front and the others keep their title order; it does not
    // appear a second time at its old place.
    EXPECT_EQ(ids(HomeModel::shelfList(pieces, false, QStringLiteral("l10"))),
              (QStringList{"l10", "aube", "l2", "twin-a", "twin-b"}));
    EXPECT_EQ(ids(HomeModel::shelfList(pieces, false, QStringLiteral("aube"))),
              (QStringList{"aube", "l2", "l10", "twin-a", "twin-b"}));
    // A posted id that the list does not hold must change nothing, neither adding an entry nor
    // disturbing the order.
    EXPECT_EQ(ids(HomeModel::shelfList(pieces, false, QStringLiteral("absent"))),
              (QStringList{"aube", "l2", "l10", "twin-a", "twin-b"}));
    // the same order for the browse page
    auto sorted = pieces;
    // Sorts in place, hence the copy. The browse page and the shelf must agree, or a scene would
    // change its place between the two.
    TitleOrder::sort(sorted);
    EXPECT_EQ(ids(sorted), (QStringList{"aube", "l2", "l10", "twin-a", "twin-b"}));
    // 9 sorts before 10 although the character 9 is greater than 1, and the capital V plays no
    // part.
    EXPECT_LT(TitleOrder::compare(QStringLiteral("Vue 9"), QStringLiteral("vue 10")), 0);
}

TEST(HomeShelfLists, WhatIsLivingAndWhatIsAnimated)
{
    // Living takes either a weather variant or at least two moments. This piece has just one
    // moment and gets in through its variant, the next has no variant and gets in through its two
    // moments, and the third has a single moment and nothing else, so it stays out.
    const auto variantOneMoment = withMoments(withState(piece(QStringLiteral("a"))), {moment(QStringLiteral("jour"), 0.5)});
    const auto twoMoments = withMoments(piece(QStringLiteral("b")),
                                        {moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("nuit"), 0.9)});
    const auto oneMoment = withMoments(piece(QStringLiteral("c")), {moment(QStringLiteral("jour"), 0.5)});
    auto loopVariant = piece(QStringLiteral("d"));
    // No base loop here: a loop for one weather alone must be enough for the animated list.
    loopVariant.loopStates.insert(QStringLiteral("pluie-jour"), nowhere(QStringLiteral("d.mp4")));
    const auto loop = withLoop(piece(QStringLiteral("e")));
    const QList<Piece> all{variantOneMoment, twoMoments, oneMoment, loopVariant, loop};
    EXPECT_EQ(ids(HomeModel::shelfList(all, false, std::nullopt)), (QStringList{"a", "b"}));
    EXPECT_EQ(ids(HomeModel::shelfList(all, true, std::nullopt)), (QStringList{"d", "e"}));
    // Asking for a posted scene first must not put it into a list that has no pieces.
    EXPECT_TRUE(HomeModel::shelfList({}, true, QStringLiteral("e")).isEmpty());
}

TEST(HomeHeroKey, FiveParts)
{
    // The day moment and the sun's position are set to different words, jour and apresmidi, so
    // that the expected key shows which of the two it is built from: the position.
    TestSkyContext sky;
    sky.live = {Weather::pluie, DayMoment::jour};
    sky.calendar = Season::automne;
    sky.livePosition = QStringLiteral("apresmidi");
    // The parts are the piece's id, the count passed in, the season, the weather and the position,
    // joined by slashes. The page reloads its picture when this text changes, so each part that
    // can change the picture has to be in it.
    EXPECT_EQ(HomeModel::heroKey(piece(QStringLiteral("lac")), 12, &sky), QStringLiteral("lac/12/automne/pluie/apresmidi"));
    // Without a piece the first part is empty but its slash stays, so the other parts keep their
    // places.
    EXPECT_EQ(HomeModel::heroKey(std::nullopt, 0, &sky), QStringLiteral("/0/automne/pluie/apresmidi"));
}

// --- the shelf cards' subtitles ---------------------------------------------

TEST(ShelfSubtitleTable, WhatEachCardSays)
{
    // A fixed time passed to the function keeps the rows independent of the day the tests run.
    // Noon is 0.5 of the day, after the aube at 0.25 and before the soir at 0.75, so the aube is
    // the moment in force.
    const auto noon = QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC);
    const auto position = [](const QString &name) { return capitalizedFirst(MomentNames::title(name)); };
    auto showsRain = withState(piece(QStringLiteral("r")));
    auto seasonal = withState(piece(QStringLiteral("s")));
    // The season series is for winter while the sky below says summer. The expected subtitle still
    // names summer: the title comes from the sky's season, and having a seasonal series is what
    // makes the card mention a season.
    seasonal.seasonMoments.insert(QStringLiteral("hiver"), {moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("soir"), 0.75)});
    const auto series = withMoments(piece(QStringLiteral("d")), {moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("soir"), 0.75)});
    // One moment alone does not make a series, so this piece has to be described by its loop.
    const auto seriesOneMomentLoop = withLoop(withMoments(piece(QStringLiteral("o")), {moment(QStringLiteral("aube"), 0.25)}));

    struct Case
    {
        const char *what;
        Piece piece;
        Weather weather;
        std::optional<QString> subtitle;
    };
    const Case cases[] = {
        {"a storm counts as shown by a rainy scene, with the storm's title", showsRain, Weather::orage,
         capitalizedFirst(title(Weather::orage)) + QStringLiteral(" · ") + position(QStringLiteral("apresmidi"))},
        {"rain it shows", showsRain, Weather::pluie,
         capitalizedFirst(title(Weather::pluie)) + QStringLiteral(" · ") + position(QStringLiteral("apresmidi"))},
        {"snow it does not show, no seasons: the position alone", showsRain, Weather::neige, position(QStringLiteral("apresmidi"))},
        {"clear, no seasons: the position alone", showsRain, Weather::clair, position(QStringLiteral("apresmidi"))},
        {"clear with seasons: the season shown, then the position", seasonal, Weather::clair,
         capitalizedFirst(title(Season::ete)) + QStringLiteral(" · ") + position(QStringLiteral("apresmidi"))},
        {"a series: its moment in force", series, Weather::clair, position(QStringLiteral("aube"))},
        {"a loop with one moment", seriesOneMomentLoop, Weather::clair, QStringLiteral("Animée")},
        {"a still: no subtitle", piece(QStringLiteral("p")), Weather::clair, std::nullopt},
    };
    for (const auto &c : cases) {
        // A new sky for each row, so that nothing set for one row can reach the next.
        TestSkyContext sky;
        sky.live = {c.weather, DayMoment::jour};
        sky.livePosition = QStringLiteral("apresmidi");
        sky.calendar = Season::ete;
        EXPECT_EQ(ShelfSubtitle::subtitle(c.piece, sky, noon), c.subtitle) << c.what;
    }
    EXPECT_EQ(ShelfSubtitle::accessibleName(QStringLiteral("Le lac"), true), QStringLiteral("Le lac, sur ton bureau"));
    // The desktop mention is added for the posted scene alone; otherwise a screen reader hears
    // just the title.
    EXPECT_EQ(ShelfSubtitle::accessibleName(QStringLiteral("Le lac"), false), QStringLiteral("Le lac"));
}

// --- the kicker row ---------------------------------------------------------

TEST(KickerRowTable, TheLine)
{
    const auto noon = QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC);
    TestSkyContext sky;
    const auto sky18 = QStringLiteral("18 °C");
    const auto series = withMoments(piece(QStringLiteral("d")), {moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("soir"), 0.75)});
    struct Case
    {
        const char *what;
        Piece piece;
        // When set, this label replaces the whole line. The first row checks that the sky line is
        // left off too.
        std::optional<QString> label;
        bool animate;
        QString skyLine;
        QString line;
    };
    // The order of choice is the living label, then the moment of a series, then the state of the
    // loop, then nothing. A series that also has a loop therefore names its moment. The separator
    // appears only between two parts that are both there: with an empty sky line the moment stands
    // alone, and a still shows "18 °C" without a leading dot.
    const Case cases[] = {
        {"the engine's living label alone", series, QStringLiteral("Pluie · jour forcé"), true, sky18, QStringLiteral("Pluie · jour forcé")},
        {"a series: the moment, not capitalised, then the sky", series, std::nullopt, true, sky18,
         MomentNames::title(QStringLiteral("aube")) + QStringLiteral(" · 18 °C")},
        {"a loop playing", withLoop(piece(QStringLiteral("l"))), std::nullopt, true, sky18, QStringLiteral("animée · 18 °C")},
        {"a loop held still", withLoop(piece(QStringLiteral("l"))), std::nullopt, false, sky18, QStringLiteral("immobile · 18 °C")},
        {"a series with a loop names the moment", withLoop(series), std::nullopt, true, {}, MomentNames::title(QStringLiteral("aube"))},
        {"a still: the sky alone", piece(QStringLiteral("p")), std::nullopt, true, sky18, sky18},
        {"a still without sky: empty", piece(QStringLiteral("p")), std::nullopt, true, {}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KickerRowModel::line(c.piece, c.label, c.animate, sky, c.skyLine, noon), c.line) << c.what;
    EXPECT_EQ(KickerRowModel::place(true), QStringLiteral("Sur ton bureau"));
    EXPECT_EQ(KickerRowModel::place(false), QStringLiteral("Aperçu sur l'Accueil"));
    EXPECT_EQ(KickerRowModel::screens(0), QString());
    // A single screen needs no mention, so one gives the same empty text as none; the count starts
    // to show at two.
    EXPECT_EQ(KickerRowModel::screens(1), QString());
    EXPECT_EQ(KickerRowModel::screens(2), QStringLiteral("2 écrans"));
}

// --- the actions row --------------------------------------------------------

TEST(HomeActionsTable, TextsAndTheSoundButtonsChoice)
{
    using M = HomeActionsModel;
    EXPECT_EQ(M::poseTooltip(QStringLiteral("Le lac")), QStringLiteral("Poser « Le lac » sur ton bureau (Ctrl+↩)"));
    // The first argument says that sound is playing, the second that the scene has sound to play.
    // Playing wins even when there is nothing of the scene's own to play, because what is heard
    // must still be possible to stop.
    EXPECT_EQ(M::soundAction(true, true), M::SoundAction::pause);
    EXPECT_EQ(M::soundAction(true, false), M::SoundAction::pause);
    EXPECT_EQ(M::soundAction(false, true), M::SoundAction::play);
    EXPECT_EQ(M::soundAction(false, false), M::SoundAction::selectScene);
    EXPECT_EQ(M::soundTooltip(true), QStringLiteral("Le son et la musique en cours ; ils se règlent dans Ambiance"));
    EXPECT_EQ(M::soundTooltip(false), QStringLiteral("Ce lieu n'a pas encore de son"));
    EXPECT_EQ(M::linkText(QStringLiteral("Musique coupée"), QStringLiteral("vent")), QStringLiteral("Musique coupée"));
    // Only the first letter of the fallback text is raised: "vent, pluie" becomes "Vent, pluie". A
    // text in the first argument is used as it stands and hides the second.
    EXPECT_EQ(M::linkText(std::nullopt, QStringLiteral("vent, pluie")), QStringLiteral("Vent, pluie"));
    EXPECT_EQ(M::linkText(std::nullopt, QStringLiteral("aucun son")), QStringLiteral("Aucun son"));
}

// --- the key router ---------------------------------------------------------

TEST(HomeKeyRouterTable, EveryKey)
{
    using R = HomeKeyRouter;
    using A = R::Action;
    // The three flags are, in order: a scene is shown, the page is in full frame, the focus is on
    // a scene other than the posted one.
    const R::Situation plain{true, false, false};
    const R::Situation nothing{false, false, false};
    // Has both the full frame and a focus, so the Escape row can prove which goes first: the first
    // press leaves the full frame, and the focus is left for another press.
    const R::Situation full{true, true, true};
    const R::Situation focused{true, false, true};
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        R::Situation situation;
        A action;
    };
    // Shift and the keypad flag are ignored; Qt sets the latter for arrows typed on the keypad.
    // Ctrl, Alt and Meta send a key on, except for Ctrl+Return, and there Alt added to Ctrl sends
    // it on again. Qt also gives the keypad's Enter a key code of its own, Key_Enter, which is why
    // it does not match Return.
    const Case cases[] = {
        {"←", Qt::Key_Left, Qt::NoModifier, plain, A::stepBack},
        {"→", Qt::Key_Right, Qt::NoModifier, plain, A::stepForward},
        {"→ with nothing shown still steps", Qt::Key_Right, Qt::NoModifier, nothing, A::stepForward},
        {"Shift+→ steps like →", Qt::Key_Right, Qt::ShiftModifier, plain, A::stepForward},
        {"keypad → steps like →", Qt::Key_Right, Qt::KeypadModifier, plain, A::stepForward},
        {"Return opens the scene", Qt::Key_Return, Qt::NoModifier, plain, A::open},
        {"Return without a scene goes on", Qt::Key_Return, Qt::NoModifier, nothing, A::pass},
        {"Space", Qt::Key_Space, Qt::NoModifier, plain, A::toggleContemplation},
        {"Escape in full frame only leaves it, even with a focus", Qt::Key_Escape, Qt::NoModifier, full, A::leaveContemplation},
        {"Escape drops a focus other than the posted scene", Qt::Key_Escape, Qt::NoModifier, focused, A::dropFocus},
        {"Escape with nothing to drop goes on", Qt::Key_Escape, Qt::NoModifier, plain, A::pass},
        {"Ctrl+Return poses", Qt::Key_Return, Qt::ControlModifier, plain, A::pose},
        {"Ctrl+Shift+Return poses", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, plain, A::pose},
        {"Ctrl+Return without a scene goes on", Qt::Key_Return, Qt::ControlModifier, nothing, A::pass},
        {"Alt+Return goes on", Qt::Key_Return, Qt::AltModifier, plain, A::pass},
        {"Ctrl+Alt+Return goes on", Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, plain, A::pass},
        {"Meta+→ goes on", Qt::Key_Right, Qt::MetaModifier, plain, A::pass},
        {"Alt+← goes on", Qt::Key_Left, Qt::AltModifier, plain, A::pass},
        {"Ctrl+→ goes on", Qt::Key_Right, Qt::ControlModifier, plain, A::pass},
        {"Ctrl+Space goes on", Qt::Key_Space, Qt::ControlModifier, plain, A::pass},
        {"Enter of the keypad is not Return", Qt::Key_Enter, Qt::KeypadModifier, plain, A::pass},
        {"any other key goes on", Qt::Key_A, Qt::NoModifier, plain, A::pass},
    };
    for (const auto &c : cases)
        EXPECT_EQ(R::decide(c.key, c.mods, c.situation), c.action) << c.what;

    // The page handles a key only if its own window is active, no sheet is open and no text field
    // has the focus. Each of the next three lines changes a single one of these conditions.
    EXPECT_FALSE(R::passesOn(true, false, false));
    EXPECT_TRUE(R::passesOn(false, false, false)) << "another window";
    EXPECT_TRUE(R::passesOn(true, true, false)) << "a sheet";
    EXPECT_TRUE(R::passesOn(true, false, true)) << "a text field";
}

// --- the empty page ---------------------------------------------------------

TEST(EmptyPageTable, WhichViewAndTheOrphansName)
{
    using K = EmptyPageModel::Kind;
    const auto error = std::optional<QString>(QStringLiteral("Le catalogue est illisible."));
    const auto name = std::optional<QString>(QStringLiteral("lac"));
    struct Case
    {
        const char *what;
        bool loading, hasPieces;
        std::optional<QString> error;
        bool orphan;
        std::optional<QString> name;
        K kind;
    };
    // The checks run from the strongest down: a load without scenes, then an error without scenes,
    // then an orphan with a name, then the welcome. Loading and errors count only while there are
    // no scenes, so a reload that is running or has failed does not take the page away from a user
    // who already has a catalogue.
    const Case cases[] = {
        {"first load", true, false, std::nullopt, false, std::nullopt, K::loading},
        {"first load wins over an error and an orphan", true, false, error, true, name, K::loading},
        {"a reload with scenes never shows the skeleton", true, true, std::nullopt, false, std::nullopt, K::welcome},
        {"a failed first load, even with an orphan", false, false, error, true, name, K::unavailable},
        {"a failed reload with scenes", false, true, error, false, std::nullopt, K::welcome},
        {"an orphan", false, true, std::nullopt, true, name, K::orphan},
        {"an orphan without a file name", false, true, std::nullopt, true, std::nullopt, K::welcome},
        {"nothing posted", false, true, std::nullopt, false, std::nullopt, K::welcome},
        {"nothing posted, empty catalogue", false, false, std::nullopt, false, std::nullopt, K::welcome},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EmptyPageModel::kind(c.loading, c.hasPieces, c.error, c.orphan, c.name), c.kind) << c.what;

    // The piece id in the state plays no part in these rows; the name is taken from the file.
    const auto state = [](const QString &file) { return ScreenState{QStringLiteral("ailleurs"), nowhere(file), std::nullopt}; };
    EXPECT_EQ(EmptyPageModel::appliedFileName({}), std::nullopt);
    // The extension and the "-5k" mark are taken off, so "lac-5k.heic" reads "lac".
    EXPECT_EQ(EmptyPageModel::appliedFileName({{QStringLiteral("A"), state(QStringLiteral("lac-5k.heic"))}}), QStringLiteral("lac"));
    // The mark is removed wherever it occurs, not just at the end: "a-5k-b-5k.jpg" becomes "a-b".
    EXPECT_EQ(EmptyPageModel::appliedFileName({{QStringLiteral("A"), state(QStringLiteral("a-5k-b-5k.jpg"))}}), QStringLiteral("a-b"));
    // With several screens the one whose key sorts first gives the name. A wins here although B is
    // listed before it, so the name does not depend on the order in which screens were added.
    EXPECT_EQ(EmptyPageModel::appliedFileName({{QStringLiteral("B"), state(QStringLiteral("second.jpg"))},
                                               {QStringLiteral("A"), state(QStringLiteral("premier.jpg"))}}),
              QStringLiteral("premier"));
    EXPECT_EQ(EmptyPageModel::orphanTitle(QStringLiteral("lac")), QStringLiteral("Sur ton bureau : lac"));
}

// --- the day strip ------------------------------------------------------------

TEST(DayStripTable, SkyColoursAtTheirEdges)
{
    struct Case
    {
        double f;
        QRgb rgb;
    };
    // A band includes its lower edge and stops short of its upper one: 0.1999 still has the night
    // colour and 0.2 already has the next. From 0.84 the night colour returns and holds up to 1,
    // so both ends of the strip match.
    const Case cases[] = {{0, 0x2B3266},    {0.1999, 0x2B3266}, {0.2, 0xE8A3B0},  {0.2999, 0xE8A3B0}, {0.3, 0x9CC6EE},
                          {0.45, 0x5A9BE0}, {0.6, 0xE9C27A},    {0.7199, 0xE9C27A}, {0.72, 0xE88A4F}, {0.84, 0x2B3266},
                          {1, 0x2B3266}};
    // QColor::rgb() puts the alpha in the top byte; the mask removes it so that the table can hold
    // plain RGB values.
    for (const auto &c : cases)
        EXPECT_EQ(DayStripModel::skyColor(c.f).rgb() & 0xFFFFFF, c.rgb) << c.f;
}

TEST(DayStripTable, ShownMomentsNowNextAndCaptions)
{
    TestSkyContext sky;
    // The calendar says winter before the piece has a winter series. The first check below
    // therefore shows that a season without a series falls back to the base moments.
    sky.calendar = Season::hiver;
    auto p = withMoments(piece(QStringLiteral("d")), {moment(QStringLiteral("aube"), 0.25), moment(QStringLiteral("jour"), 0.5),
                                                        moment(QStringLiteral("nuit"), 0.9)});
    // Built in the machine's own zone, so that an hour given here is the same hour of the local
    // day wherever the test runs.
    const auto at = [](int hour, int minute = 0) { return QDateTime(QDate(2026, 1, 10), QTime(hour, minute), QTimeZone::systemTimeZone()); };
    // without a place the catalogue's fractions stay
    EXPECT_EQ(DayStripModel::shownMoments(p, sky, at(12)), p.moments);
    // the season's own series when the scene has one
    const QList<Piece::Moment> winter{moment(QStringLiteral("aube"), 0.3), moment(QStringLiteral("jour"), 0.55),
                                      moment(QStringLiteral("nuit"), 0.85)};
    // Added to the same piece after the first check. The base moments stay beside the series, and
    // the forced season further down has to bring them back.
    p.seasonMoments.insert(QStringLiteral("hiver"), winter);
    EXPECT_EQ(DayStripModel::shownMoments(p, sky, at(12)), winter);
    // Summer has no series in this piece. Getting the base moments again shows that the forced
    // season replaced the calendar's winter instead of being tried after it.
    sky.forcedSeason = Season::ete;
    EXPECT_EQ(DayStripModel::shownMoments(p, sky, at(12)), p.moments) << "the forced season wins";

    // before the first moment the last one is in force and the next is the first
    const auto early = Piece::current(p.moments, at(3));
    // Three o'clock is 3 / 24 = 0.125, before the first fraction of 0.25. No moment of this day
    // has begun, so the night that began the day before, at 0.9, still holds. The assert stops the
    // test before the empty optional would be read.
    ASSERT_TRUE(early);
    EXPECT_EQ(early->now.name, QStringLiteral("nuit"));
    EXPECT_EQ(early->next.name, QStringLiteral("aube"));
    // The name is the moment in force, while the time is the switch time of the next one, here the
    // first moment of the list.
    EXPECT_EQ(DayStripModel::caption(early, std::nullopt),
              capitalizedFirst(MomentNames::title(QStringLiteral("nuit"))) + QStringLiteral(" jusqu'à ")
                  + Piece::switchTime(p.moments.first()));
    // equal fractions: the later one in the list once reached
    const QList<Piece::Moment> twins{moment(QStringLiteral("a"), 0.5), moment(QStringLiteral("b"), 0.5)};
    // 13 / 24 is about 0.54, past the 0.5 of both twins. The search must keep the last moment
    // reached and not stop at the first match.
    EXPECT_EQ(Piece::current(twins, at(13))->now.name, QStringLiteral("b"));
    // the hovered caption
    EXPECT_EQ(DayStripModel::caption(early, moment(QStringLiteral("soir"), 0.8)),
              capitalizedFirst(MomentNames::title(QStringLiteral("soir"))) + QStringLiteral(" · aperçu solaire"));
}

// --- on the services ------------------------------------------------------------

class HomeServicesTest : public ::testing::Test
{
protected:
    // a day series, its stills on disk
    QJsonArray moments(const QString &id)
    {
        QJsonArray list;
        // The names and fractions that the day strip tests count on: index 0 is aube, 1 is jour
        // and 2 is nuit.
        const std::pair<const char *, double> frames[] = {{"aube", 0.25}, {"jour", 0.5}, {"nuit", 0.9}};
        for (const auto &[name, fraction] : frames) {
            const auto path = QStringLiteral("scenes/") + id + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".jpg");
            // The last argument writes the still to disk as well, so a preview can be shown
            // without a download. The fraction doubles as the hue, which gives each still its own
            // colour, and only the night at 0.9 passes the 0.8 that marks a moment dark.
            list.append(QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("dayFraction"), fraction},
                                    {QStringLiteral("dark"), fraction > 0.8},
                                    {QStringLiteral("file"), services.file(path, HomeServices::jpeg(QColor::fromHsvF(fraction, 0.6, 0.8)), true)}});
        }
        return list;
    }
    // a living scene: its own still in the rain (not on disk)
    QJsonObject living(const QString &id, const QString &title)
    {
        // The variant alone puts the scene on the living shelf, without any moments.
        return services.entry(id, title,
                              {{QStringLiteral("states"),
                                QJsonObject{{QStringLiteral("pluie-jour"),
                                             services.file(QStringLiteral("scenes/") + id + QStringLiteral("/pluie.jpg"), HomeServices::jpeg(Qt::gray))}}}});
    }
    // Any extra entries come after the three, so a test can add its own scene and still count on
    // lac, dune and foret.
    void loadThree(QJsonArray extra = {})
    {
        QJsonArray entries{living(QStringLiteral("lac"), QStringLiteral("Le lac")),
                           living(QStringLiteral("dune"), QStringLiteral("La dune")),
                           services.entry(QStringLiteral("foret"), QStringLiteral("Forêt"), {{QStringLiteral("moments"), moments(QStringLiteral("foret"))}})};
        for (const auto &e : extra)
            entries.append(e);
        services.load(entries);
        // An entry that the catalogue refuses shows up here, and not later as a puzzling missing
        // scene. An ASSERT in a helper leaves the helper only; the test that called it goes on.
        ASSERT_EQ(services.catalog.pieces().size(), entries.size());
    }
    // value() throws if the id is unknown, which ends the test with an error. The piece is
    // returned by value, so a test may change its moments without touching the catalogue.
    Piece catalogPiece(const QString &id) { return services.catalog.piece(id).value(); }

    // Has to come before the two members below, which are built from it. Members are constructed
    // in the order of declaration and destroyed in reverse, so the clock also outlives them.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    InterfaceClock interfaceClock{clock};
    HomeServices services{clock};
};

TEST_F(HomeServicesTest, WhichSceneThePageShows)
{
    loadThree();
    HomeModel home;
    home.setCatalog(&services.catalog);
    home.setWallpaper(services.engine.get());
    // The spies are made before the first posting, since a spy counts only the signals sent after
    // its creation.
    QSignalSpy flashes(&home, &HomeModel::flash);
    QSignalSpy hoverEnds(&home, &HomeModel::hoverEnded);
    EXPECT_FALSE(home.hasActivePiece()) << "nothing posted: the empty page";

    // Kept in a variable so that the engine's notice can be read after the attempt and printed
    // when the posting failed.
    const bool posted = services.post(catalogPiece(QStringLiteral("lac")));
    ASSERT_TRUE(posted) << (services.engine->notice() ? services.engine->notice()->text.toStdString() : std::string());
    EXPECT_EQ(home.activePieceId(), QStringLiteral("lac"));
    EXPECT_EQ(flashes.size(), 1);
    EXPECT_EQ(home.shelfPieces().first().id, QStringLiteral("lac")) << "the posted scene first";

    // the focus wins; a focus that left the catalogue falls through
    home.stepShelfPiece(1, 6);
    // The step chose a scene and made it the focus, and the page shows it at once although lac is
    // still the posted one.
    EXPECT_EQ(home.activePieceId(), home.focusedPieceId().value());
    EXPECT_NE(home.activePieceId(), QStringLiteral("lac"));
    // This id is in no catalogue entry. The focus stays set but is passed over, and the posted
    // scene shows again.
    home.setFocusedPieceId(QStringLiteral("ailleurs"));
    EXPECT_EQ(home.activePieceId(), QStringLiteral("lac"));

    // a new posting drops the focus, ends the hover and flashes
    home.setFocusedPieceId(QStringLiteral("dune"));
    // The earlier steps may have ended a hover already, so the check compares with this count and
    // not with a fixed number.
    const auto endsBefore = hoverEnds.size();
    ASSERT_TRUE(services.post(catalogPiece(QStringLiteral("foret"))));
    EXPECT_FALSE(home.focusedPieceId());
    EXPECT_EQ(home.activePieceId(), QStringLiteral("foret"));
    EXPECT_EQ(flashes.size(), 2);
    EXPECT_GT(hoverEnds.size(), endsBefore);

    // no flash with reduce motion
    home.setReduceMotion(true);
    // The posting itself must still work with reduced motion; the count staying at two shows that
    // just the flash is left out.
    ASSERT_TRUE(services.post(catalogPiece(QStringLiteral("dune"))));
    EXPECT_EQ(flashes.size(), 2);

    // a scene the catalogue does not hold, remembered by the engine
    ASSERT_TRUE(services.post(CardServices::scene(QStringLiteral("hors"), QStringLiteral("Hors catalogue"))));
    // The page takes this scene from the engine, since looking up its id in the catalogue finds
    // nothing.
    EXPECT_EQ(home.activePieceId(), QStringLiteral("hors"));
}

TEST_F(HomeServicesTest, TheSceneBeingPosedWhileNothingIsPosted)
{
    // The last argument keeps the still off the disk, which forces the pose to download it.
    loadThree({services.entry(QStringLiteral("lent"), QStringLiteral("Lent"), {}, false)});
    // The server takes the request and never replies, so the pose hangs in the middle for as long
    // as the test needs.
    services.http().reply(QStringLiteral("/v2/scenes/lent/still.jpg"),
                          {200, HomeServices::jpeg(Qt::red), "image/jpeg", LoopbackHttpServer::Behaviour::NeverAnswer});
    HomeModel home;
    home.setCatalog(&services.catalog);
    home.setWallpaper(services.engine.get());
    auto posing = services.engine->apply(catalogPiece(QStringLiteral("lent")), services.displays.displays(),
                                         &services.catalog.downloader(), true);
    // The engine has to report the running pose before the checks below mean anything.
    ASSERT_TRUE(waitUntil([&] { return services.engine->applyingPieceID().has_value(); }));
    // Nothing is posted yet, but a scene on its way counts as the active one, so the empty page
    // does not show during the download.
    EXPECT_EQ(home.activePieceId(), QStringLiteral("lent"));
    // Ctrl+Return while a pose runs does nothing
    home.setFocusedPieceId(QStringLiteral("lac"));
    home.poseActive();
    spin();
    EXPECT_EQ(services.engine->applyingPieceID(), QStringLiteral("lent"));
    services.server.reset(); // ends the pose
    Q_UNUSED(posing)
}

TEST_F(HomeServicesTest, TabsFocusShelfFirstAndTheHeroKey)
{
    // Has a still and a loop, both on disk, but no variant and no moments. It belongs to the
    // animated tab alone and must not appear among the living scenes.
    loadThree({services.entry(QStringLiteral("boucle"), QStringLiteral("Boucle"),
                                   {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), services.file(QStringLiteral("scenes/boucle/still.jpg"), HomeServices::jpeg(Qt::cyan), true)},
                                                                          {QStringLiteral("loop"), services.file(QStringLiteral("scenes/boucle/loop.mp4"), QByteArray("loop"), true)}}}})});
    HomeModel home;
    home.setCatalog(&services.catalog);
    home.setWallpaper(services.engine.get());
    ASSERT_TRUE(services.post(catalogPiece(QStringLiteral("lac"))));
    EXPECT_EQ(ids(home.shelfPieces()), (QStringList{"lac", "foret", "dune"})) << "Forêt, La dune, then the posted Le lac first";
    EXPECT_EQ(home.shelfRoute(), QStringLiteral("living"));

    // Sets the focus and the first card in view together; both are asserted so that the switch of
    // tab below has something to clear.
    home.stepShelfPiece(1, 6);
    ASSERT_TRUE(home.focusedPieceId());
    ASSERT_TRUE(home.shelfFirst());
    // A focus from one list would have no place in the other, so changing the tab drops it along
    // with the scroll position.
    home.setShowAnimated(true);
    EXPECT_FALSE(home.focusedPieceId());
    EXPECT_FALSE(home.shelfFirst());
    EXPECT_EQ(ids(home.shelfPieces()), (QStringList{"boucle"}));
    EXPECT_EQ(home.shelfRoute(), QStringLiteral("animated"));
    home.setShowAnimated(false);

    // Escape's drop: only a focus other than the posted scene
    home.setFocusedPieceId(QStringLiteral("lac"));
    // The focus is on the posted scene, so dropping it would change nothing on the page. The false
    // result lets Escape go on to whoever is next.
    EXPECT_FALSE(home.dropFocus());
    home.setFocusedPieceId(QStringLiteral("foret"));
    home.setShelfFirst(QStringLiteral("foret"));
    EXPECT_TRUE(home.dropFocus());
    EXPECT_FALSE(home.focusedPieceId());
    // Dropping the focus also brings the view back to the posted scene, not to the card that was
    // first in view before.
    EXPECT_EQ(home.shelfFirst(), QStringLiteral("lac"));

    // the hero key: the scene, the catalogue's count and the sky
    const auto key = home.heroKey();
    // Four is the three usual scenes plus boucle, counted over the whole catalogue and not over
    // the tab. The rest of the key comes from the sky, so only the beginning is compared.
    EXPECT_TRUE(key.startsWith(QStringLiteral("lac/4/"))) << key.toStdString();
    QSignalSpy keys(&home, &HomeModel::heroKeyChanged);
    services.sky().setOverride(Sky{Weather::neige, DayMoment::jour});
    // Exactly one signal: a change of sky that arrived as several would make the hero load more
    // than once.
    EXPECT_EQ(keys.size(), 1);
    EXPECT_TRUE(home.heroKey().contains(QStringLiteral("/neige/")));
    home.setShowAnimated(true); // the tab does not change the key
    EXPECT_EQ(keys.size(), 1);
}

TEST_F(HomeServicesTest, DayStripHoverAndTheLateLeaveOfANeighbour)
{
    loadThree();
    DayStripModel strip;
    strip.setCatalog(&services.catalog);
    strip.setWallpaper(services.engine.get());
    strip.setClock(&interfaceClock);
    strip.setPiece(catalogPiece(QStringLiteral("foret")));
    ASSERT_TRUE(strip.hasStrip());
    const auto segments = strip.segmentList();
    ASSERT_EQ(segments.size(), 3);
    // One segment is marked as in force, neither none nor two, whatever the local hour is.
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(), [](const auto &s) { return s.now; }), 1);

    // onto the first segment, then quickly onto the second: the first's late leave keeps the second
    strip.enter(0);
    strip.enter(1);
    strip.leave(0);
    // Index 1 is the current hover, so a leave that names index 0 is out of date and is ignored.
    // Without that rule the preview would vanish when the pointer crosses from one segment to the
    // next.
    EXPECT_EQ(strip.hoveredName(), QStringLiteral("jour"));
    EXPECT_TRUE(strip.caption().endsWith(QStringLiteral(" · aperçu solaire")));
    // The still is on disk, but the preview is still delivered later through the event loop.
    ASSERT_TRUE(waitUntil([&] { return !strip.preview().isEmpty(); }));
    EXPECT_TRUE(strip.segmentList().at(1).hovered);
    EXPECT_FALSE(strip.segmentList().at(0).hovered);

    strip.leave(1);
    // Unlike its arrival, the end of a preview is immediate: the hover, the picture and the
    // caption are checked without waiting.
    EXPECT_FALSE(strip.hovering());
    EXPECT_TRUE(strip.preview().isEmpty());
    EXPECT_FALSE(strip.caption().contains(QStringLiteral("aperçu")));

    // two moments of one name: the late leave of the first keeps the second's preview
    auto twins = catalogPiece(QStringLiteral("foret"));
    // Gives two segments one name. If the leave were matched by name, leaving the first would end
    // the hover on the second.
    twins.moments[1].name = twins.moments[0].name;
    strip.setPiece(twins);
    strip.enter(0);
    strip.enter(1);
    strip.leave(0);
    EXPECT_TRUE(strip.hovering());
    // Drawing goes by name and lights both segments, while entering and leaving go by index. That
    // is why the hover survives the leave of index 0 and ends with that of index 1.
    EXPECT_TRUE(strip.segmentList().at(0).hovered && strip.segmentList().at(1).hovered) << "both drawn hovered";
    strip.leave(1);
    EXPECT_FALSE(strip.hovering());

    // a piece with one base moment shows no strip
    auto single = catalogPiece(QStringLiteral("foret"));
    // One moment gives nothing to compare over the day, so the strip goes away although the scene
    // does have a moment.
    single.moments = {single.moments.first()};
    strip.setPiece(single);
    EXPECT_FALSE(strip.hasStrip());
}

TEST_F(HomeServicesTest, DayStripPreviewDownloadsAMissingStillAndShowsNothingWhenItFails)
{
    // Both stills are known to the catalogue and offered by the server but not yet on disk, so
    // hovering has to fetch them.
    const auto good = services.served(QStringLiteral("scenes/loin/aube.jpg"), HomeServices::jpeg(Qt::darkYellow));
    const auto bad = services.served(QStringLiteral("scenes/loin/nuit.jpg"), HomeServices::jpeg(Qt::black));
    // Set after served() has described the file, so the catalogue entry is sound and only the
    // download fails.
    services.http().reply(QStringLiteral("/v2/scenes/loin/nuit.jpg"), {404, {}, "text/plain"});
    QJsonArray frames{QJsonObject{{QStringLiteral("name"), QStringLiteral("aube")}, {QStringLiteral("dayFraction"), 0.25},
                                  {QStringLiteral("dark"), false}, {QStringLiteral("file"), good}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("nuit")}, {QStringLiteral("dayFraction"), 0.9},
                                  {QStringLiteral("dark"), true}, {QStringLiteral("file"), bad}}};
    loadThree({services.entry(QStringLiteral("loin"), QStringLiteral("Loin"), {{QStringLiteral("moments"), frames}})});
    DayStripModel strip;
    strip.setCatalog(&services.catalog);
    strip.setWallpaper(services.engine.get());
    strip.setClock(&interfaceClock);
    strip.setPiece(catalogPiece(QStringLiteral("loin")));

    strip.enter(1); // the failing one
    // Waits for the request first. An empty preview before that would merely mean that nothing had
    // been tried.
    ASSERT_TRUE(waitUntil([&] { return services.requests(QStringLiteral("scenes/loin/nuit.jpg")) > 0; }));
    // Gives the 404 time to come back and be handled; that no picture appears can only be seen by
    // waiting.
    spin(200ms);
    EXPECT_TRUE(strip.preview().isEmpty());
    // The failed still takes nothing away from the hover: the segment's name and caption remain,
    // just without a picture.
    EXPECT_EQ(strip.hoveredName(), QStringLiteral("nuit"));

    strip.enter(0); // downloaded, then shown
    ASSERT_TRUE(waitUntil([&] { return !strip.preview().isEmpty(); }));
    // One request for the still, which also shows that the failure before it did not block the
    // next download.
    EXPECT_EQ(services.requests(QStringLiteral("scenes/loin/aube.jpg")), 1);
}

// --- the hero ---------------------------------------------------------------------

class HeroLoaderTest : public HomeServicesTest
{
protected:
    // The remembered scene picture is reached through a static call and so outlives a test.
    // Forgetting it keeps a picture left by an earlier test from being offered here at once.
    void SetUp() override { Thumbnails::forgetSceneImage(); }
    // The setters come first and componentComplete() last, the order in which QML builds an
    // element. Tests attach their spies before calling this, so that no signal is missed.
    void start(HeroLoader &loader, const Piece &piece, const QString &key)
    {
        loader.setCatalog(&services.catalog);
        loader.setWallpaper(services.engine.get());
        loader.setClock(&interfaceClock);
        loader.setPiece(piece);
        loader.setKey(key);
        loader.componentComplete();
    }
    // The loader's identity is a plain local path, so the cache URL is turned into one for the
    // comparisons.
    static QString path(const QString &relative) { return CardServices::cacheFile(relative).toLocalFile(); }
    // one variant file for a weather at every position of the sun
    static QJsonObject everyPosition(Weather weather, const QJsonObject &file)
    {
        // With the same file under all six positions, the variant is found whatever position the
        // sky reports, and the test does not depend on the sun.
        QJsonObject states;
        for (const auto *position : {"aube", "matin", "jour", "apresmidi", "soir", "nuit"})
            states.insert(Piece::stateKey(weather, QLatin1String(position)), file);
        return states;
    }
};

TEST_F(HeroLoaderTest, StillOnDiskOneLookNoDownload)
{
    loadThree();
    HeroLoader loader;
    QSignalSpy shown(&loader, &HeroLoader::stillShown);
    start(loader, catalogPiece(QStringLiteral("lac")), QStringLiteral("k1"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    EXPECT_FALSE(loader.source().isEmpty());
    EXPECT_EQ(loader.identity(), path(QStringLiteral("scenes/lac/still.jpg")));
    EXPECT_FALSE(loader.failed());
    // Since the file is in the cache, the server must not have been asked at all.
    EXPECT_EQ(services.requests(QStringLiteral("scenes/lac/still.jpg")), 0);

    // the same still again (the catalogue grew): nothing changes on screen
    QSignalSpy pictures(&loader, &HeroLoader::pictureChanged);
    // The key changes but leads to the same file. The loader looks again and reports the still
    // once more, while pictureChanged stays silent, so the views have nothing to fade.
    loader.setKey(QStringLiteral("k2"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(pictures.size(), 0);
}

// The home page is built anew on each visit, and its hero with it: each
// one offers the views a picture the provider can answer with.
TEST_F(HeroLoaderTest, EachVisitsHeroOffersThePicture)
{
    loadThree();
    // The loader is destroyed at the end of each round, while SetUp ran only once for the test.
    // Later rounds therefore meet whatever the earlier ones left behind in shared state, which is
    // the case of interest.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        HeroLoader loader;
        QSignalSpy shown(&loader, &HeroLoader::stillShown);
        start(loader, catalogPiece(QStringLiteral("lac")), QStringLiteral("k1"));
        ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
        // Asks the provider for the address itself, since a source that is not empty could still
        // name a picture that is no longer held.
        EXPECT_FALSE(SceneImageProvider::image(loader.source()).isNull());
    }
}

TEST_F(HeroLoaderTest, MissingBaseStillThumbnailFirstThenTheStillInPlace)
{
    // The two sizes differ so that the order of arrival can be read from the widths: 320 for the
    // thumbnail, 1280 for the still.
    const auto still = services.served(QStringLiteral("scenes/neuf/still.jpg"), HomeServices::jpeg(Qt::darkGreen, {1280, 720}));
    const auto thumb = services.served(QStringLiteral("scenes/neuf/thumb.jpg"), HomeServices::jpeg(Qt::green, {320, 180}));
    loadThree({services.entry(QStringLiteral("neuf"), QStringLiteral("Neuf"),
                                   {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), still}, {QStringLiteral("thumb"), thumb}}}},
                                   false)});
    HeroLoader loader;
    QSignalSpy shown(&loader, &HeroLoader::stillShown);
    QStringList identities;
    QList<QSize> sizes;
    // The values are recorded inside the signal because the second picture replaces the first;
    // after the wait only the still could be read.
    QObject::connect(&loader, &HeroLoader::pictureChanged, [&] {
        identities << loader.identity();
        sizes << loader.image().size();
    });
    start(loader, catalogPiece(QStringLiteral("neuf")), QStringLiteral("k1"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    ASSERT_EQ(identities.size(), 2) << "the thumbnail, then the still";
    EXPECT_EQ(identities.at(0), identities.at(1)) << "the same identity: replaced in place, no fade";
    // The thumbnail already carries the still's path as its identity. With its own path the change
    // to the full picture would look like a new scene.
    EXPECT_EQ(identities.at(0), path(QStringLiteral("scenes/neuf/still.jpg")));
    EXPECT_LT(sizes.at(0).width(), sizes.at(1).width());
    EXPECT_EQ(services.requests(QStringLiteral("scenes/neuf/still.jpg")), 1);
}

TEST_F(HeroLoaderTest, MissingVariantKeepsTheOldPictureThenCrossFades)
{
    const auto rain = services.served(QStringLiteral("scenes/pluvieux/pluie.jpg"), HomeServices::jpeg(Qt::gray));
    loadThree({services.entry(QStringLiteral("pluvieux"), QStringLiteral("Pluvieux"), {{QStringLiteral("states"), everyPosition(Weather::pluie, rain)}})});
    HeroLoader loader;
    QSignalSpy shown(&loader, &HeroLoader::stillShown);
    start(loader, catalogPiece(QStringLiteral("pluvieux")), QStringLiteral("k1"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    // The scene's base still, which is on disk, is what the variant has to replace.
    const auto before = loader.identity();

    QStringList identities;
    // Connected after the first still, so the list holds just the changes caused by the new sky.
    QObject::connect(&loader, &HeroLoader::pictureChanged, [&] { identities << loader.identity(); });
    // The sky has to change before the key does: the new key makes the loader choose a file again,
    // and it must then find the rain.
    services.sky().setOverride(Sky{Weather::pluie, DayMoment::jour});
    loader.setKey(QStringLiteral("k2"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
    // One change means that the old picture stayed until the variant had arrived, without a blank
    // or a thumbnail in between.
    ASSERT_EQ(identities.size(), 1) << "no picture came and went before the variant";
    EXPECT_NE(identities.first(), before);
    EXPECT_EQ(identities.first(), path(QStringLiteral("scenes/pluvieux/pluie.jpg")));
    EXPECT_EQ(services.requests(QStringLiteral("scenes/pluvieux/pluie.jpg")), 1);
}

TEST_F(HeroLoaderTest, FailuresWithAndWithoutAPictureShown)
{
    // perdu has no still on disk and gets none from the server. orageux has its base still on disk
    // and fails only for the storm variant, so the two scenes cover failure with nothing on show
    // and failure behind a picture.
    loadThree({services.entry(QStringLiteral("perdu"), QStringLiteral("Perdu"), {}, false),
               services.entry(QStringLiteral("orageux"), QStringLiteral("Orageux"),
                                   {{QStringLiteral("states"), everyPosition(Weather::orage, CatalogFixtures::file(QStringLiteral("scenes/orageux/orage.jpg")))}})});
    services.http().reply(QStringLiteral("/v2/scenes/perdu/still.jpg"), {404, {}, "text/plain"});
    services.http().reply(QStringLiteral("/v2/scenes/orageux/orage.jpg"), {404, {}, "text/plain"});
    // nothing to show at all: black, not the shimmer
    HeroLoader lost;
    QSignalSpy lostShown(&lost, &HeroLoader::stillShown);
    start(lost, catalogPiece(QStringLiteral("perdu")), QStringLiteral("k1"));
    // stillShown also comes after a failure: it marks the end of the load, so whoever waits for it
    // is not left waiting.
    ASSERT_TRUE(waitUntil([&] { return lostShown.size() == 1; }));
    EXPECT_TRUE(lost.failed());
    EXPECT_TRUE(lost.source().isEmpty());
    EXPECT_EQ(services.requests(QStringLiteral("scenes/perdu/still.jpg")), 1);

    // a variant that cannot be downloaded leaves the picture on show
    HeroLoader loader;
    QSignalSpy shown(&loader, &HeroLoader::stillShown);
    start(loader, catalogPiece(QStringLiteral("orageux")), QStringLiteral("k1"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    // Kept to show below that the picture on show is the very same one, and not a reloaded copy
    // under another address.
    const auto source = loader.source();
    services.sky().setOverride(Sky{Weather::orage, DayMoment::jour});
    loader.setKey(QStringLiteral("k2"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(services.requests(QStringLiteral("scenes/orageux/orage.jpg")), 1);
    EXPECT_EQ(loader.source(), source);
    // failed() speaks about the screen and not about the download: with a picture still showing it
    // stays false.
    EXPECT_FALSE(loader.failed());
}

TEST_F(HeroLoaderTest, ALateResultAfterAStepIsDropped)
{
    // Not on disk, so the first load would need a download after its look at the cache.
    const auto slow = services.served(QStringLiteral("scenes/lent/still.jpg"), HomeServices::jpeg(Qt::red, {1280, 720}));
    loadThree({services.entry(QStringLiteral("lent"), QStringLiteral("Lent"),
                                   {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), slow}}}}, false)});
    HeroLoader loader;
    QSignalSpy shown(&loader, &HeroLoader::stillShown);
    start(loader, catalogPiece(QStringLiteral("lent")), QStringLiteral("lent/1"));
    // the step comes before the first look has answered
    loader.setPiece(catalogPiece(QStringLiteral("dune")));
    // No event loop runs between start() and this line, so the answer of the first look cannot
    // have been delivered yet. It comes back under an outdated key and has to be thrown away.
    loader.setKey(QStringLiteral("dune/1"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    // Leaves time for a late result of the first scene to arrive; without the wait the count of
    // one would prove little.
    spin(300ms);
    EXPECT_EQ(shown.size(), 1) << "the dropped load went no further";
    EXPECT_EQ(loader.identity(), path(QStringLiteral("scenes/dune/still.jpg")));
}

TEST_F(HeroLoaderTest, TheLoopIsFetchedThenAnnouncedButNotWhenOffOrWithReducedMotion)
{
    // The bytes are no real video. The test follows the file's download and its announcement, not
    // playback.
    const auto loop = services.served(QStringLiteral("scenes/boucle/loop.mp4"), QByteArray("a loop that is never played here"));
    loadThree({services.entry(QStringLiteral("boucle"), QStringLiteral("Boucle"),
                                   {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), services.file(QStringLiteral("scenes/boucle/still.jpg"), HomeServices::jpeg(Qt::cyan), true)},
                                                                          {QStringLiteral("loop"), loop}}}})});
    const auto boucle = catalogPiece(QStringLiteral("boucle"));
    {
        // The two refusing cases have to run before the last loader. Once that one has put the
        // file on disk, a request count of zero would no longer show that the setting held the
        // download back.
        services.engine->setAnimateLoops(false);
        HeroLoader off;
        QSignalSpy shown(&off, &HeroLoader::stillShown);
        start(off, boucle, QStringLiteral("k1"));
        ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
        spin(200ms);
        EXPECT_EQ(services.requests(QStringLiteral("scenes/boucle/loop.mp4")), 0);
    }
    services.engine->setAnimateLoops(true);
    {
        HeroLoader reduced;
        // Set before start(), so the loader never begins in the animated state. The engine's own
        // setting is on again here, which leaves reduced motion as the only reason not to fetch.
        reduced.setReduceMotion(true);
        QSignalSpy shown(&reduced, &HeroLoader::stillShown);
        start(reduced, boucle, QStringLiteral("k1"));
        ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
        spin(200ms);
        EXPECT_EQ(services.requests(QStringLiteral("scenes/boucle/loop.mp4")), 0);
    }
    HeroLoader loader;
    EXPECT_TRUE(loader.loop().isEmpty());
    start(loader, boucle, QStringLiteral("k1"));
    EXPECT_TRUE(loader.loop().isEmpty()) << "not on disk yet";
    // The tick goes up when the file is ready, which tells the views to read loop() again.
    ASSERT_TRUE(waitUntil([&] { return loader.loopReadyTick() == 1; }));
    EXPECT_EQ(loader.loop(), CardServices::cacheFile(QStringLiteral("scenes/boucle/loop.mp4")));
    EXPECT_EQ(services.requests(QStringLiteral("scenes/boucle/loop.mp4")), 1);
    loader.setReduceMotion(true);
    // Takes effect at once, although the file is on disk by now.
    EXPECT_TRUE(loader.loop().isEmpty());
}

// --- the neighbours' prefetch -------------------------------------------------------

TEST_F(HomeServicesTest, NeighbourPrefetchOrderOnceAndTheQuarterSecondWait)
{
    QJsonArray entries;
    QList<QString> names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
    // Five scenes without a still on disk, so each neighbour is remote and shows up in the list of
    // files to fetch.
    for (const auto &id : names) {
        const auto still = services.served(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"), HomeServices::jpeg(Qt::blue));
        entries.append(services.entry(id, id.toUpper(), {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"), still}}}}, false));
    }
    services.load(entries);
    const auto shelf = services.catalog.pieces();
    auto &downloader = services.catalog.downloader();
    const auto remote = [&](const QUrl &url) { return downloader.isRemote(url); };
    const auto stillOf = [&](int i) { return shelf.at(i).still; };
    // The order goes outwards, ahead before behind: +1 is b, -1 wraps to e, +2 is c, -2 wraps to
    // d, hence the indices 1, 4, 2, 3.
    EXPECT_EQ(NeighborPrefetcher::files(shelf, QStringLiteral("a"), services.sky(), clock.now(), remote),
              (QList<QUrl>{stillOf(1), stillOf(4), stillOf(2), stillOf(3)}));
    // With two scenes +1 and -1 both give index 1, and +2 and -2 both give index 0, so four steps
    // leave two files once the repeats are dropped.
    EXPECT_EQ(NeighborPrefetcher::files(shelf.mid(0, 2), QStringLiteral("a"), services.sky(), clock.now(), remote),
              (QList<QUrl>{stillOf(1), stillOf(0)})) << "two scenes: the other and itself, once each";
    EXPECT_TRUE(NeighborPrefetcher::files(shelf.mid(0, 1), QStringLiteral("a"), services.sky(), clock.now(), remote).isEmpty());
    EXPECT_TRUE(NeighborPrefetcher::files(shelf, QStringLiteral("absent"), services.sky(), clock.now(), remote).isEmpty());

    NeighborPrefetcher prefetcher;
    prefetcher.setCatalog(&services.catalog);
    prefetcher.setWallpaper(services.engine.get());
    prefetcher.setClock(&interfaceClock);
    // replaced within its quarter second: nothing of the first is fetched
    prefetcher.schedule(shelf.mid(0, 3), shelf.at(0)); // b, c
    // Short of the 250 ms wait, so the first request is still pending when the second replaces it.
    clock.advance(100ms);
    prefetcher.schedule(shelf.mid(2, 3), shelf.at(3)); // e, c
    // 300 ms since the first request but 200 ms since the second. Had the first stayed alive, b
    // would be asked for now; had the wait not started anew, e and c would be.
    clock.advance(200ms);
    spin(100ms);
    EXPECT_EQ(services.requests(QStringLiteral("scenes/b/still.jpg")), 0);
    // Brings the second request to 300 ms, past its wait.
    clock.advance(100ms);
    // Waits for the files and not for the requests, because the next part relies on e and c being
    // on disk.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(stillOf(4).toLocalFile()) && QFileInfo::exists(stillOf(2).toLocalFile()); }));
    EXPECT_EQ(services.requests(QStringLiteral("scenes/b/still.jpg")), 0);
    EXPECT_EQ(services.requests(QStringLiteral("scenes/e/still.jpg")), 1);
    EXPECT_EQ(services.requests(QStringLiteral("scenes/c/still.jpg")), 1);

    // all on disk: nothing new, and a waiting prefetch is left alone
    prefetcher.schedule(shelf, shelf.at(0)); // b and d wait; e and c are on disk
    EXPECT_TRUE(prefetcher.isWaiting());
    prefetcher.schedule(shelf.mid(2, 3), shelf.at(3)); // c, e: on disk
    // The second call found nothing to download and so must not replace or stop the prefetch that
    // was already waiting for b and d.
    EXPECT_TRUE(prefetcher.isWaiting());
    prefetcher.cancel();
    EXPECT_FALSE(prefetcher.isWaiting());
    // Far beyond the 250 ms, so a timer that survived the cancel would have fired.
    clock.advance(1s);
    spin(100ms);
    EXPECT_EQ(services.requests(QStringLiteral("scenes/b/still.jpg")), 0) << "cancelled with the page";
}

// --- the actions and the empty page on the services ------------------------------------

TEST_F(HomeServicesTest, ActionsForAPieceAndThePostedOne)
{
    // Declared before the actions model, which receives a plain pointer to the mixer; being
    // declared later, the model is destroyed first.
    MixerFixtures::Harness h;
    h.sound(QStringLiteral("vent.wav"), QStringLiteral("0.2*sin(2*PI*440*t)"), 1.0);
    h.load({MixerFixtures::sound(QStringLiteral("vent"))}, {});
    loadThree();
    HomeActionsModel actions;
    actions.setCatalog(&services.catalog);
    actions.setWallpaper(services.engine.get());
    actions.setMixer(h.mixer.get());
    const auto lake = catalogPiece(QStringLiteral("lac"));
    actions.setPiece(lake);
    EXPECT_FALSE(actions.onDesktop()) << "nothing posted: the pose button";
    EXPECT_TRUE(actions.poseEnabled());
    actions.pose();
    // Posting ends later, through the event loop, so the state of the button is checked only once
    // the engine names the scene.
    ASSERT_TRUE(waitUntil([&] { return services.engine->currentPieceID() == lake.id; }));
    EXPECT_TRUE(actions.onDesktop());
    EXPECT_EQ(services.engine->appliedScreenCount(), 2) << "on every display";

    // The mixer is told about the scene by hand here. Until it knows the scene there is nothing to
    // play and the sound button would lead elsewhere.
    h.mixer->updateScene(lake, Weather::clair, DayMoment::jour, QStringLiteral("jour"), Season::ete, false, std::nullopt, false);
    ASSERT_TRUE(actions.playable());
    actions.pressSound();
    EXPECT_TRUE(actions.playing());
    EXPECT_TRUE(actions.showsLink());
    EXPECT_EQ(actions.soundTitle(), QStringLiteral("Mettre en pause"));
    // The same call now pauses, since the button chooses its action from the state at the moment
    // of the press.
    actions.pressSound();
    EXPECT_FALSE(actions.playing());
    // The reason is recorded as the user's own choice, which sets it apart from a pause made for
    // another cause.
    EXPECT_EQ(h.mixer->pausedBy(), PauseReason::user);
    EXPECT_FALSE(actions.showsLink());
}

TEST_F(HomeServicesTest, EmptyPageOnTheServices)
{
    EmptyPageModel empty;
    empty.setCatalog(&services.catalog);
    empty.setWallpaper(services.engine.get());
    EXPECT_FALSE(empty.randomEnabled()) << "an empty catalogue: no random scene, on both cards";
    // Loaded after the model was connected, so the checks below also show that it follows the
    // catalogue and does not keep its first answer.
    loadThree();
    EXPECT_EQ(empty.kind(), EmptyPageModel::Kind::welcome);
    EXPECT_TRUE(empty.randomEnabled());
    empty.random();
    // Which scene is drawn is left open, so the test asks only that one has been posted.
    ASSERT_TRUE(waitUntil([&] { return services.engine->currentPieceID().has_value(); }));
}

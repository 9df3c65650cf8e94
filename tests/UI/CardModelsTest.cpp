/*
 * Sets tables of inputs and expected results against the small functions behind the scene cards:
 * badge, texts and progress, the keys a card answers to, and the arithmetic of sliders and
 * scrolling rails. Those parts share no state, so their rows can be read one at a time. The
 * context menu is checked through a fixture instead, which joins a PieceMenuModel to a catalogue,
 * an engine, a mixer and a sound library. There a test sets the piece, acts through the model, and
 * reads the outcome from the services as well as from the model.
 */
#include "CardServices.h"

#include "MixerFixtures.h"
#include "Model/Category.h"
#include "UI/Cards/CardKeys.h"
#include "UI/Cards/PieceCardModel.h"
#include "UI/Cards/PieceMenuModel.h"
#include "UI/Controls/RailMath.h"
#include "UI/Controls/SliderMath.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// The flags each add one source of motion, so a row can tell them apart: living fills states, loop
// sets the scene's own loop, and loopState fills only loopStates and leaves loop empty.
Piece plain(bool living = false, bool loop = false, bool loopState = false)
{
    Piece p;
    p.id = QStringLiteral("lac");
    p.title = QStringLiteral("Le lac");
    p.category = {QStringLiteral("lacs"), QStringLiteral("Lacs")};
    p.still = QUrl::fromLocalFile(QStringLiteral("/nulle/part/lac.jpg"));
    if (living)
        p.states.insert(QStringLiteral("pluie-jour"), QUrl::fromLocalFile(QStringLiteral("/nulle/part/pluie.jpg")));
    if (loop)
        p.loop = QUrl::fromLocalFile(QStringLiteral("/nulle/part/lac.mp4"));
    if (loopState)
        p.loopStates.insert(QStringLiteral("pluie-jour"), QUrl::fromLocalFile(QStringLiteral("/nulle/part/pluie.mp4")));
    return p;
}

} // namespace

TEST(PieceCardModelTable, BadgeRows)
{
    using M = PieceCardModel;
    struct Case
    {
        const char *what;
        Piece piece;
        bool applying, posted;
        QString rayon;
        std::optional<M::Badge> badge;
    };
    // The badges stand in falling order of priority. Posing and living share the live style, posed
    // and animated the glass one.
    const M::Badge posing{QStringLiteral("Pose…"), QStringLiteral("ic-telecharger"), M::live};
    const M::Badge posed{QStringLiteral("Posée"), QStringLiteral("ic-valide"), M::glass};
    const M::Badge living{QStringLiteral("Vivante"), QStringLiteral("ic-vivant"), M::live};
    const M::Badge animated{QStringLiteral("Animée"), QStringLiteral("ic-boucle"), M::glass};
    // A badge that the shelf already implies is left out: "Vivants" drops the living badge and
    // "Animés" the animated one. A scene with both on "Vivants" therefore goes on to the loop row
    // and shows "Animée", while one without a loop shows nothing.
    const Case cases[] = {
        {"applying wins over everything", plain(true, true), true, true, {}, posing},
        {"posted", plain(true, true), false, true, {}, posed},
        {"living, no shelf", plain(true), false, false, {}, living},
        {"living on the loop shelf", plain(true, true), false, false, QStringLiteral("Animés"), living},
        {"living with a loop on the living shelf falls to the loop row", plain(true, true), false, false, QStringLiteral("Vivants"), animated},
        {"living without loop on the living shelf", plain(true), false, false, QStringLiteral("Vivants"), std::nullopt},
        {"a loop", plain(false, true), false, false, {}, animated},
        {"a loop state only", plain(false, false, true), false, false, QStringLiteral("Tous"), animated},
        {"animated, not living, on the loop shelf", plain(false, true), false, false, QStringLiteral("Animés"), std::nullopt},
        {"a still", plain(), false, false, {}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(M::badge(c.piece, c.applying, c.posted, c.rayon), c.badge) << c.what;
}

// The accessible name is the title, a comma and the meta text. Living comes before animated when
// both hold, and "image fixe" stands where neither does.
TEST(PieceCardModelTable, MetaAndAccessibleText)
{
    EXPECT_EQ(PieceCardModel::meta(plain()), QStringLiteral("image fixe"));
    EXPECT_EQ(PieceCardModel::accessibleName(plain()), QStringLiteral("Le lac, image fixe"));
    EXPECT_EQ(PieceCardModel::meta(plain(true, true)), QStringLiteral("Vivante, Animée"));
    EXPECT_EQ(PieceCardModel::accessibleName(plain(false, true)), QStringLiteral("Le lac, Animée"));
}

TEST(PieceCardModelTable, ProgressPerPhaseClampedForTheBar)
{
    struct Case
    {
        const char *what;
        bool applying;
        std::optional<ApplyPhase> phase;
        std::optional<double> downloaded;
        // progress is the raw value, or none; bar is the fraction drawn from it. A missing value
        // counts as 0, and the bar is held between 0.08 and 1.
        std::optional<double> progress;
        double bar;
    };
    // Downloading covers 0 to 0.7, so half a download gives 0.7 * 0.5 = 0.35. Preparing is 0.78
    // even with a download value present. Screens share the last 0.15: 1 of 2 gives 0.85 + 0.075 =
    // 0.925. A total of 0 gives 0.85, and 3 of 2 passes 1, which only the bar cuts back.
    const Case cases[] = {
        {"another scene is posed", false, ApplyPhase::preparing(), 0.5, std::nullopt, 0.08},
        {"no phase yet", true, std::nullopt, std::nullopt, std::nullopt, 0.08},
        {"download without progress", true, ApplyPhase::downloading(), std::nullopt, 0.0, 0.08},
        {"download half done", true, ApplyPhase::downloading(), 0.5, 0.35, 0.35},
        {"download done", true, ApplyPhase::downloading(), 1.0, 0.7, 0.7},
        {"preparing", true, ApplyPhase::preparing(), 0.2, 0.78, 0.78},
        {"screen 1 of 1", true, ApplyPhase::onScreen(1, 1), std::nullopt, 1.0, 1.0},
        {"screen 0 of 0", true, ApplyPhase::onScreen(0, 0), std::nullopt, 0.85, 0.85},
        {"screen 1 of 2", true, ApplyPhase::onScreen(1, 2), std::nullopt, 0.925, 0.925},
        {"screen 2 of 2", true, ApplyPhase::onScreen(2, 2), std::nullopt, 1.0, 1.0},
        {"screen 3 of 2", true, ApplyPhase::onScreen(3, 2), std::nullopt, 1.075, 1.0},
    };
    for (const auto &c : cases) {
        const auto p = PieceCardModel::progress(c.applying, c.phase, c.downloaded);
        ASSERT_EQ(p.has_value(), c.progress.has_value()) << c.what;
        if (p) {
            EXPECT_NEAR(*p, *c.progress, 1e-9) << c.what;
        }
        EXPECT_NEAR(PieceCardModel::barFraction(p.value_or(0)), c.bar, 1e-9) << c.what;
    }
}

TEST(CardKeysTable, ReturnAndSpaceOpenCtrlReturnPoses)
{
    using A = CardKeys::Action;
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        A action;
    };
    // Ctrl changes the meaning of Return but not of Space, and adding Shift does not undo it.
    // Keypad Enter arrives with KeypadModifier set, so modifiers have to be tested by flag and not
    // compared with NoModifier. Repeats do nothing, so a held key acts once.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, A::open},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, A::open},
        {"Space", Qt::Key_Space, Qt::NoModifier, false, A::open},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, A::pose},
        {"Ctrl+Shift+Return", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, false, A::pose},
        {"Ctrl+Space opens", Qt::Key_Space, Qt::ControlModifier, false, A::open},
        {"Shift+Return opens", Qt::Key_Return, Qt::ShiftModifier, false, A::open},
        {"a repeat of Return", Qt::Key_Return, Qt::NoModifier, true, A::none},
        {"a repeat of Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true, A::none},
        {"another key", Qt::Key_A, Qt::NoModifier, false, A::none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CardKeys::decide(c.key, c.modifiers, c.repeat), c.action) << c.what;
}

TEST(SliderMathTable, Geometry)
{
    struct Case
    {
        double level, width, travel, thumb, fill;
    };
    // Travel is the width less 11, at least 1. The thumb sits at level * travel rounded to a whole
    // point, and the fill adds 5.5 to reach its centre: 0.504 on 111 gives 50.4, so 50, then 55.5.
    // NaN is treated as level 0.
    const Case cases[] = {
        {0, 11, 1, 0, 5.5},      // no room: one point of travel
        {1, 11, 1, 1, 6.5},
        {1, 4, 1, 1, 6.5},
        {0, 111, 100, 0, 5.5},   // level 0 fills up to the thumb's centre
        {1, 111, 100, 100, 105.5},
        {0.505, 111, 100, 51, 56.5}, // 50.5 rounds away from zero
        {0.504, 111, 100, 50, 55.5},
        {-0.4, 111, 100, 0, 5.5},  // outside 0…1: at the nearer end
        {1.7, 111, 100, 100, 105.5},
        {std::numeric_limits<double>::quiet_NaN(), 111, 100, 0, 5.5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SliderMath::travel(c.width), c.travel) << c.width;
        EXPECT_EQ(SliderMath::thumbX(c.level, c.width), c.thumb) << c.level << " " << c.width;
        EXPECT_EQ(SliderMath::fillWidth(c.level, c.width), c.fill) << c.level << " " << c.width;
    }
    EXPECT_EQ(SliderMath::thickness(false), 4);
    EXPECT_EQ(SliderMath::thickness(true), 5.5);
}

TEST(SliderMathTable, PointerToLevel)
{
    struct Case
    {
        double x, width, level;
    };
    // The inverse of the thumb's position, without the rounding: take 5.5 off x, divide by the
    // travel, hold the result in 0…1. For x = 30.5 on 111 that is 25 / 100 = 0.25.
    const Case cases[] = {{5.5, 111, 0}, {55.5, 111, 0.5}, {105.5, 111, 1}, {-30, 111, 0}, {400, 111, 1}, {30.5, 111, 0.25}, {6, 11, 0.5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(SliderMath::levelAt(c.x, c.width), c.level) << c.x;
}

TEST(SliderMathTable, ArrowStepsAndAssistiveActions)
{
    // A step is 0.05 and is cut short at the end: 0.98 goes to 1, not 1.03.
    EXPECT_DOUBLE_EQ(SliderMath::arrowStep(0.98, true), 1);
    EXPECT_DOUBLE_EQ(SliderMath::arrowStep(0.03, false), 0);
    EXPECT_DOUBLE_EQ(SliderMath::arrowStep(0.5, true), 0.55);
    // bounded only on the side it moves towards
    EXPECT_DOUBLE_EQ(SliderMath::arrowStep(1.4, false), 1.35);
    EXPECT_DOUBLE_EQ(SliderMath::arrowStep(-0.4, true), -0.35);
    // Eighteen steps of 0.05 cover 0.9 on paper, but 0.05 has no exact binary form and a tiny
    // remainder can be left. The nineteenth press runs into the bound, which is why the result can
    // be compared with exactly 0.
    double level = 0.9;
    for (int i = 0; i < 19; ++i)
        level = SliderMath::arrowStep(level, false);
    EXPECT_EQ(level, 0.0) << "nineteen presses from 0.9 end at exactly 0";
    level = 0.1;
    for (int i = 0; i < 40; ++i)
        level = SliderMath::arrowStep(level, true);
    EXPECT_EQ(level, 1.0);

    EXPECT_DOUBLE_EQ(SliderMath::accessibleStep(0.98, true), 1);
    EXPECT_DOUBLE_EQ(SliderMath::accessibleStep(0.02, false), 0);
    // Unlike arrowStep, this bounds both ends whatever the direction: 1.4 less 0.05 is 1.35, which
    // becomes 1.
    EXPECT_DOUBLE_EQ(SliderMath::accessibleStep(1.4, false), 1) << "the assistive actions always land in 0…1";
    EXPECT_DOUBLE_EQ(SliderMath::accessibleStep(0.5, false), 0.45);
}

TEST(SliderMathTable, PercentageAndTexts)
{
    struct Case
    {
        double level;
        int percent;
    };
    // The percentage is level * 100 rounded to the nearest whole number and not held in 0…100:
    // 1.234 gives 123. NaN and infinity need an answer of their own, 0, because C++ does not
    // define their conversion to int.
    const Case cases[] = {{0.456, 46}, {0.454, 45}, {0.005, 1}, {0, 0}, {1, 100}, {1.234, 123}, {-0.2, -20},
                          {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(SliderMath::percentValue(c.level), c.percent) << c.level;
    EXPECT_EQ(SliderMath::percentText(0.456), QStringLiteral("46 %"));
    // The label names what a press will do, not the present state: true offers "Couper", false
    // "Rallumer".
    EXPECT_EQ(SliderMath::muteText(true, QStringLiteral("Musique")), QStringLiteral("Couper Musique"));
    EXPECT_EQ(SliderMath::muteText(false, QStringLiteral("Sons")), QStringLiteral("Rallumer Sons"));
    EXPECT_EQ(SliderMath::volumeText(QStringLiteral("Sons")), QStringLiteral("Volume Sons"));
    // Focus is needed for the ring but not enough; one of the other two flags has to be set as
    // well.
    EXPECT_FALSE(SliderMath::ringVisible(true, false, false)) << "focus from a click, no arrow yet";
    EXPECT_TRUE(SliderMath::ringVisible(true, true, false));
    EXPECT_TRUE(SliderMath::ringVisible(true, false, true));
    EXPECT_FALSE(SliderMath::ringVisible(false, true, true));
}

TEST(RailMathTable, OverflowAndVisibleCount)
{
    EXPECT_FALSE(RailMath::overflows(402, 400)) << "two points over is not overflowing";
    EXPECT_FALSE(RailMath::overflows(401, 400));
    EXPECT_TRUE(RailMath::overflows(402.5, 400));
    EXPECT_FALSE(RailMath::overflows(300, 400));

    struct Case
    {
        int count;
        double content, rail, padding, spacing;
        int visible;
    };
    // The item width comes from the content: 1090 less nine gaps of 10, over 10 items, is 100.
    // Padding counts on both sides, so 1130 and 470 with 20 become 1090 and 430. A rail of 429
    // gives 439 / 110, rounded down to 3. The last row is not capped by its three items: 1010 /
    // 110 gives 9.
    const Case cases[] = {
        {0, 500, 400, 0, 10, 1},      // nothing measured or no items: 1
        {10, 0, 400, 0, 10, 1},
        {10, 500, 0, 0, 10, 1},
        {10, 1090, 430, 0, 10, 4},    // 100-wide items: pitch 110, (430 + 10) / 110 = 4
        {10, 1130, 470, 20, 10, 4},   // padding taken off both
        {10, 1090, 429, 0, 10, 3},
        {10, 1090, 50, 0, 10, 1},     // narrower than one item: still 1
        {3, 320, 1000, 0, 10, 9},     // a rail wider than the row
    };
    for (const auto &c : cases)
        EXPECT_EQ(RailMath::visibleCount(c.count, c.content, c.rail, c.padding, c.spacing), c.visible)
            << c.count << " " << c.content << " " << c.rail;
}

TEST(RailMathTable, ScrollRulesAndMoves)
{
    // at rest at the first item: no leading arrow; a trackpad scroll of more than 4 points shows it
    EXPECT_FALSE(RailMath::canScrollLeft(true, 0, 0));
    EXPECT_FALSE(RailMath::canScrollLeft(true, 0, -4));
    EXPECT_TRUE(RailMath::canScrollLeft(true, 0, -4.5));
    EXPECT_TRUE(RailMath::canScrollLeft(true, 2, 0));
    EXPECT_FALSE(RailMath::canScrollLeft(false, 3, -100)) << "nothing to scroll";

    // 10 items of 100 with 10 between, 4 fit in 430
    EXPECT_TRUE(RailMath::canScrollRight(true, 430, 0, 1090, 0, 10, 4));
    // 1090 - 655 = 435 leaves 5 points beyond the rail's 430, within the slack; at -653 it is 7
    // and the arrow shows.
    EXPECT_FALSE(RailMath::canScrollRight(true, 430, -655, 1090, 5, 10, 4)) << "the row's end is within 6 points";
    EXPECT_TRUE(RailMath::canScrollRight(true, 430, -653, 1090, 5, 10, 4));
    // The index decides here, not the offset: with 10 items and 4 visible the last leading
    // position is 6, though 360 points still lie to the right.
    EXPECT_FALSE(RailMath::canScrollRight(true, 430, -300, 1090, 6, 10, 4)) << "at the last leading position";
    EXPECT_FALSE(RailMath::canScrollRight(false, 430, 0, 1090, 0, 10, 4));

    struct Move
    {
        int index, delta, count, visible, target;
    };
    // The target is index + delta held between 0 and count - visible, here 6, so 5 by 3 stops at
    // 6. -1 means no move: already at that end, fewer items than fit, or a delta of 0.
    const Move moves[] = {
        {0, 3, 10, 4, 3}, {3, 3, 10, 4, 6}, {6, 3, 10, 4, -1}, {5, 3, 10, 4, 6},
        {6, -3, 10, 4, 3}, {3, -3, 10, 4, 0}, {0, -3, 10, 4, -1}, {1, -3, 10, 4, 0},
        {0, 3, 3, 4, -1}, {0, 0, 10, 4, -1},
    };
    for (const auto &m : moves)
        EXPECT_EQ(RailMath::moveTarget(m.index, m.delta, m.count, m.visible), m.target) << m.index << " by " << m.delta;

    // The lists hold where the items start and how wide they are, and the last value is how far
    // the row has scrolled. The second item runs from 110 to 210, so 165 is past its middle at 160
    // and the third one leads.
    EXPECT_EQ(RailMath::leadingIndex({0, 110, 220}, {100, 100, 100}, 0), 0);
    EXPECT_EQ(RailMath::leadingIndex({0, 110, 220}, {100, 100, 100}, 110), 1);
    EXPECT_EQ(RailMath::leadingIndex({0, 110, 220}, {100, 100, 100}, 165), 2) << "past the middle of the second";
    EXPECT_EQ(RailMath::leadingIndex({}, {}, 50), 0);
}

// The context menu's model over the real services: the engine on the
// platform doubles, the catalogue, and a mixer on a small sound catalogue.
class PieceMenuModelTest : public ::testing::Test
{
protected:
    // The sound file is made before load lists it. The model gets its four services here, so a
    // test only has to choose the piece.
    PieceMenuModelTest()
    {
        h.sound(QStringLiteral("vent.wav"), QStringLiteral("0.2*sin(2*PI*440*t)"), 1.0);
        h.load({MixerFixtures::sound(QStringLiteral("vent"))}, {});
        model.setCatalog(&services.catalog);
        model.setEngine(services.engine.get());
        model.setMixer(h.mixer.get());
        model.setLibrary(&h.library);
    }
    AudioMixer &mixer() { return *h.mixer; }

    // Members are built from top to bottom, so the clock has to stand before services, which is
    // built from it.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    CardServices services{clock};
    MixerFixtures::Harness h;
    // Declared after services and h, so it is destroyed before the objects whose addresses it was
    // given.
    PieceMenuModel model;
    Piece lake = CardServices::scene(QStringLiteral("lac"), QStringLiteral("Le lac"));
    Piece dune = CardServices::scene(QStringLiteral("dune"), QStringLiteral("La dune"));
};

// One walk through the menu's sound item, where the steps build on the mixer state left by those
// before and cannot be reordered. sound() acts on the case that applies to the piece at that
// moment.
TEST_F(PieceMenuModelTest, SoundItemForEachCase)
{
    ASSERT_TRUE(services.post(lake));
    // The mixer is told about the posted scene by hand, as the item's title and action rest on the
    // mixer's state as well as on what is posted.
    mixer().updateScene(lake, Weather::clair, DayMoment::jour, QStringLiteral("jour"), Season::ete, false, std::nullopt, false);

    // the posted scene, its sound stopped: listening selects the scene
    model.setPiece(lake);
    EXPECT_TRUE(model.isPosted());
    EXPECT_EQ(model.poseTitle(), QStringLiteral("Sur ton bureau"));
    EXPECT_FALSE(model.poseEnabled());
    EXPECT_EQ(model.soundTitle(), QStringLiteral("Écouter l'ambiance"));
    EXPECT_EQ(model.soundCase(), PieceMenuModel::SoundCase::selectScene);
    model.sound();
    EXPECT_TRUE(mixer().isPlayingScene());

    // its sound playing: the item pauses it
    EXPECT_TRUE(model.sceneSoundPlaying());
    EXPECT_EQ(model.soundTitle(), QStringLiteral("Mettre l'ambiance en pause"));
    model.sound();
    EXPECT_FALSE(mixer().isPlaying());
    EXPECT_EQ(mixer().pausedBy(), PauseReason::user);

    // another scene, nothing previewed: listening previews it
    model.setPiece(dune);
    EXPECT_FALSE(model.isPosted());
    EXPECT_EQ(model.poseTitle(), QStringLiteral("Mettre en fond d'écran"));
    EXPECT_TRUE(model.poseEnabled());
    EXPECT_EQ(model.soundTitle(), QStringLiteral("Écouter l'ambiance"));
    model.sound();
    ASSERT_TRUE(mixer().previewPiece());
    EXPECT_EQ(mixer().previewPiece()->id, dune.id);

    // previewed: the item reads pause and ends the preview
    EXPECT_TRUE(model.previewingThis());
    EXPECT_EQ(model.soundTitle(), QStringLiteral("Mettre l'ambiance en pause"));
    model.sound();
    EXPECT_FALSE(mixer().isPreviewing());

    // the posted scene while another is previewed: back to the scene's sound
    model.setPiece(dune);
    model.sound();
    model.setPiece(lake);
    // The lake is posted, but "dune" is the one being previewed, so the item offers the way back
    // instead of a pause.
    EXPECT_EQ(model.soundCase(), PieceMenuModel::SoundCase::selectScene);
    EXPECT_EQ(model.soundTitle(), QStringLiteral("Écouter l'ambiance"));
}

TEST_F(PieceMenuModelTest, DisabledWhileApplyingAndWithAnEmptySoundLibrary)
{
    model.setPiece(dune);
    EXPECT_TRUE(model.soundEnabled());
    // a pose of another scene waits for its still
    auto far = CardServices::scene(QStringLiteral("loin"), QStringLiteral("Au loin"));
    // With the local still gone the pose has to download it, and a server that never answers keeps
    // the engine in the applying state for as long as the test needs.
    QFile::remove(far.still.toLocalFile());
    services.serve(far.still, QByteArray(2000, 'x'), LoopbackHttpServer::Behaviour::NeverAnswer);
    QSignalSpy changed(&model, &PieceMenuModel::changed);
    auto posing = services.engine->apply(far, services.displays.displays(), &services.catalog.downloader(), true);
    ASSERT_TRUE(waitUntil([&] { return services.engine->applyingPieceID().has_value(); }));
    // The model still holds "dune": a pose of a different scene is enough to disable the item.
    EXPECT_FALSE(model.poseEnabled());
    EXPECT_FALSE(changed.isEmpty());
    services.server.reset(); // the download fails, the pose ends
    ASSERT_TRUE(waitUntil([&] { return !services.engine->applyingPieceID().has_value(); }));
    EXPECT_TRUE(model.poseEnabled());

    AudioLibrary empty(&h.downloader);
    model.setLibrary(&empty);
    EXPECT_FALSE(model.soundEnabled());
    // The call itself must do nothing while the item is disabled, so no preview starts.
    model.sound();
    EXPECT_FALSE(mixer().isPreviewing());
}

TEST_F(PieceMenuModelTest, FavouritesWithTheirNoticesButNotForImports)
{
    model.setPiece(lake);
    EXPECT_TRUE(model.showsFavorite());
    EXPECT_EQ(model.favoriteTitle(), QStringLiteral("Ajouter aux favoris"));
    model.toggleFavorite();
    EXPECT_TRUE(services.catalog.favorites().contains(lake.id));
    ASSERT_TRUE(services.engine->notice());
    EXPECT_EQ(services.engine->notice()->text, QStringLiteral("« Le lac » ajouté aux favoris."));
    EXPECT_EQ(services.engine->notice()->kind, Notice::Kind::info);
    EXPECT_EQ(model.favoriteTitle(), QStringLiteral("Retirer des favoris"));
    model.toggleFavorite();
    EXPECT_FALSE(services.catalog.favorites().contains(lake.id));
    // The second toggle undoes the first and replaces its notice.
    EXPECT_EQ(services.engine->notice()->text, QStringLiteral("« Le lac » retiré des favoris."));

    auto mine = lake;
    mine.id = QStringLiteral("mes-fonds/abc");
    // The import differs from the lake only in its id and category, and that is enough to hide the
    // favourite item.
    mine.category = Category::mine();
    model.setPiece(mine);
    EXPECT_FALSE(model.showsFavorite());
}

TEST_F(PieceMenuModelTest, PoseReachesTheEngineWithEveryDisplay)
{
    model.setPiece(dune);
    model.pose();
    // The test waits for the engine to report the scene before it looks at the displays.
    ASSERT_TRUE(waitUntil([&] { return services.engine->currentPieceID() == dune.id; }));
    // A set, because a display may be painted more than once; what counts is that both were
    // reached and no other.
    QSet<QString> shown;
    for (const auto &call : services.pictures.calls())
        shown.insert(call.display);
    EXPECT_EQ(shown, (QSet<QString>{QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}));
    // The model follows the engine by itself: setPiece is not called again after the pose.
    EXPECT_TRUE(model.isPosted());
    EXPECT_FALSE(model.poseEnabled());
}

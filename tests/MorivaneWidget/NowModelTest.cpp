/*
 * Checks the texts, flags and lists that a widget's faces read from a NowModel, for the small,
 * medium and large families. A test builds a model on a hand-moved clock, gives it a whole entry
 * with show(), and reads the getters back; to change something it edits the snapshot and shows it
 * again. Live values such as the track's progress and the timer's countdown come from the entry
 * and the clock together, so they can be compared as exact texts. The buttons go the other way:
 * they write to the WidgetCommand queue and to the saved WidgetFace, which the tests read
 * directly.
 */
#include "NowModel.h"

#include "Shared/WidgetCommand.h"
#include "Shared/WidgetFace.h"

#include "Testing/ManualClock.h"

#include "Await.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A fixed UTC instant keeps the results independent of the machine's date and time zone.
const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(21, 0), Qt::UTC);

// The second field is the id in capitals, so that the two texts of a sound differ.
WidgetSnapshot::Item item(const QString &id, bool on)
{
    return {id, id.toUpper(), on};
}

// Pairs a model with its own clock. The clock must stay declared before the model: members are
// built in the order of declaration and destroyed in reverse, and the model is constructed on the
// clock.
struct Model
{
    Platform::Testing::ManualClock clock{start};
    NowModel model;

    explicit Model(WidgetFamily family)
        : model(family, clock)
    {
    }

    // Tests add to or subtract from the seconds of this value to place a start, an update or a
    // timer's end relative to the entry.
    SharedDate now() const { return SharedDate::fromDateTime(clock.now()); }

    // Replaces the model's entry as a whole, so nothing from an earlier call lingers except what
    // the caller kept in its own snapshot. Passing std::nullopt gives an entry without a snapshot.
    void show(std::optional<WidgetSnapshot> snapshot, QString face = QStringLiteral("play"), bool thumb = false)
    {
        WidgetEntry entry;
        // The entry is dated at the clock's present time, so a show() after an advance carries the
        // later date.
        entry.date = now();
        entry.snapshot = std::move(snapshot);
        entry.face = std::move(face);
        if (thumb) {
            // A new QImage holds uninitialised pixels, hence the fill. The tests here depend on
            // there being an image, not on what it shows.
            entry.thumb = QImage(8, 8, QImage::Format_RGB32);
            entry.thumb.fill(Qt::red);
        }
        model.setEntry(entry);
    }
};

// Turns the list of maps made for QML into plain pairs, so that a whole gradient is compared at
// once, order included. A missing key would read as 0, because an invalid QVariant converts to 0.
QList<std::pair<qreal, qreal>> stopsOf(const QVariantList &stops)
{
    QList<std::pair<qreal, qreal>> list;
    for (const auto &s : stops) {
        const auto map = s.toMap();
        list.append({map.value(QStringLiteral("position")).toReal(), map.value(QStringLiteral("opacity")).toReal()});
    }
    return list;
}

} // namespace

TEST(NowModel, TheFaceFollowsTheFamilyAndTheWordAndTheEmptyStateWinsWithoutASnapshot)
{
    struct Case
    {
        WidgetFamily family;
        bool snapshot;
        QString word;
        QString face;
    };
    // Three rules meet in these rows. Without a snapshot the face is "empty" whatever the word;
    // the small family shows "play" even for "timer" or "sounds"; and an unknown word such as
    // "banjo" falls back to "play" instead of leaving no face.
    const QList<Case> cases{
        {WidgetFamily::Medium, false, QStringLiteral("sounds"), QStringLiteral("empty")},
        {WidgetFamily::Small, false, QStringLiteral("play"), QStringLiteral("empty")},
        {WidgetFamily::Small, true, QStringLiteral("timer"), QStringLiteral("play")},
        {WidgetFamily::Small, true, QStringLiteral("sounds"), QStringLiteral("play")},
        {WidgetFamily::Medium, true, QStringLiteral("sounds"), QStringLiteral("sounds")},
        {WidgetFamily::Large, true, QStringLiteral("timer"), QStringLiteral("timer")},
        {WidgetFamily::Large, true, QStringLiteral("banjo"), QStringLiteral("play")},
        {WidgetFamily::Medium, true, QStringLiteral("play"), QStringLiteral("play")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(WidgetFamilies::toRaw(c.family) + u' ' + c.word));
        Model m(c.family);
        // A default snapshot is enough to leave the empty face: what counts is that there is one,
        // not what it holds.
        m.show(c.snapshot ? std::optional<WidgetSnapshot>(WidgetSnapshot{}) : std::nullopt, c.word);
        EXPECT_EQ(m.model.shownFace(), c.face);
    }
}

// The veil has two forms that exclude each other in these rows: a gradient, with stops and a plain
// opacity of 0, or a flat 0.77 with no stops. Without a thumbnail there is neither.
TEST(NowModel, TheVeilDependsOnTheFaceAndTheFamilyAndNeedsAThumbnail)
{
    using Stops = QList<std::pair<qreal, qreal>>;
    // Each pair is a position from 0 to 1 and an opacity. Here the veil fades from 0.70 to nothing
    // at 0.38, stays clear until 0.42, then darkens to 0.94 at the end. The large faces have a
    // wider clear band, starting at 0.22.
    const Stops smallAndMedium{{0, 0.70}, {0.38, 0}, {0.42, 0}, {0.70, 0.75}, {1, 0.94}};
    const Stops large{{0, 0.53}, {0.22, 0}, {0.40, 0}, {0.62, 0.67}, {1, 0.88}};
    const Stops largeTimer{{0, 0.53}, {0.22, 0}, {0.30, 0}, {0.56, 0.80}, {1, 0.94}};
    struct Case
    {
        WidgetFamily family;
        QString face;
        bool thumb;
        qreal plain;
        Stops stops;
    };
    const QList<Case> cases{
        {WidgetFamily::Medium, QStringLiteral("play"), true, 0, smallAndMedium},
        {WidgetFamily::Small, QStringLiteral("sounds"), true, 0, smallAndMedium}, // the small widget plays
        {WidgetFamily::Large, QStringLiteral("play"), true, 0, large},
        {WidgetFamily::Large, QStringLiteral("timer"), true, 0, largeTimer},
        {WidgetFamily::Medium, QStringLiteral("timer"), true, 0.77, {}},
        {WidgetFamily::Large, QStringLiteral("sounds"), true, 0.77, {}},
        {WidgetFamily::Medium, QStringLiteral("sounds"), true, 0.77, {}},
        {WidgetFamily::Large, QStringLiteral("play"), false, 0, {}},
        {WidgetFamily::Medium, QStringLiteral("sounds"), false, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(WidgetFamilies::toRaw(c.family) + u' ' + c.face + (c.thumb ? QStringLiteral(" thumb") : QString())));
        Model m(c.family);
        m.show(WidgetSnapshot{}, c.face, c.thumb);
        EXPECT_DOUBLE_EQ(m.model.veilOpacity(), c.plain);
        // The pairs are compared with ==, without tolerance, so a stop that is computed rather
        // than written as the same literal could fail here by rounding.
        EXPECT_EQ(stopsOf(m.model.veilStops()), c.stops);
    }
}

// Covers three levels: nothing given, a partial snapshot, and a full one. The title, the music and
// the sounds have a fallback text, while the moment line is simply empty.
TEST(NowModel, TextsFallBackWhenTheSnapshotLeavesThemOut)
{
    Model m(WidgetFamily::Large);
    m.show(WidgetSnapshot{});
    EXPECT_EQ(m.model.pieceTitle(), QStringLiteral("Morivane"));
    EXPECT_EQ(m.model.momentLine(), QString());
    EXPECT_EQ(m.model.musicLine(), QStringLiteral("Aucune musique"));
    EXPECT_EQ(m.model.soundsLine(), QStringLiteral("Aucun son"));

    WidgetSnapshot s;
    s.pieceTitle = QStringLiteral("Kyoto");
    s.momentLine = QStringLiteral("soir · pluie");
    s.ambianceTitle = QStringLiteral("Ambiance de la scène");
    s.soundsLine = QStringLiteral("pluie, vent");
    m.show(s);
    EXPECT_EQ(m.model.pieceTitle(), QStringLiteral("Kyoto"));
    EXPECT_EQ(m.model.momentLine(), QStringLiteral("soir · pluie"));
    // The music line takes the ambiance's title as long as no music title is set; the music title,
    // once set below, goes before it.
    EXPECT_EQ(m.model.musicLine(), QStringLiteral("Ambiance de la scène"));
    // The sounds line arrives in lower case, and its first letter is raised for display.
    EXPECT_EQ(m.model.soundsLine(), QStringLiteral("Pluie, vent"));
    s.musicTitle = QStringLiteral("Jardin de pierre");
    // A line that is set but empty is not the same as one left out: it is shown empty, whereas the
    // untouched snapshot above gave "Aucun son".
    s.soundsLine = QString();
    m.show(s);
    EXPECT_EQ(m.model.musicLine(), QStringLiteral("Jardin de pierre"));
    EXPECT_EQ(m.model.soundsLine(), QString());
}

// The symbol and the label name what a press will do, not the present state: a playing snapshot
// offers the pause. A snapshot that says nothing about skipping leaves both skip buttons enabled.
TEST(NowModel, ThePlayButtonAndTheSkipButtonsFollowTheSnapshot)
{
    Model m(WidgetFamily::Medium);
    WidgetSnapshot s;
    m.show(s);
    EXPECT_EQ(m.model.playSymbol(), QStringLiteral("play.fill"));
    EXPECT_EQ(m.model.playLabel(), QStringLiteral("Écouter"));
    EXPECT_TRUE(m.model.canGoBack());
    EXPECT_TRUE(m.model.canSkip());
    s.isPlaying = true;
    s.canSkip = false;
    s.canGoBack = true;
    m.show(s);
    EXPECT_EQ(m.model.playSymbol(), QStringLiteral("pause.fill"));
    EXPECT_EQ(m.model.playLabel(), QStringLiteral("Mettre en pause"));
    EXPECT_FALSE(m.model.canSkip());
    EXPECT_TRUE(m.model.canGoBack());
}

TEST(NowModel, TheProgressIsLiveOnlyWhilePlayingATrackThatHasNotEnded)
{
    Model m(WidgetFamily::Large);
    const double now = m.now().seconds;
    struct Case
    {
        const char *name;
        bool playing;
        double elapsed;
        double duration;
        // When absent, the start is worked out from the update time and the elapsed seconds.
        std::optional<double> startedAgo; // seconds before the entry
        double updatedAgo;
        bool live;
        QString left;
        QString right;
        qreal value;
        qreal opacity;
    };
    // With a start given, the position is the time since then: 30 s gives 0:30. Without one it is
    // the elapsed time plus the age of the update: 60 + 10 = 70 s, or 1:10. A start 300 s ago lies
    // past the 169 s track, so the progress is not live and the stored 100 s is shown, 1:40. A
    // paused 200 s is held to the duration, 2:49 with a value of 1. A duration of 0 means no
    // track: dashes and half opacity.
    const QList<Case> cases{
        {"no track", true, 10, 0, std::nullopt, 0, false, QStringLiteral("–"), QStringLiteral("–"), 0, 0.5},
        {"paused past its end", false, 200, 169, std::nullopt, 0, false, QStringLiteral("2:49"), QStringLiteral("2:49"), 1, 1},
        {"playing, start from updated", true, 60, 169, std::nullopt, 10, true, QStringLiteral("1:10"), QStringLiteral("2:49"), 70.0 / 169, 1},
        {"playing, start given", true, 0, 169, 30.0, 0, true, QStringLiteral("0:30"), QStringLiteral("2:49"), 30.0 / 169, 1},
        {"playing but ended", true, 100, 169, 300.0, 0, false, QStringLiteral("1:40"), QStringLiteral("2:49"), 100.0 / 169, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh snapshot for each row keeps the start time of one case from reaching the next.
        WidgetSnapshot s;
        s.isPlaying = c.playing;
        s.elapsed = c.elapsed;
        s.duration = c.duration;
        s.updated = SharedDate{now - c.updatedAgo};
        if (c.startedAgo)
            s.startedAt = SharedDate{now - *c.startedAgo};
        m.show(s);
        EXPECT_EQ(m.model.progressLive(), c.live);
        EXPECT_EQ(m.model.progressStart(), c.left);
        EXPECT_EQ(m.model.progressEnd(), c.right);
        // The live value comes from differences between large absolute times, so it needs a
        // tolerance for rounding.
        EXPECT_NEAR(m.model.progressValue(), c.value, 1e-6);
        EXPECT_DOUBLE_EQ(m.model.progressOpacity(), c.opacity);
    }
}

TEST(NowModel, LiveTextsTickOnceASecondOnlyWhileSomethingLiveShows)
{
    Model m(WidgetFamily::Large);
    WidgetSnapshot s;
    s.isPlaying = true;
    s.elapsed = 60;
    s.duration = 169;
    s.updated = m.now();
    m.show(s);
    ASSERT_TRUE(m.model.isTicking());
    // The spy starts after show(), so that the change made by the new entry is not counted with
    // the ticks.
    QSignalSpy changed(&m.model, &NowModel::changed);
    m.clock.advance(1s);
    // One second gives exactly one signal, and the text moves from 60 to 61 s. More signals would
    // mean needless redraws, fewer a countdown that lags.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(m.model.progressStart(), QStringLiteral("1:01"));
    // past the end the live text stops at the track's length
    m.clock.advance(200s);
    EXPECT_EQ(m.model.progressStart(), QStringLiteral("2:49"));

    // the medium play face shows no progress, only the timer's countdown
    Model medium(WidgetFamily::Medium);
    medium.show(s);
    EXPECT_FALSE(medium.model.isTicking());
    // 3725 s is 1 h, 2 min and 5 s. The snapshot is still playing, but on this face the timer
    // alone makes the model tick.
    s.timerEnds = SharedDate{medium.now().seconds + 3725};
    medium.show(s);
    EXPECT_TRUE(medium.model.isTicking());
    EXPECT_EQ(medium.model.timerText(), QStringLiteral("1:02:05"));
    medium.clock.advance(5s);
    EXPECT_EQ(medium.model.timerText(), QStringLiteral("1:02:00"));
    // a sounds face shows neither
    medium.show(s, QStringLiteral("sounds"));
    EXPECT_FALSE(medium.model.isTicking());
    // nor the small widget
    Model small(WidgetFamily::Small);
    small.show(s);
    EXPECT_FALSE(small.model.isTicking());
}

TEST(NowModel, ClockAndTimerTexts)
{
    // Fractions are cut, not rounded, so 59.9 stays 0:59. Minutes run on past the hour: 3725 s is
    // 62:05 here, while timerText() writes the same span as 1:02:05. Negative values and NaN give
    // 0:00. Huge and infinite values stop at 99 × 60 = 5940 minutes; a double too large for an
    // integer must be bounded before it is converted, as that conversion is undefined in C++.
    const QList<std::pair<double, QString>> clocks{
        {0, QStringLiteral("0:00")},          {59.9, QStringLiteral("0:59")},
        {90, QStringLiteral("1:30")},         {3725, QStringLiteral("62:05")},
        {-12, QStringLiteral("0:00")},        {std::nan(""), QStringLiteral("0:00")},
        {1e300, QStringLiteral("5940:00")}, // at most 99 hours
        {std::numeric_limits<double>::infinity(), QStringLiteral("5940:00")},
    };
    for (const auto &[seconds, text] : clocks)
        EXPECT_EQ(NowModel::clock(seconds), text) << seconds;

    Model m(WidgetFamily::Medium);
    const double now = m.now().seconds;
    WidgetSnapshot s;
    m.show(s);
    EXPECT_EQ(m.model.timerText(), QString());
    s.timerRemaining = 90; // paused
    m.show(s);
    EXPECT_EQ(m.model.timerText(), QStringLiteral("1:30"));
    // A negative remainder is held at zero, and the timer still shows a text.
    s.timerRemaining = -4;
    m.show(s);
    EXPECT_EQ(m.model.timerText(), QStringLiteral("0:00"));
    // The remainder of -4 is still set here, so this also shows that an end time goes before it:
    // 125 s ahead reads 2:05.
    s.timerEnds = SharedDate{now + 125};
    m.show(s);
    EXPECT_EQ(m.model.timerText(), QStringLiteral("2:05"));
    // An end in the past gives no text at all; it does not fall back to the remainder, which would
    // have given 0:00.
    s.timerEnds = SharedDate{now - 1}; // ended
    m.show(s);
    EXPECT_EQ(m.model.timerText(), QString());
}

// The music tab has three states: "inert" when the snapshot does not say whether music is on, then
// "off" and "on". Treating the missing value as false would lose the first.
TEST(NowModel, TheTabRowCountsTheSoundsAndShowsTheMusicAndTheTimer)
{
    Model m(WidgetFamily::Medium);
    WidgetSnapshot s;
    m.show(s);
    EXPECT_EQ(m.model.activeCount(), 0);
    EXPECT_EQ(m.model.musicTab(), QStringLiteral("inert"));
    EXPECT_FALSE(m.model.timerSet());
    EXPECT_EQ(m.model.timerTabText(), QStringLiteral("Minuteur"));
    EXPECT_EQ(m.model.timerTabValue(), QStringLiteral("Arrêt"));

    s.sounds = {item(QStringLiteral("pluie"), true), item(QStringLiteral("vent"), false), item(QStringLiteral("feu"), true)};
    s.musicOn = false;
    s.timerChoice = 25;
    // 61 s reads 1:01 and replaces the tab's word; once the end has passed, below, the word
    // "Minuteur" comes back.
    s.timerEnds = SharedDate{m.now().seconds + 61};
    m.show(s);
    EXPECT_EQ(m.model.activeCount(), 2);
    EXPECT_EQ(m.model.activeText(), QStringLiteral("2 en marche"));
    EXPECT_EQ(m.model.musicTab(), QStringLiteral("off"));
    EXPECT_EQ(m.model.musicTabValue(), QStringLiteral("éteint"));
    EXPECT_TRUE(m.model.timerSet());
    EXPECT_EQ(m.model.timerTabText(), QStringLiteral("1:01"));
    s.musicOn = true;
    s.timerEnds = SharedDate{m.now().seconds - 5};
    m.show(s);
    EXPECT_EQ(m.model.musicTab(), QStringLiteral("on"));
    EXPECT_EQ(m.model.musicTabValue(), QStringLiteral("activé"));
    EXPECT_EQ(m.model.timerTabText(), QStringLiteral("Minuteur"));
}

TEST(NowModel, TheSoundsFacePutsTheSoundsOnFirstUpToTheFamilysLimit)
{
    WidgetSnapshot s;
    // Thirteen sounds are one more than the large face holds, so both families have to leave some
    // out. Those on are spread through the list, the last one at its very end, to show that
    // sorting comes before cutting.
    for (int i = 0; i < 13; ++i)
        s.sounds.append(item(QStringLiteral("s%1").arg(i), i == 4 || i == 9 || i == 12));
    const auto ids = [](const QVariantList &tiles) {
        QStringList list;
        for (const auto &t : tiles)
            list << t.toMap().value(QStringLiteral("id")).toString();
        return list;
    };
    Model medium(WidgetFamily::Medium);
    medium.show(s, QStringLiteral("sounds"));
    // The three sounds that are on come first, then the others, each group in the snapshot's
    // order. The medium face stops at 8, so five places are left: s0 to s3, then s5, because s4 is
    // already in front.
    EXPECT_EQ(ids(medium.model.soundTiles()), (QStringList{"s4", "s9", "s12", "s0", "s1", "s2", "s3", "s5"}));
    EXPECT_EQ(medium.model.tileColumns(), 4);
    EXPECT_EQ(medium.model.tileHeight(), 44);
    EXPECT_EQ(medium.model.soundsDetail(), QStringLiteral("3 en marche"));

    Model large(WidgetFamily::Large);
    large.show(s, QStringLiteral("sounds"));
    // 12 tiles in 3 columns make four rows; the medium face's 8 in 4 columns make two.
    EXPECT_EQ(large.model.soundTiles().size(), 12);
    EXPECT_EQ(large.model.tileColumns(), 3);
    EXPECT_EQ(large.model.tileHeight(), 56);

    s.sounds = {item(QStringLiteral("pluie"), false), item(QStringLiteral("nobody-knows"), false)};
    large.show(s, QStringLiteral("sounds"));
    const auto tiles = large.model.soundTiles();
    EXPECT_EQ(tiles.at(0).toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("cloud.rain.fill"));
    // An id without a symbol of its own gets a general speaker, so a sound the widget does not
    // know still has a tile.
    EXPECT_EQ(tiles.at(1).toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("speaker.wave.2.fill"));
    EXPECT_EQ(large.model.soundsDetail(), QStringLiteral("Aucun en marche"));
    s.sounds.clear();
    large.show(s, QStringLiteral("sounds"));
    EXPECT_TRUE(large.model.soundTiles().isEmpty());
}

TEST(NowModel, TheTimerFaceHighlightsTheChosenTimerAndSaysWhereItStands)
{
    // Collects the labels of all highlighted choices, not just the first, so a second highlight
    // would fail the comparison.
    const auto highlighted = [](const QVariantList &choices) {
        QStringList labels;
        for (const auto &c : choices) {
            const auto map = c.toMap();
            if (map.value(QStringLiteral("highlighted")).toBool())
                labels << map.value(QStringLiteral("label")).toString();
        }
        return labels;
    };
    Model m(WidgetFamily::Large);
    WidgetSnapshot s;
    m.show(s, QStringLiteral("timer"));
    // With no timer chosen, the "off" choice is the one highlighted.
    EXPECT_EQ(highlighted(m.model.timerChoices()), QStringList{QStringLiteral("Arrêt")});
    EXPECT_EQ(m.model.timerChoices().size(), 7);
    EXPECT_EQ(m.model.timerNote(), QStringLiteral("Choisis quand l'ambiance s'arrête d'elle-même."));

    s.timerChoice = 25;
    // A remainder without an end time means a paused timer: 754 s = 12 × 60 + 34, hence 12:34.
    s.timerRemaining = 754;
    m.show(s, QStringLiteral("timer"));
    EXPECT_EQ(highlighted(m.model.timerChoices()), QStringList{QStringLiteral("25m")});
    EXPECT_EQ(m.model.timerNote(), QStringLiteral("En pause : il restera 12:34 à la reprise."));
    EXPECT_EQ(m.model.timerNoteBold(), QString());

    s.timerChoice = 60;
    // The end time takes over from the remainder still in the snapshot. The running note comes in
    // three parts so that the countdown can be drawn bold between two plain texts; in the paused
    // note above the bold part is empty.
    s.timerEnds = SharedDate{m.now().seconds + 600};
    m.show(s, QStringLiteral("timer"));
    EXPECT_EQ(highlighted(m.model.timerChoices()), QStringList{QStringLiteral("1 h")});
    EXPECT_EQ(m.model.timerNoteBefore(), QStringLiteral("L'ambiance baisse puis s'arrête dans "));
    EXPECT_EQ(m.model.timerNoteBold(), QStringLiteral("10:00"));
    EXPECT_EQ(m.model.timerNoteAfter(), QStringLiteral("."));
    EXPECT_TRUE(m.model.isTicking());

    // An end equal to the present moment already counts as reached, so the note does not count
    // down from 0:00.
    s.timerEnds = SharedDate{m.now().seconds};
    m.show(s, QStringLiteral("timer"));
    EXPECT_EQ(m.model.timerNote(), QStringLiteral("L'ambiance s'arrête."));

    s.timerChoice = 7; // not one of the choices
    m.show(s, QStringLiteral("timer"));
    EXPECT_TRUE(highlighted(m.model.timerChoices()).isEmpty());
}

TEST(NowModel, EachButtonWritesItsCommandAndTheFaceButtonsOnlyTheFace)
{
    Model m(WidgetFamily::Large);
    m.show(WidgetSnapshot{});
    using Action = WidgetCommand::Action;
    struct Case
    {
        // Run later, inside the loop, on the one model that the rows capture by reference; the
        // rows therefore follow one another on the same clock.
        std::function<void()> press;
        Action action;
        // Command values travel as text, so the 45 minutes are expected as "45".
        std::optional<QString> value;
    };
    const QList<Case> cases{
        {[&] { m.model.playPause(); }, Action::Toggle, std::nullopt},
        {[&] { m.model.previousTrack(); }, Action::Previous, std::nullopt},
        {[&] { m.model.nextTrack(); }, Action::Next, std::nullopt},
        {[&] { m.model.toggleMusic(); }, Action::ToggleMusic, std::nullopt},
        {[&] { m.model.toggleSound(QStringLiteral("pluie")); }, Action::ToggleSound, QStringLiteral("pluie")},
        {[&] { m.model.setTimer(45); }, Action::Timer, QStringLiteral("45")},
    };
    // the clock's time, with the events its timers set off handled
    const auto advance = [&](std::chrono::milliseconds by) {
        // Moves in steps of 100 ms with the events handled after each. One long jump would handle
        // them only at its end, and a timer started by such an event would then begin too late.
        for (auto step = 0ms; step < by; step += 100ms) {
            m.clock.advance(100ms);
            QCoreApplication::processEvents();
        }
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(WidgetCommand::toRaw(c.action)));
        QSignalSpy finished(&m.model, &NowModel::actionFinished);
        // Saving "timer" first makes the last check of the loop meaningful: setting a timer puts
        // the face back to "play", and the other commands must leave it as it was.
        WidgetFace::save(QStringLiteral("timer"));
        const SharedDate at = m.now();
        c.press();
        // sent at once; the answer is awaited on the clock without blocking
        EXPECT_TRUE(m.model.isBusy());
        // Draining also empties the queue, so each row starts without commands, and the comparison
        // shows that one press writes exactly one. The stamp equals the time read before the press
        // because the clock moves only when advanced.
        EXPECT_EQ(WidgetCommand::drain(), (QList<WidgetCommand>{{c.action, c.value, at}}));
        // Nothing answers the command here, so the wait runs its full length: still busy after
        // 1400 ms, finished after 1500 ms.
        advance(1400ms);
        EXPECT_TRUE(finished.isEmpty());
        advance(100ms);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(m.model.isBusy());
        EXPECT_EQ(WidgetFace::load(m.now()), c.action == Action::Timer ? QStringLiteral("play") : QStringLiteral("timer"));
    }

    QSignalSpy finished(&m.model, &NowModel::actionFinished);
    m.model.showFace(QStringLiteral("sounds"));
    EXPECT_EQ(WidgetFace::load(m.now()), QStringLiteral("sounds"));
    // A change of face ends within the call itself: the clock is not advanced and no events are
    // handled before this check.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(WidgetCommand::drain().isEmpty());
}

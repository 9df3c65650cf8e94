/*
 * Runs the intent bridge against in-memory doubles of the engine, the rotation and the mixer, and
 * checks both the French sentence each request answers and what it left changed in the doubles.
 * Tests call the bridge directly, or send a method name and a value through a test transport to
 * the service, which answers from the same bridge. The doubles are handed over by fill(), and
 * until then requests answer NotReady. Time comes from a manual clock, so tests with a rotation
 * start the request, advance the clock and then await the answer.
 */
#include "App/IntentBridge.h"
#include "App/IntentService.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestIntentTransport.h"
#include "Platform/ClockSleep.h"

#include "Await.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// An engine over a list of scene titles, one of them posted.
class EngineDouble : public IntentBridge::Engine
{
public:
    QCoro::Task<std::optional<IntentBridge::RandomPose>> applyRandom() override
    {
        // Counted before the early return, so an attempt that finds nothing to pose still shows.
        ++randomCalls;
        QStringList candidates = catalogue;
        // The posted scene is never picked again: with only "Torii" in the catalogue and "Torii"
        // posted, nothing is left and the result is empty.
        candidates.removeAll(posted);
        if (candidates.isEmpty())
            co_return std::nullopt;
        // Takes the first remaining title instead of drawing one, so a test can name the result.
        // The title becomes the posted one even when a failure is returned with it.
        posted = candidates.first();
        co_return IntentBridge::RandomPose{posted, poseFailure};
    }
    bool animateLoops() const override { return animate; }
    void setAnimateLoops(bool on) override { animate = on; }
    bool bareDesktop() const override { return bare; }
    void toggleBareDesktop() override
    {
        // Without a posted scene the call silently does nothing, so the caller has to read
        // bareDesktop() afterwards to know the real state.
        if (!posted.isEmpty())
            bare = !bare;
    }

    QStringList catalogue;
    QString posted;
    // When set, travels with the chosen title in the returned pose; the bridge has to look at it
    // before it announces the scene.
    std::optional<QString> poseFailure;
    bool animate = true;
    bool bare = false;
    int randomCalls = 0;
};

// A rotation whose pose takes a while on the clock, as a download would.
class RotationDouble : public IntentBridge::Rotation
{
public:
    explicit RotationDouble(Platform::Clock &clock) : m_clock(clock) {}

    bool isRotating() const override { return rotating; }
    QCoro::Task<bool> rotate(QString reason, bool byUser) override
    {
        // Recorded before the wait, so a test can count the rotations started while one is still
        // running.
        reasons.append(reason);
        byUsers.append(byUser);
        // Raised before the first suspension. A QCoro task runs at once up to that point, so
        // isRotating() is already true when rotate() hands back its task.
        rotating = true;
        co_await Platform::sleepFor(m_clock, takes);
        rotating = false;
        // The sentence appears only after the wait, so reading it too early gives the previous
        // one. With no nextMessage the old sentence stays in place, which is why the table test
        // clears it itself.
        if (nextMessage)
            message = *nextMessage;
        co_return poses;
    }
    std::optional<QString> lastMessage() const override { return message; }
    std::optional<IntentError> catalogueProblem() const override { return problem; }

    bool poses = true;
    std::chrono::milliseconds takes = 10ms;
    // Not looked at by rotate(): it is for the bridge to ask about it first and not start a
    // rotation.
    std::optional<IntentError> problem;
    bool rotating = false;
    std::optional<QString> message;
    // Not used up by a rotation: it is left again by each later one until a test changes it.
    std::optional<QString> nextMessage;
    QStringList reasons;
    QList<bool> byUsers;

private:
    // Held by reference, so the clock must outlive this double; the fixture declares it first.
    Platform::Clock &m_clock;
};

class MixerDouble : public IntentBridge::Mixer
{
public:
    bool isPlaying() const override { return playing; }
    QCoro::Task<std::optional<QString>> play() override
    {
        // a copy: g++ 12 moves from a named member in `co_return`
        if (playable && refusal)
            co_return std::optional<QString>(refusal);
        // With playable false this reports no refusal and yet nothing plays, so an empty result
        // alone does not prove that sound started.
        playing = playable;
        co_return std::nullopt;
    }
    bool canSkip() const override { return tracks.size() > 1; }
    void pauseByUser() override { playing = false; }
    QCoro::Task<> skipMusic() override
    {
        // The first entry is the current track, and skipping moves it to the end: {Aube, Brise}
        // becomes {Brise, Aube}. With zero or one track the list is left as it is.
        if (tracks.size() > 1)
            tracks.append(tracks.takeFirst());
        co_return;
    }
    std::optional<QString> nowPlayingTitle() const override
    {
        return tracks.isEmpty() ? std::nullopt : std::optional(tracks.first());
    }
    void setTimer(SleepTimerChoice choice) override { timer = choice; }
    QString timerTitle() const override { return timer == SleepTimerChoice::off ? QStringLiteral("Minuteur") : displayName(timer); }
    QList<Ambiance> saved() const override { return ambiances; }
    // Stores the identifier without looking it up in the saved list, so a test can see if the
    // bridge passes on one that no longer exists.
    void selectSaved(QUuid id) override { selected = id; }

    bool playing = false;
    bool playable = true;
    std::optional<QString> refusal;
    QStringList tracks;
    SleepTimerChoice timer = SleepTimerChoice::off;
    QList<Ambiance> ambiances;
    std::optional<QUuid> selected;
};

// Only the name varies between calls; tests tell the results apart by the id that make() gives
// them.
Ambiance ambiance(const QString &name)
{
    return Ambiance::make(name, std::nullopt, {}, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
}

class IntentBridgeTest : public ::testing::Test
{
protected:
    // Passes the addresses of the fixture's doubles, which are declared before the bridge and so
    // are destroyed after it.
    void fill() { bridge.fill({&engine, &rotation, &mixer}); }
    // The check is not fatal: on a failed answer the test records the error text, then still
    // compares the dialog.
    QString said(IntentAnswer answer)
    {
        EXPECT_TRUE(answer.ok()) << answer.text().toStdString();
        return answer.dialog;
    }
    // A request as another program sends it, through the service.
    Platform::IntentTransport::Reply request(const QString &method, const QString &value = {})
    {
        return await(transport.request(method, value));
    }

    // Declaration order matters here: the rotation and the bridge take the clock, and the service
    // takes the bridge and the transport, so each must come after what it refers to.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC)};
    EngineDouble engine;
    RotationDouble rotation{clock};
    MixerDouble mixer;
    IntentBridge bridge{clock};
    Platform::Testing::TestIntentTransport transport;
    IntentService service{bridge, transport};
};

TEST_F(IntentBridgeTest, BeforeTheServicesAreThereEveryIntentAnswersNotReadyAndNothingChanges)
{
    ASSERT_TRUE(service.serve());
    const QString notReady = QStringLiteral("Morivane n'est pas encore prêt.");
    // The two methods that take a value get a well-formed one, so that NotReady cannot be hidden
    // by an InvalidValue answer.
    for (const auto &[method, value] : QList<std::pair<QString, QString>>{
             {QStringLiteral("NextWallpaper"), {}},
             {QStringLiteral("RandomWallpaper"), {}},
             {QStringLiteral("ToggleAnimation"), {}},
             {QStringLiteral("ToggleBareDesktop"), {}},
             {QStringLiteral("ToggleAmbiance"), {}},
             {QStringLiteral("NextTrack"), {}},
             {QStringLiteral("SleepTimer"), QStringLiteral("m25")},
             {QStringLiteral("PlaySavedAmbiance"), QUuid::createUuid().toString()},
             {QStringLiteral("SavedAmbiances"), {}},
         }) {
        SCOPED_TRACE(method.toStdString());
        const auto reply = request(method, value);
        EXPECT_EQ(reply.error, QStringLiteral("NotReady"));
        EXPECT_EQ(reply.text, notReady);
    }
    // This direct call returns a plain list with no place for an error, so not being ready shows
    // as an empty list, while the same request over the transport answers NotReady.
    EXPECT_TRUE(bridge.suggestedAmbiances().isEmpty());
    EXPECT_TRUE(rotation.reasons.isEmpty());
    EXPECT_EQ(engine.randomCalls, 0);
    EXPECT_EQ(mixer.timer, SleepTimerChoice::off);
}

TEST_F(IntentBridgeTest, TogglesReportTheStateAfterTheirAction)
{
    fill();
    // Loops start out animated, so the first toggle pauses them. The sentence has to match the
    // flag as it stands after the change.
    EXPECT_EQ(said(bridge.toggleLoop()), QStringLiteral("Animation en pause."));
    EXPECT_FALSE(engine.animate);
    EXPECT_EQ(said(bridge.toggleLoop()), QStringLiteral("Animation relancée."));
    EXPECT_TRUE(engine.animate);

    // nothing posted: the bare desktop cannot change, and the answer says so
    EXPECT_EQ(said(bridge.toggleBareDesktop()), QStringLiteral("Icônes du bureau rétablies."));
    EXPECT_FALSE(engine.bare);
    engine.posted = QStringLiteral("Torii");
    EXPECT_EQ(said(bridge.toggleBareDesktop()), QStringLiteral("Mode Œuvre activé."));
    EXPECT_EQ(said(bridge.toggleBareDesktop()), QStringLiteral("Icônes du bureau rétablies."));

    // nothing playable: play starts nothing
    mixer.playable = false;
    // The double's play() gives no refusal here, so the answer can only be right if the bridge
    // reads isPlaying() again after the call.
    EXPECT_EQ(said(await(bridge.toggleSound())), QStringLiteral("Ambiance en pause."));
    mixer.playable = true;
    EXPECT_EQ(said(await(bridge.toggleSound())), QStringLiteral("L'ambiance joue."));
    EXPECT_EQ(said(await(bridge.toggleSound())), QStringLiteral("Ambiance en pause."));
    EXPECT_FALSE(mixer.playing);

    // an engine that cannot start is not reported as playing, each time
    mixer.refusal = QStringLiteral("Aucune sortie audio.");
    // The second round shows that a refused start leaves the state at paused: the toggle tries to
    // play again and is refused again, instead of answering that it paused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto refused = await(bridge.toggleSound());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error->kind(), IntentError::Kind::NotPlaying);
        EXPECT_EQ(refused.text(), QStringLiteral("L'ambiance n'a pas pu démarrer : Aucune sortie audio."));
        EXPECT_FALSE(mixer.playing);
    }
}

TEST_F(IntentBridgeTest, TheSleepTimerIsSetFromItsRawWordAndAnUnknownWordChangesNothing)
{
    fill();
    ASSERT_TRUE(service.serve());
    struct Case
    {
        QString raw;
        // Empty means that the request must succeed; text is then compared in full.
        QString error;
        QString text;
        SleepTimerChoice timer;
    };
    // The rows share one mixer and run in order, so each expected timer depends on the rows before
    // it. The three refused words expect m45 because the fourth row set it; moving rows changes
    // what they must expect.
    for (const auto &c : {
             Case{QStringLiteral("m25"), {}, QStringLiteral("L'ambiance s'arrêtera dans 25 min · Focus."), SleepTimerChoice::m25},
             Case{QStringLiteral("h2"), {}, QStringLiteral("L'ambiance s'arrêtera dans 2 heures."), SleepTimerChoice::h2},
             Case{QStringLiteral("off"), {}, QStringLiteral("Minuteur désactivé."), SleepTimerChoice::off},
             Case{QStringLiteral("m45"), {}, QStringLiteral("L'ambiance s'arrêtera dans 45 min · Focus."), SleepTimerChoice::m45},
             // the previous timer stays for a word that names no length
             Case{QStringLiteral("25"), QStringLiteral("InvalidValue"), {}, SleepTimerChoice::m45},
             Case{QStringLiteral("M25"), QStringLiteral("InvalidValue"), {}, SleepTimerChoice::m45},
             Case{QString(), QStringLiteral("InvalidValue"), {}, SleepTimerChoice::m45},
         }) {
        SCOPED_TRACE(c.raw.toStdString());
        const auto reply = request(QStringLiteral("SleepTimer"), c.raw);
        EXPECT_EQ(reply.error, c.error);
        // For a refusal only the start of the sentence is checked, together with the exact error
        // name.
        if (c.error.isEmpty())
            EXPECT_EQ(reply.text, c.text);
        else
            EXPECT_TRUE(reply.text.startsWith(QStringLiteral("Durée inconnue"))) << reply.text.toStdString();
        EXPECT_EQ(mixer.timer, c.timer);
    }
}

TEST_F(IntentBridgeTest, ARandomSceneIsNamedOnlyWhenItsPoseSucceeded)
{
    fill();
    engine.catalogue = {QStringLiteral("Torii")};
    engine.posted = QStringLiteral("Torii");
    auto answer = await(bridge.randomWallpaper());
    // The only title is already posted, so the engine returns nothing, and the bridge answers that
    // with the same error as for an empty catalogue.
    EXPECT_EQ(answer.error, IntentError::empty());
    EXPECT_EQ(answer.text(), QStringLiteral("Le catalogue est vide."));

    engine.catalogue.append(QStringLiteral("Fuji"));
    EXPECT_EQ(said(await(bridge.randomWallpaper())), QStringLiteral("Posé : Fuji"));

    // "Fuji" is posted by now, so the engine picks "Torii" and returns it with this failure. The
    // answer must be the failure text alone, without the title.
    engine.poseFailure = QStringLiteral("Téléchargement impossible.");
    answer = await(bridge.randomWallpaper());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error->kind(), IntentError::Kind::PoseFailed);
    EXPECT_EQ(answer.text(), QStringLiteral("Téléchargement impossible."));
}

TEST_F(IntentBridgeTest, TheNextSceneAnswersWhatTheRotationLeftAndNeverRepeatsItDuringOneUnderWay)
{
    fill();
    // never rotated before, and this rotation leaves no sentence
    auto first = bridge.nextWallpaper();
    // Matches the double's default duration. The clock must move before the await, since nothing
    // else would end the rotation.
    clock.advance(10ms);
    EXPECT_EQ(said(await(std::move(first))), QStringLiteral("Fait."));
    // The reason and the user flag come from the bridge; the caller passes neither.
    EXPECT_EQ(rotation.reasons, QStringList{QStringLiteral("par la ligne de commande")});
    EXPECT_EQ(rotation.byUsers, QList<bool>{true});

    // the answer is read once the rotation has ended
    rotation.nextMessage = QStringLiteral("Fuji (par la ligne de commande)");
    auto second = bridge.nextWallpaper();
    EXPECT_FALSE(second.isReady());
    // a request while that rotation runs neither starts another nor repeats the last sentence
    const auto during = await(bridge.nextWallpaper());
    EXPECT_EQ(said(during), QStringLiteral("Un changement de fond est déjà en cours : rien n'a été changé."));
    // Two rotations for three requests: the one made in between was turned away before reaching
    // rotate().
    EXPECT_EQ(rotation.reasons.size(), 2);
    clock.advance(10ms);
    EXPECT_EQ(said(await(std::move(second))), QStringLiteral("Fuji (par la ligne de commande)"));
}

// A pose that takes longer than the caller waits (a long download) is
// answered in time with what is going on, and goes on.
TEST_F(IntentBridgeTest, APoseLongerThanTheCallerWaitsIsAnsweredInTimeAndGoesOn)
{
    fill();
    // Must stay longer than kAnswerWithin, or the rotation would end first and its own sentence
    // would be the answer.
    rotation.takes = 10min;
    rotation.nextMessage = QStringLiteral("Fuji (par la ligne de commande)");
    auto asking = bridge.nextWallpaper();
    // Stops one second short of the limit to show that the bridge waits the whole time; the next
    // second reaches it exactly.
    clock.advance(IntentBridge::kAnswerWithin - 1s);
    EXPECT_FALSE(asking.isReady());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return asking.isReady(); }));
    EXPECT_EQ(said(await(std::move(asking))),
              QStringLiteral("Le changement de fond prend du temps : il continue et se fera dès que la scène sera prête."));
    EXPECT_TRUE(rotation.isRotating()) << "the pose goes on";
    // Together with the time already waited this passes the ten minutes of the pose, so the
    // rotation ends although its caller was answered long before.
    clock.advance(10min);
    EXPECT_TRUE(waitUntil([&] { return !rotation.isRotating(); }));
    EXPECT_EQ(rotation.message, QStringLiteral("Fuji (par la ligne de commande)"));
}

TEST_F(IntentBridgeTest, ANextSceneThatPosedNothingIsAFailureThatSaysWhy)
{
    fill();
    struct Case
    {
        const char *what;
        // When set, the bridge must answer from it without starting a rotation.
        std::optional<IntentError> problem;
        bool poses;
        std::optional<QString> message;
        QString answer;
        // Tells whether rotate() is expected to be called for this row.
        bool rotates;
    };
    // The first three rows keep poses true, so their failure can come only from the catalogue
    // problem. The last three have no problem and fail in the rotation itself, the last one
    // without a sentence, which calls for the bridge's own fallback.
    const QList<Case> cases = {
        {"empty catalogue", IntentError::empty(), true, std::nullopt, QStringLiteral("Le catalogue est vide."), false},
        {"catalogue loading", IntentError::notLoaded(std::nullopt), true, std::nullopt,
         QStringLiteral("Le catalogue n'est pas encore chargé."), false},
        {"catalogue failed", IntentError::notLoaded(QStringLiteral("Hors ligne.")), true, std::nullopt,
         QStringLiteral("Le catalogue n'a pas pu être chargé : Hors ligne."), false},
        {"empty pool", std::nullopt, false, QStringLiteral("Rien à faire tourner dans « Mes favoris »."),
         QStringLiteral("Rien à faire tourner dans « Mes favoris »."), true},
        {"failed pose", std::nullopt, false, QStringLiteral("Téléchargement impossible."),
         QStringLiteral("Téléchargement impossible."), true},
        {"failed pose, no sentence", std::nullopt, false, std::nullopt, QStringLiteral("Aucune scène n'a été posée."), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rotation.problem = c.problem;
        rotation.poses = c.poses;
        // The rotation keeps its old sentence when it is given no new one. Without this reset the
        // last row would find "Téléchargement impossible." from the row before and never reach the
        // fallback.
        rotation.message = std::nullopt;
        rotation.nextMessage = c.message;
        // The list of reasons grows across the rows, so each row compares the difference and not
        // the total.
        const auto before = rotation.reasons.size();
        auto asking = bridge.nextWallpaper();
        clock.advance(10ms);
        const auto answer = await(std::move(asking));
        EXPECT_FALSE(answer.ok());
        EXPECT_EQ(answer.text(), c.answer);
        EXPECT_EQ(rotation.reasons.size() - before, c.rotates ? 1 : 0);
    }
}

TEST_F(IntentBridgeTest, TheNextTrackIsNamedAfterTheSkipAndNothingToSkipToIsAFailure)
{
    fill();
    auto answer = await(bridge.nextMusic());
    // The argument tells the two cases apart: false when there is no track at all, true when the
    // current one is the only one.
    EXPECT_EQ(answer.error, IntentError::nothingNext(false));
    EXPECT_EQ(answer.text(), QStringLiteral("Pas de musique."));
    mixer.tracks = {QStringLiteral("Aube"), QStringLiteral("Brise")};
    // The title is read after the skip has moved "Aube" to the end; read before, it would name the
    // track being left.
    EXPECT_EQ(said(await(bridge.nextMusic())), QStringLiteral("Morceau : Brise"));
    // one track: nothing to skip to, the track stays, and the answer does not
    // name it as if it were the next one
    mixer.tracks = {QStringLiteral("Aube")};
    answer = await(bridge.nextMusic());
    EXPECT_EQ(answer.error, IntentError::nothingNext(true));
    EXPECT_EQ(answer.text(), QStringLiteral("Aucun autre morceau à jouer."));
    EXPECT_EQ(mixer.tracks, QStringList{QStringLiteral("Aube")});
}

TEST_F(IntentBridgeTest, SavedAmbiancesArePlayedByIdentifierAndListedInSavedOrder)
{
    fill();
    ASSERT_TRUE(service.serve());
    const auto rain = ambiance(QStringLiteral("Pluie"));
    const auto fire = ambiance(QStringLiteral("Feu de bois"));
    const auto sea = ambiance(QStringLiteral("Mer"));
    mixer.ambiances = {rain, fire, sea};

    EXPECT_EQ(said(bridge.playSavedAmbiance(fire.id)), QStringLiteral("Ambiance : Feu de bois"));
    EXPECT_EQ(mixer.selected, fire.id);

    // deleted since: an error, and the source stays
    const auto deleted = QUuid::createUuid();
    // The double would accept any identifier, so an unchanged selection shows that the bridge
    // checked the saved list before selecting.
    const auto answer = bridge.playSavedAmbiance(deleted);
    EXPECT_EQ(answer.text(), QStringLiteral("Cette ambiance n'existe plus."));
    EXPECT_EQ(mixer.selected, fire.id);

    // over the transport the identifier is read as one, never as anything else
    auto reply = request(QStringLiteral("PlaySavedAmbiance"), sea.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(reply.text, QStringLiteral("Ambiance : Mer"));
    EXPECT_EQ(mixer.selected, sea.id);
    // Contains the name of a saved ambiance but does not parse as an identifier, so it is refused
    // as a value and the selection stays on "Mer".
    reply = request(QStringLiteral("PlaySavedAmbiance"), QStringLiteral("../Pluie"));
    EXPECT_EQ(reply.error, QStringLiteral("InvalidValue"));
    EXPECT_EQ(mixer.selected, sea.id);

    const QList<AmbianceEntity> inOrder = {{rain.id, rain.name}, {fire.id, fire.name}, {sea.id, sea.name}};
    EXPECT_EQ(bridge.suggestedAmbiances(), inOrder);
    // The result follows the saved order, not the order asked for: sea, deleted, rain, sea gives
    // rain then sea, with the unknown identifier dropped and the repeated one listed once.
    EXPECT_EQ(bridge.ambiances({sea.id, deleted, rain.id, sea.id}), (QList<AmbianceEntity>{inOrder[0], inOrder[2]}));
    reply = request(QStringLiteral("SavedAmbiances"));
    // Fatal on a wrong size, because the next line indexes into the list.
    ASSERT_EQ(reply.choices.size(), 3);
    // Identifiers are listed without braces, the form PlaySavedAmbiance accepted above, so a
    // listed choice can be sent back as it is.
    EXPECT_EQ(reply.choices[1], std::pair(fire.id.toString(QUuid::WithoutBraces), fire.name));
}

} // namespace

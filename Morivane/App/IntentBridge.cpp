/*
 * Carries out user requests on the wallpaper engine, the rotation and the mixer, and words the
 * result as a sentence or an error. An action first checks that its service is there, acts, then
 * reads the service again, so that its sentence tells the state left behind. The two wallpaper
 * changes run as a race between the work and a timer: their answer comes within a bounded wait
 * while the work may go on. Wherever an action resumes from a wait, it checks through a QPointer
 * that the bridge still exists before it touches the services again.
 */
#include "App/IntentBridge.h"

#include "Platform/Clock.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>

#include <memory>

namespace {

// What `task` ends with, or nothing when it has not ended within `limit` on
// `clock`; the task then runs on by itself.
template <typename T>
QCoro::Task<std::optional<T>> within(Platform::Clock &clock, std::chrono::milliseconds limit, QCoro::Task<T> task)
{
    // Shared by the detached coroutine, the timer's slot and the waiting caller. Whichever of the
    // first two comes first finishes `settled`; the other finds it finished and leaves everything
    // alone. `value` is filled only when the task wins, so an empty one means the limit passed.
    struct Race
    {
        QPromise<void> settled;
        std::optional<T> value;
    };
    // Shared ownership because the task can outlast this call: after a timeout the coroutine still
    // holds the race when its task ends.
    auto race = std::make_shared<Race>();
    race->settled.start();
    auto future = race->settled.future();
    // not kept: it ends when the task does
    [](QCoro::Task<T> task, std::shared_ptr<Race> race) -> QCoro::Task<> {
        // The task and the race come in as parameters, which live in the coroutine's frame;
        // captures would vanish with the temporary lambda while the coroutine is suspended.
        auto value = co_await std::move(task);
        if (!race->settled.future().isFinished()) {
            // Stored before finish(), which is what lets the caller go on and move the value out.
            race->value = std::move(value);
            race->settled.finish();
        }
    }(std::move(task), race);
    // Owned by this call, so when the task wins, the timer goes away with its pending timeout.
    const std::unique_ptr<Platform::ClockTimer> timer(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, nullptr));
    QObject::connect(timer.get(), &Platform::ClockTimer::timeout, [race] {
        if (!race->settled.future().isFinished())
            race->settled.finish();
    });
    // A QCoro task starts running as soon as it is called, so the limit counts from after its
    // first suspension.
    timer->start(limit);
    co_await future;
    co_return std::move(race->value);
}

} // namespace

IntentBridge::IntentBridge(Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

QCoro::Task<IntentAnswer> IntentBridge::nextWallpaper()
{
    auto *rotation = m_services.rotation;
    if (!rotation)
        co_return IntentAnswer::failed(IntentError::notReady());
    // A rotation under way refuses a second one: say so rather than repeat
    // its previous sentence as if this request had acted.
    if (rotation->isRotating())
        co_return IntentAnswer::said(tr("Un changement de fond est déjà en cours : rien n'a été changé."));
    // An empty catalogue makes the rotation do nothing at all: say why.
    if (auto problem = rotation->catalogueProblem())
        co_return IntentAnswer::failed(std::move(*problem));
    // The wait can last as long as kAnswerWithin, and the bridge may be destroyed in that time.
    const QPointer self(this);
    const auto outcome = co_await within(m_clock, kAnswerWithin, rotation->rotate(tr("par la ligne de commande"), true));
    if (!self)
        co_return IntentAnswer::failed(IntentError::notReady());
    // An empty outcome is not the same as false: empty means the limit passed with the rotation
    // still going on, false that it ended without posing a scene.
    if (!outcome)
        co_return IntentAnswer::said(tr("Le changement de fond prend du temps : il continue et se fera dès que la scène sera prête."));
    const bool posed = *outcome;
    // The rotation's own sentence says why nothing was posed (an empty pool,
    // the engine's error); it is never reported as done.
    if (!posed)
        co_return IntentAnswer::failed(
            IntentError::poseFailed(rotation->lastMessage().value_or(tr("Aucune scène n'a été posée."))));
    co_return IntentAnswer::said(rotation->lastMessage().value_or(tr("Fait.")));
}

QCoro::Task<IntentAnswer> IntentBridge::randomWallpaper()
{
    auto *engine = m_services.engine;
    if (!engine)
        co_return IntentAnswer::failed(IntentError::notReady());
    const QPointer self(this);
    const auto outcome = co_await within(m_clock, kAnswerWithin, engine->applyRandom());
    if (!self)
        co_return IntentAnswer::failed(IntentError::notReady());
    if (!outcome)
        co_return IntentAnswer::said(tr("Le changement de fond prend du temps : il continue et se fera dès que la scène sera prête."));
    // Two optionals are nested here: the outer one, already checked, is empty after a timeout, the
    // inner one when no scene could be chosen. A pose that is there may still carry the engine's
    // error, hence the third check.
    const auto &pose = *outcome;
    if (!pose)
        co_return IntentAnswer::failed(IntentError::empty());
    // A failed pose is not reported as done.
    if (pose->failure)
        co_return IntentAnswer::failed(IntentError::poseFailed(*pose->failure));
    co_return IntentAnswer::said(tr("Posé : %1").arg(pose->title));
}

IntentAnswer IntentBridge::toggleLoop()
{
    auto *engine = m_services.engine;
    if (!engine)
        return IntentAnswer::failed(IntentError::notReady());
    // Flips the setting, then reads it back for the sentence instead of trusting the value just
    // passed in.
    engine->setAnimateLoops(!engine->animateLoops());
    return IntentAnswer::said(engine->animateLoops() ? tr("Animation relancée.") : tr("Animation en pause."));
}

IntentAnswer IntentBridge::toggleBareDesktop()
{
    auto *engine = m_services.engine;
    if (!engine)
        return IntentAnswer::failed(IntentError::notReady());
    // The engine may leave the mode as it was, so the sentence comes from the state read
    // afterwards.
    engine->toggleBareDesktop();
    return IntentAnswer::said(engine->bareDesktop() ? tr("Mode Œuvre activé.") : tr("Icônes du bureau rétablies."));
}

QCoro::Task<IntentAnswer> IntentBridge::toggleSound()
{
    auto *mixer = m_services.mixer;
    if (!mixer)
        co_return IntentAnswer::failed(IntentError::notReady());
    if (mixer->isPlaying()) {
        mixer->pauseByUser();
    } else {
        // An engine that could not start gives its reason: saying the sound
        // paused would hide why it does not play.
        const QPointer self(this);
        const auto error = co_await mixer->play();
        if (!self)
            co_return IntentAnswer::failed(IntentError::notReady());
        if (error)
            co_return IntentAnswer::failed(IntentError::notPlaying(*error));
    }
    // Asked again even after play() gave no error: with nothing playable it starts nothing and
    // reports none, and the answer is then that the sound is paused.
    co_return IntentAnswer::said(mixer->isPlaying() ? tr("L'ambiance joue.") : tr("Ambiance en pause."));
}

QCoro::Task<IntentAnswer> IntentBridge::nextMusic()
{
    auto *mixer = m_services.mixer;
    if (!mixer)
        co_return IntentAnswer::failed(IntentError::notReady());
    // Nothing to skip to: the media keys offer no "next" either.
    if (!mixer->canSkip())
        co_return IntentAnswer::failed(IntentError::nothingNext(mixer->nowPlayingTitle().has_value()));
    const QPointer self(this);
    co_await mixer->skipMusic();
    if (!self)
        co_return IntentAnswer::failed(IntentError::notReady());
    const auto track = mixer->nowPlayingTitle();
    co_return IntentAnswer::said(track ? tr("Morceau : %1").arg(*track) : tr("Pas de musique."));
}

IntentAnswer IntentBridge::sleepTimer(SleepTimerChoice duration)
{
    auto *mixer = m_services.mixer;
    if (!mixer)
        return IntentAnswer::failed(IntentError::notReady());
    // Set before timerTitle() is read below, since that title describes the timer now chosen.
    mixer->setTimer(duration);
    if (duration == SleepTimerChoice::off)
        return IntentAnswer::said(tr("Minuteur désactivé."));
    return IntentAnswer::said(tr("L'ambiance s'arrêtera dans %1.").arg(mixer->timerTitle()));
}

IntentAnswer IntentBridge::playSavedAmbiance(QUuid id)
{
    auto *mixer = m_services.mixer;
    if (!mixer)
        return IntentAnswer::failed(IntentError::notReady());
    // A list of our own: `found` points into it and stays valid while selectSaved() runs, whatever
    // the mixer does to its list.
    const auto saved = mixer->saved();
    const auto found = std::find_if(saved.cbegin(), saved.cend(), [&](const Ambiance &a) { return a.id == id; });
    if (found == saved.cend())
        return IntentAnswer::failed(IntentError::unknownAmbiance());
    mixer->selectSaved(id);
    return IntentAnswer::said(tr("Ambiance : %1").arg(found->name));
}

QList<AmbianceEntity> IntentBridge::suggestedAmbiances() const
{
    QList<AmbianceEntity> entities;
    if (!m_services.mixer)
        return entities;
    for (const auto &ambiance : m_services.mixer->saved())
        entities.append({ambiance.id, ambiance.name});
    return entities;
}

QList<AmbianceEntity> IntentBridge::ambiances(const QList<QUuid> &ids) const
{
    QList<AmbianceEntity> entities;
    for (const auto &entity : suggestedAmbiances()) {
        // Walking the saved list, not `ids`, gives the order. With A, B, C saved and C, A, C asked
        // for, the result is A, C; an identifier that is no longer saved is skipped without an
        // error.
        if (ids.contains(entity.id) && !entities.contains(entity))
            entities.append(entity);
    }
    return entities;
}

#pragma once

#include "App/AmbianceEntity.h"
#include "App/IntentAnswer.h"
#include "App/SleepTimerChoice.h"
#include "Model/Ambiance.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace Platform {
class Clock;
}

// What the intents may use of the services, and the intents themselves. The
// application fills it once every service is built and never empties it;
// until then every intent answers that Morivane is not ready and changes
// nothing. Each intent acts, then reads the state it reports (after the
// action, not before). Main thread only.
class IntentBridge : public QObject
{
    Q_OBJECT
public:
    // The scene a random pose chose, and the engine's error text when the
    // pose did not succeed.
    struct RandomPose
    {
        QString title;
        std::optional<QString> failure;
    };

    // The wallpaper engine, with the catalogue it picks from.
    class Engine
    {
    public:
        virtual ~Engine() = default;
        // Poses a random catalogue scene other than the posted one on every
        // display as the user's choice; resumes once the pose is carried
        // out. Nothing when no scene can be chosen.
        virtual QCoro::Task<std::optional<RandomPose>> applyRandom() = 0;
        virtual bool animateLoops() const = 0;
        virtual void setAnimateLoops(bool on) = 0;
        virtual bool bareDesktop() const = 0;
        // Changes nothing while no display shows a posted scene.
        virtual void toggleBareDesktop() = 0;
    };

    class Rotation
    {
    public:
        virtual ~Rotation() = default;
        virtual bool isRotating() const = 0;
        // Resumes with true once a scene was posed.
        virtual QCoro::Task<bool> rotate(QString reason, bool byUser) = 0;
        // Why the catalogue offers nothing to rotate (still loading, failed
        // to load, empty); none while it holds scenes.
        virtual std::optional<IntentError> catalogueProblem() const = 0;
        // The last sentence a rotation left: the posed scene and the reason,
        // the pool's emptiness, or the engine's error.
        virtual std::optional<QString> lastMessage() const = 0;
    };

    // The audio engine, with the saved ambiances.
    class Mixer
    {
    public:
        virtual ~Mixer() = default;
        virtual bool isPlaying() const = 0;
        // Starts nothing when nothing is playable. Resumes once the sound is
        // heard, or with the engine's error when something was playable and
        // the sound could not start (the device may refuse it a moment later).
        virtual QCoro::Task<std::optional<QString>> play() = 0;
        virtual void pauseByUser() = 0;
        // Whether there is another track to skip to (what the media keys offer).
        virtual bool canSkip() const = 0;
        // Moves on only when the engine can skip.
        virtual QCoro::Task<> skipMusic() = 0;
        virtual std::optional<QString> nowPlayingTitle() const = 0;
        virtual void setTimer(SleepTimerChoice choice) = 0;
        // The title of the timer now chosen ("25 min · Focus").
        virtual QString timerTitle() const = 0;
        // In their saved order.
        virtual QList<Ambiance> saved() const = 0;
        // Makes that saved ambiance the source, playing it when it can.
        virtual void selectSaved(QUuid id) = 0;
    };

    struct Services
    {
        Engine *engine = nullptr;
        Rotation *rotation = nullptr;
        Mixer *mixer = nullptr;
    };

    // The longest a pose holds its answer back. The caller's bus call gives
    // up after three minutes and would then blame Morivane: a pose that takes
    // longer (a long download) is answered with what is going on, and goes on.
    static constexpr std::chrono::seconds kAnswerWithin{150};

    // The answer's wait runs on `clock`.
    explicit IntentBridge(Platform::Clock &clock, QObject *parent = nullptr);

    void fill(Services services) { m_services = services; }
    const Services &services() const { return m_services; }

    QCoro::Task<IntentAnswer> nextWallpaper();
    QCoro::Task<IntentAnswer> randomWallpaper();
    IntentAnswer toggleLoop();
    IntentAnswer toggleBareDesktop();
    QCoro::Task<IntentAnswer> toggleSound();
    QCoro::Task<IntentAnswer> nextMusic();
    IntentAnswer sleepTimer(SleepTimerChoice duration);
    IntentAnswer playSavedAmbiance(QUuid id);

    // The saved ambiances, in their saved order; none before the bridge is filled.
    QList<AmbianceEntity> suggestedAmbiances() const;
    // Those of `ids` that are saved, once each, in the saved order.
    QList<AmbianceEntity> ambiances(const QList<QUuid> &ids) const;

private:
    Platform::Clock &m_clock;
    Services m_services;
};

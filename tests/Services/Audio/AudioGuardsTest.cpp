/*
 * Checks when AudioGuards pauses a playing mixer and when it lets it go on, with test versions of
 * the sleep, microphone and power monitors and a clock moved by hand. Each test starts playback,
 * changes one monitor and compares the mixer's state and pause reason with what is expected. Some
 * changes act at once through a listener, others only at the check made every 60 seconds, hence
 * the many runs of about a minute. The rule behind all of it: a guard ends only a pause it made
 * itself.
 */
#include "MixerFixtures.h"

#include "Platform/Facility.h"
#include "Platform/Testing/TestMicrophoneMonitor.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Services/Audio/AudioGuards.h"

#include <gtest/gtest.h>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

// Mains and charging always go together here, and the first field is their opposite, so a reading
// is either "on battery" or "plugged in and charging" and nothing between.
Platform::PowerReading battery(int percent, bool charging)
{
    Platform::PowerSourceInfo info;
    info.onMains = charging;
    info.isCharging = charging;
    info.currentCapacity = percent;
    return {!charging, {info}};
}

class Guards : public ::testing::Test
{
protected:
    // Leaves the mixer ready but silent, with one looped sound in the scene so that play has
    // something to start, and a charge of 80 % that no guard minds. The guards are not created
    // here, because the last test needs them without watching.
    void SetUp() override
    {
        h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.5*cos(2*PI*440*t)"), 1.0);
        h.load({sound(QStringLiteral("feu"))}, {});
        m = h.mixer.get();
        m->setSceneAmbiance(Ambiance::make(QStringLiteral("Feu de camp"), std::nullopt,
                                           {SoundLevel{QStringLiteral("feu"), 0.6}}, start()));
        power.setReading(battery(80, false));
    }
    void watch()
    {
        guards = std::make_unique<AudioGuards>(*m, AudioGuards::Facilities{sleep, microphones, power}, h.defaults, h.clock,
                                               true);
    }
    // Plays and lets the guards see that playback started.
    void play()
    {
        m->play();
        ASSERT_TRUE(m->isPlaying());
        // The guards learn of the start through the event loop. Until it has run, they have not
        // noted whether a microphone was already busy at that moment.
        QCoreApplication::processEvents();
    }
    // nullopt stands for playing. State and reason are checked together, so a mixer that is paused
    // without a reason, or playing with one left over, fails too.
    void expectPausedBy(std::optional<PauseReason> reason, const char *when)
    {
        EXPECT_EQ(m->isPlaying(), !reason.has_value()) << when;
        EXPECT_EQ(m->pausedBy(), reason) << when;
    }

    Harness h;
    // Borrowed from the harness, which owns the mixer; valid once SetUp has loaded it.
    AudioMixer *m = nullptr;
    Platform::Testing::TestSleepMonitor sleep;
    Platform::Testing::TestMicrophoneMonitor microphones;
    Platform::Testing::TestPowerSource power;
    const Platform::ScopedFacility<Platform::PowerSource> powerFacility{&power};
    const Platform::ScopedFacility<Platform::Clock> clockFacility{&h.clock};
    // Declared last and so destroyed first: the guards hold references to the mixer, the monitors,
    // the settings and the clock above.
    std::unique_ptr<AudioGuards> guards;
};

} // namespace

TEST_F(Guards, ACallAlreadyRunningAtStartIsLeftAloneALaterOnePausesUntilItEnds)
{
    watch();
    EXPECT_EQ(microphones.listeners(), 1) << "the sound server tells of every microphone through one listener";

    microphones.setInUse(true);
    play();
    expectPausedBy(std::nullopt, "a microphone busy when playback starts");
    // 61 seconds in steps of one second, enough to cross the 60-second check, which must not catch
    // up on a call that was left alone.
    h.run(61s, 1s);
    expectPausedBy(std::nullopt, "the poll during that call");
    microphones.setInUse(false);
    expectPausedBy(std::nullopt, "the end of that call");

    microphones.setInUse(true);
    expectPausedBy(PauseReason::call, "a new call");
    h.run(61s, 1s);
    expectPausedBy(PauseReason::call, "the poll during the call");
    microphones.setInUse(false);
    expectPausedBy(std::nullopt, "the call ended");

    // The user pauses during a call: its end does not start the sound.
    microphones.setInUse(true);
    // The user starts the sound again in the middle of the call and then pauses it. The second
    // pause is the user's, so the end of the call finds no pause of its own to lift.
    m->play();
    QCoreApplication::processEvents();
    m->pause(PauseReason::user);
    QCoreApplication::processEvents();
    microphones.setInUse(false);
    h.run(61s, 1s);
    expectPausedBy(PauseReason::user, "a user pause outlives the call");
}

TEST_F(Guards, WithoutTheMicrophoneSettingACallNeverPausesNorEndsAnEarlierPause)
{
    watch();
    play();
    microphones.setInUse(true);
    expectPausedBy(PauseReason::call, "a call");

    h.defaults.set(QStringLiteral("audio.pauseWhenMicInUse"), false);
    // With the setting off, the end of a call is ignored like its start. The pause made while it
    // was on therefore stays, until play is called.
    microphones.setInUse(false);
    h.run(61s, 1s);
    expectPausedBy(PauseReason::call, "the earlier pause lasts until playback is started again");

    play();
    microphones.setInUse(true);
    h.run(61s, 1s);
    expectPausedBy(std::nullopt, "the setting off");

    // a value that is not a Boolean counts as on
    microphones.setInUse(false);
    h.defaults.set(QStringLiteral("audio.pauseWhenMicInUse"), QStringLiteral("non"));
    microphones.setInUse(true);
    expectPausedBy(PauseReason::call, "the setting unreadable");
}

TEST_F(Guards, SleepPausesWhatPlaysAndWakeResumesOnlyThat)
{
    watch();
    play();
    sleep.sleep();
    expectPausedBy(PauseReason::sleep, "asleep");
    sleep.wake();
    expectPausedBy(std::nullopt, "awake");

    m->pause(PauseReason::user);
    // Playback is already paused, so sleep keeps its hands off and the reason stays user. Had it
    // been overwritten with sleep, waking would start the sound.
    sleep.sleep();
    expectPausedBy(PauseReason::user, "asleep after the user paused");
    sleep.wake();
    expectPausedBy(PauseReason::user, "awake after the user paused");
}

TEST_F(Guards, ALowBatteryOrPowerSavingPausesWhileTheSettingAsks)
{
    watch();
    play();

    power.setReading(battery(20, false));
    // A new charge is noticed only at the check: still playing after 59 seconds, paused once the
    // 60th has passed. Power saving, further down, is reported at once.
    h.run(59s, 1s);
    expectPausedBy(std::nullopt, "before the next check");
    h.run(2s, 1s);
    expectPausedBy(PauseReason::battery, "20 % on battery, within 60 s");

    // The same 20 %, but charging: the charge counts as low only on battery.
    power.setReading(battery(20, true));
    h.run(60s, 1s);
    expectPausedBy(std::nullopt, "charging");

    power.setLowPowerMode(true);
    expectPausedBy(PauseReason::battery, "power saving, at once");
    power.setLowPowerMode(false);
    expectPausedBy(std::nullopt, "power saving off, at once");

    // The limit itself is low, so 20 pauses and 21 does not.
    power.setReading(battery(21, false));
    h.run(60s, 1s);
    expectPausedBy(std::nullopt, "21 % is not low");

    // The setting switched off ends a battery pause at the next check, and
    // another guard's pause is not the battery's to end.
    power.setLowPowerMode(true);
    expectPausedBy(PauseReason::battery, "power saving again");
    h.defaults.set(QStringLiteral("pauseOnBattery"), false);
    h.run(60s, 1s);
    expectPausedBy(std::nullopt, "\"pauseOnBattery\" off");

    h.defaults.set(QStringLiteral("pauseOnBattery"), true);
    // Power saving is still on, but the call comes before the next battery check and so becomes
    // the recorded reason. When power saving ends, the battery guard finds a pause that is not its
    // own.
    microphones.setInUse(true);
    expectPausedBy(PauseReason::call, "a call in power saving");
    power.setLowPowerMode(false);
    h.run(60s, 1s);
    expectPausedBy(PauseReason::call, "power back: the call's pause stays");
}

TEST_F(Guards, WithoutWatchingNothingHappensOnItsOwn)
{
    // The last argument turns watching off: no listener is registered and no check runs on the
    // clock, though all three monitors change below.
    AudioGuards still(*m, AudioGuards::Facilities{sleep, microphones, power}, h.defaults, h.clock, false);
    play();
    microphones.setInUse(true);
    sleep.sleep();
    power.setLowPowerMode(true);
    h.run(61s, 1s);
    expectPausedBy(std::nullopt, "nothing watched");
    EXPECT_EQ(microphones.listeners(), 0);

    // Power saving was switched on above and went unnoticed; this check reads it and pauses.
    still.check();
    expectPausedBy(PauseReason::battery, "an explicit check still works");
}

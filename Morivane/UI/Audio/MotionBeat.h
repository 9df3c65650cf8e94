#pragma once

#include "Platform/Clock.h"
#include "UI/Design/InterfaceClock.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>

// The beat the playing indicators move on (the level bars' poses, the
// music's position): one repeating timer of the interface clock while at
// least one follows it, so that what they change lands in the same
// pictures of the window instead of one picture each.
class MotionBeat : public QObject
{
public:
    static constexpr std::chrono::milliseconds step{260};

    static MotionBeat &of(InterfaceClock &clock)
    {
        static const QString name = QStringLiteral("motionBeat");
        if (auto *found = clock.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            return *static_cast<MotionBeat *>(found);
        auto *beat = new MotionBeat(clock);
        beat->setObjectName(name);
        return *beat;
    }

    Platform::ClockTimer *timer() const { return m_timer; }
    void join()
    {
        if (m_followers++ == 0)
            m_timer->start(step);
    }
    void leave()
    {
        if (m_followers > 0 && --m_followers == 0)
            m_timer->stop();
    }

private:
    explicit MotionBeat(InterfaceClock &clock)
        : QObject(&clock)
        , m_timer(clock.clock().createTimer(Platform::ClockTimer::Kind::Repeating, this))
    {
    }

    Platform::ClockTimer *m_timer;
    int m_followers = 0;
};

// A repeating timer on the beat: its interval rounded to whole beats.
class MotionBeatTimer final : public Platform::ClockTimer
{
public:
    MotionBeatTimer(InterfaceClock &clock, QObject *parent)
        : ClockTimer(parent)
        , m_clock(&clock)
    {
    }
    ~MotionBeatTimer() override { stop(); }

    void start(std::chrono::milliseconds interval) override
    {
        stop();
        if (!m_clock)
            return;
        const int every = std::max(1, int(std::lround(double(interval.count()) / double(MotionBeat::step.count()))));
        auto &beat = MotionBeat::of(*m_clock);
        m_link = connect(beat.timer(), &ClockTimer::timeout, this, [this, every, count = 0]() mutable {
            if (++count % every == 0)
                Q_EMIT timeout();
        });
        beat.join();
    }
    void stop() override
    {
        if (!m_link)
            return;
        disconnect(m_link);
        m_link = {};
        if (m_clock)
            MotionBeat::of(*m_clock).leave();
    }
    bool isActive() const override { return bool(m_link); }

private:
    QPointer<InterfaceClock> m_clock;
    QMetaObject::Connection m_link;
};

/*
 * Holds one flag and emits `reduceMotionChanged` on a real change alone, after storing it, so
 * directly connected slots read the new value; setting the same value again is silent.
 */
#pragma once

#include "MotionPreference.h"

namespace Platform::Testing {

// A desktop whose animation setting the test switches.
class TestMotionPreference : public MotionPreference
{
    Q_OBJECT
public:
    explicit TestMotionPreference(bool reduce = false, QObject *parent = nullptr)
        : MotionPreference(parent)
        , m_reduce(reduce)
    {
    }

    bool reduceMotion() const override { return m_reduce; }
    void setReduceMotion(bool reduce)
    {
        if (m_reduce == reduce)
            return;
        m_reduce = reduce;
        Q_EMIT reduceMotionChanged();
    }

private:
    bool m_reduce;
};

} // namespace Platform::Testing

/*
 * Keeps a set of covered windows, compared by pointer alone; `setCovered` emits `changed` on every
 * call, even when the set stays the same.
 */
#pragma once

#include "WindowCoverage.h"

#include <QSet>

namespace Platform::Testing {

// Covers the windows the test names.
class TestWindowCoverage : public WindowCoverage
{
    Q_OBJECT
public:
    bool covered(const QWindow *window) const override { return m_covered.contains(window); }

    void setCovered(const QWindow *window, bool covered)
    {
        if (covered)
            m_covered.insert(window);
        else
            m_covered.remove(window);
        Q_EMIT changed();
    }

private:
    QSet<const QWindow *> m_covered;
};

} // namespace Platform::Testing

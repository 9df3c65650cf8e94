#pragma once

#include "HotKeys.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace Platform::Testing {

// Hot keys held in memory: the test chooses which combinations another
// program holds and presses the held ones.
class TestHotKeys : public HotKeys
{
    Q_OBJECT
public:
    using HotKeys::HotKeys;

    bool grab(quint32 id, QKeyCombination combination) override
    {
        ++m_grabCalls;
        if (m_takenElsewhere.contains(combination.toCombined()) || m_held.contains(id))
            return false;
        m_held.insert(id, combination);
        return true;
    }
    void release(quint32 id) override
    {
        ++m_releaseCalls;
        m_held.remove(id);
    }

    void holdElsewhere(QKeyCombination combination) { m_takenElsewhere.insert(combination.toCombined()); }
    void freeElsewhere() { m_takenElsewhere.clear(); }
    QHash<quint32, QKeyCombination> held() const { return m_held; }
    int grabCalls() const { return m_grabCalls; }
    int releaseCalls() const { return m_releaseCalls; }

    // A press of the combination held under `id`; false when nothing holds it.
    bool press(quint32 id)
    {
        if (!m_held.contains(id))
            return false;
        Q_EMIT pressed(id);
        return true;
    }
    // A press the desktop delivers whatever it is (an identifier we never took).
    void deliver(quint32 id) { Q_EMIT pressed(id); }

private:
    QHash<quint32, QKeyCombination> m_held;
    QSet<int> m_takenElsewhere;
    int m_grabCalls = 0;
    int m_releaseCalls = 0;
};

} // namespace Platform::Testing

#pragma once

#include "TaskbarPresence.h"

#include <QHash>
#include <QPointer>
#include <QWindow>

namespace Platform::Testing {

// Records what each window was last told.
class TestTaskbarPresence : public TaskbarPresence
{
public:
    void setHidden(QWindow &window, bool hidden) override
    {
        ++calls;
        last[&window] = hidden;
    }
    // The last word given for `window`, none when never told.
    std::optional<bool> hidden(QWindow *window) const
    {
        const auto found = last.constFind(window);
        return found == last.cend() ? std::nullopt : std::optional<bool>(*found);
    }

    int calls = 0;
    QHash<QWindow *, bool> last;
};

} // namespace Platform::Testing

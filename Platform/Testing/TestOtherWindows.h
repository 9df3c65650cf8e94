#pragma once

#include "Platform/OtherWindows.h"

#include <QStringList>

namespace Platform::Testing {

// The other programs' windows as a list: `shown` are hidden by `hide`, the
// windows given back to `show` return. Every call is recorded.
class TestOtherWindows : public OtherWindows
{
public:
    QList<Window> hide() override
    {
        calls.append(QStringLiteral("hide"));
        const QList<Window> hidden = shown;
        shown.clear();
        minimised += hidden;
        return hidden;
    }
    void show(const QList<Window> &windows) override
    {
        calls.append(QStringLiteral("show"));
        for (const Window window : windows) {
            if (minimised.removeOne(window))
                shown.append(window);
        }
    }

    QList<Window> shown;     // windows in sight
    QList<Window> minimised; // windows out of sight
    QStringList calls;
};

} // namespace Platform::Testing

#pragma once

#include "Shared/WidgetSnapshot.h"

#include "ProgramRun.h"

// A first run of the program that poses the next scene of the rotation's
// pool through its intent, waits until the widget's snapshot names it, and
// ends.
inline void poseInAFirstRun(const QStringList &arguments = {})
{
    using namespace std::chrono_literals;
    Running first(program(QStringLiteral("Morivane/morivane")), arguments);
    ASSERT_TRUE(poseNextScene()) << "no scene was posed";
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto snapshot = WidgetSnapshot::load();
            return snapshot && snapshot->pieceTitle;
        },
        90s))
        << "no scene was posed";
    spin(2s);
}

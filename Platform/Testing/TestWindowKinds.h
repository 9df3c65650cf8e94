#pragma once

#include "WindowKinds.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace Platform::Testing {

// Lists the windows passed to `markFloating` in call order, repeats included; a destroyed window
// leaves a null entry.
class TestWindowKinds : public WindowKinds
{
public:
    void markFloating(QWindow &window) override { floating.append(&window); }

    QList<QPointer<QWindow>> floating;
};

} // namespace Platform::Testing

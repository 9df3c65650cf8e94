/*
 * Reports whichever compositing state the test stores in the public field, active by default.
 */
#pragma once

#include "Compositing.h"

namespace Platform::Testing {

class TestCompositing : public Compositing
{
public:
    explicit TestCompositing(bool active = true)
        : active(active)
    {
    }
    bool isActive() const override { return active; }

    bool active;
};

} // namespace Platform::Testing

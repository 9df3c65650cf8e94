#pragma once

#include "WindowButtonLayout.h"

namespace Platform::Testing {

// The layout the test sets; `change` tells the listeners.
class TestWindowButtonLayout : public WindowButtonLayout
{
    Q_OBJECT
public:
    using WindowButtonLayout::WindowButtonLayout;

    QCoro::Task<std::optional<Layout>> read() override { co_return layout; }
    void change(std::optional<Layout> next)
    {
        layout = std::move(next);
        Q_EMIT changed();
    }

    std::optional<Layout> layout;
};

} // namespace Platform::Testing

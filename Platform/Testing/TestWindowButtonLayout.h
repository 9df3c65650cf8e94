#pragma once

#include "WindowButtonLayout.h"

namespace Platform::Testing {

// The layout the test sets; `change` tells the listeners.
class TestWindowButtonLayout : public WindowButtonLayout
{
    Q_OBJECT
public:
    using WindowButtonLayout::WindowButtonLayout;

    // a copy: QCoro 0.8 moves from a non-const lvalue given to co_return
    QCoro::Task<std::optional<Layout>> read() override { co_return std::optional<Layout>(layout); }
    void change(std::optional<Layout> next)
    {
        layout = std::move(next);
        Q_EMIT changed();
    }

    std::optional<Layout> layout;
};

} // namespace Platform::Testing

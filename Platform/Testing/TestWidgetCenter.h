#pragma once

#include "WidgetCenter.h"

namespace Platform::Testing {

// Counts the reload requests.
class TestWidgetCenter : public WidgetCenter
{
public:
    void reloadAllTimelines() override { ++m_reloads; }

    int reloads() const { return m_reloads; }

private:
    int m_reloads = 0;
};

} // namespace Platform::Testing

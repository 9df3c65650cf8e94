#pragma once

#include "WidgetCenter.h"

namespace Platform::Testing {

// Counts the reload requests; a widget is present when the test says so.
class TestWidgetCenter : public WidgetCenter
{
    Q_OBJECT
public:
    using WidgetCenter::WidgetCenter;

    void reloadAllTimelines() override { ++m_reloads; }
    bool isWidgetPresent() const override { return m_present; }

    int reloads() const { return m_reloads; }
    void setWidgetPresent(bool present)
    {
        if (m_present == present)
            return;
        m_present = present;
        Q_EMIT widgetPresenceChanged(present);
    }

private:
    int m_reloads = 0;
    bool m_present = false;
};

} // namespace Platform::Testing

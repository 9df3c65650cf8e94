/*
 * Keeps one flag that isDark() reads and setDark() changes and announces.
 */
#pragma once

#include "DesktopColorScheme.h"

namespace Platform::Testing {

// A desktop whose colour scheme the test switches.
class TestDesktopColorScheme : public DesktopColorScheme
{
    Q_OBJECT
public:
    explicit TestDesktopColorScheme(bool dark = false, QObject *parent = nullptr)
        : DesktopColorScheme(parent)
        , m_dark(dark)
    {
    }

    bool isDark() const override { return m_dark; }
    void setDark(bool dark)
    {
        // Repeating a value emits nothing: from light, two setDark(true) calls give one signal.
        if (m_dark == dark)
            return;
        // Stored before the signal, so a slot calling isDark() gets the new value.
        m_dark = dark;
        Q_EMIT isDarkChanged();
    }

private:
    bool m_dark;
};

} // namespace Platform::Testing

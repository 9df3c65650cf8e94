/*
 * Merges the stored setting and the desktop's scheme into one light or dark answer. A change in
 * either runs refresh(), which compares with the last known values and signals just what differs.
 * Reduced motion skips that step: its value and its signal are passed straight on.
 */
#include "Services/System/Appearance.h"

#include "Foundation/Defaults.h"
#include "Platform/DesktopColorScheme.h"
#include "Platform/MotionPreference.h"

std::optional<Appearance::ColorScheme> Appearance::colorScheme(QStringView appearance)
{
    if (appearance == QLatin1String("light"))
        return ColorScheme::light;
    if (appearance == QLatin1String("dark"))
        return ColorScheme::dark;
    return std::nullopt;
}

Appearance::Appearance(Defaults &defaults, Platform::DesktopColorScheme &desktop, Platform::MotionPreference &motion,
                       QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_desktop(desktop)
    , m_motion(motion)
{
    // Has to come before isLight(), which decides from m_setting.
    m_setting = m_defaults.string(settingKey).value_or(QStringLiteral("system"));
    m_light = isLight();
    m_defaults.watch(settingKey, this, [this] { refresh(); });
    connect(&m_desktop, &Platform::DesktopColorScheme::isDarkChanged, this, &Appearance::refresh);
    connect(&m_motion, &Platform::MotionPreference::reduceMotionChanged, this, &Appearance::reduceMotionChanged);
}

QString Appearance::setting() const
{
    return m_setting;
}

void Appearance::setSetting(const QString &appearance)
{
    // m_setting is not touched here; it follows when the watch on the key runs refresh().
    m_defaults.set(settingKey, appearance);
}

Appearance::ColorScheme Appearance::scheme() const
{
    if (const auto forced = colorScheme(m_setting))
        return *forced;
    return m_desktop.isDark() ? ColorScheme::dark : ColorScheme::light;
}

bool Appearance::reduceMotion() const
{
    return m_motion.reduceMotion();
}

void Appearance::refresh()
{
    const auto setting = m_defaults.string(settingKey).value_or(QStringLiteral("system"));
    if (setting != m_setting) {
        m_setting = setting;
        Q_EMIT settingChanged();
    }
    // Computed after m_setting is updated. On a dark desktop, going from "system" to "dark" emits
    // settingChanged() alone, as light stays false.
    const bool light = isLight();
    if (light != m_light) {
        m_light = light;
        Q_EMIT lightChanged();
    }
}

#pragma once

#include <QObject>
#include <QString>

#include <optional>

class Defaults;

namespace Platform {
class DesktopColorScheme;
class MotionPreference;
} // namespace Platform

// The interface's light or dark look, from the "appearance" setting and the
// desktop, and whether animations are wanted. Lives on the main thread.
class Appearance : public QObject
{
    Q_OBJECT
    // The setting's text; "system" when absent or not a text.
    Q_PROPERTY(QString setting READ setting WRITE setSetting NOTIFY settingChanged)
    // The interface is drawn light.
    Q_PROPERTY(bool light READ isLight NOTIFY lightChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    enum class ColorScheme { light, dark };

    static inline const QString settingKey = QStringLiteral("appearance");

    // "light" and "dark", exactly so written, force a scheme; any other text
    // follows the desktop.
    static std::optional<ColorScheme> colorScheme(QStringView appearance);

    Appearance(Defaults &defaults, Platform::DesktopColorScheme &desktop, Platform::MotionPreference &motion,
               QObject *parent = nullptr);

    QString setting() const;
    void setSetting(const QString &appearance);
    // The scheme the setting forces, if any.
    std::optional<ColorScheme> preferredScheme() const { return colorScheme(setting()); }
    ColorScheme scheme() const;
    bool isLight() const { return scheme() == ColorScheme::light; }
    bool reduceMotion() const;

Q_SIGNALS:
    void settingChanged();
    void lightChanged();
    void reduceMotionChanged();

private:
    void refresh();

    Defaults &m_defaults;
    Platform::DesktopColorScheme &m_desktop;
    Platform::MotionPreference &m_motion;
    QString m_setting;
    bool m_light = false;
};

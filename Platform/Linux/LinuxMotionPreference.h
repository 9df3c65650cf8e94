#pragma once

#include "Platform/MotionPreference.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {

class SettingsPortal;

// Fewer animations when GNOME's "enable-animations" is off or KDE's
// animation speed is instant (an "AnimationDurationFactor" of 0), as the
// settings portal publishes them. KDE's own settings file answers where the
// portal does not.
class LinuxMotionPreference : public MotionPreference
{
    Q_OBJECT
public:
    static QString defaultKdeGlobalsPath();

    LinuxMotionPreference(SettingsPortal &portal, QString kdeGlobalsPath, QObject *parent = nullptr);

    bool reduceMotion() const override { return m_reduce; }

    // KDE's factor from its settings file, when the file gives one.
    static std::optional<double> readKdeAnimationFactor(const QString &path);

private:
    QCoro::Task<> readInitial();
    void setValue(const QString &ns, const QString &key, const QVariant &value);
    void update();

    SettingsPortal &m_portal;
    std::optional<bool> m_gnomeAnimations;
    std::optional<double> m_kdeFactor;
    bool m_gnomeChanged = false;
    bool m_kdeChanged = false;
    bool m_reduce = false;
};

} // namespace Platform

#pragma once

#include "Platform/DesktopColorScheme.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {

class SettingsPortal;

// The desktop's colour scheme as the settings portal publishes it
// ("org.freedesktop.appearance" "color-scheme": 1 dark, 2 light). While the
// portal has not answered, or has no preference, the application palette
// decides: a dark window colour means a dark desktop.
class PortalColorScheme : public DesktopColorScheme
{
    Q_OBJECT
public:
    explicit PortalColorScheme(SettingsPortal &portal, QObject *parent = nullptr);

    bool isDark() const override;

    // The portal's word, when it gave one.
    std::optional<bool> portalPrefersDark() const { return m_portalDark; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> readInitial();
    void setPortalValue(const QVariant &value);
    void update();

    SettingsPortal &m_portal;
    std::optional<bool> m_portalDark;
    bool m_dark = false;
    bool m_changedMeanwhile = false;
};

} // namespace Platform

/*
 * Keeps the tray's picture in step with the lantern clock and turns a click into the stored
 * callback or an opened gallery. Signals are connected before the first show, so later changes
 * reach the tray.
 */
#include "UI/Shell/TrayIcon.h"

#include "Platform/Tray.h"
#include "Services/Sky/LanternClock.h"
#include "UI/Shell/WindowCoordinator.h"

TrayIcon::TrayIcon(Platform::Tray &tray, LanternClock &lantern, WindowCoordinator &coordinator, QObject *parent)
    : QObject(parent)
    , m_tray(tray)
    , m_lantern(lantern)
    , m_coordinator(coordinator)
{
    connect(&lantern, &LanternClock::isLitChanged, this, [this] { m_tray.setIcon(iconName()); });
    connect(&tray, &Platform::Tray::activated, this, &TrayIcon::activate);
    // a tray that appears later (a host started after us) gets the icon too
    connect(&tray, &Platform::Tray::availabilityChanged, this, [this] { m_tray.show(iconName(), tr("Morivane")); });
    m_tray.show(iconName(), tr("Morivane"));
}

QString TrayIcon::iconName() const
{
    return m_lantern.imageName();
}

void TrayIcon::refresh()
{
    m_tray.setIcon(iconName());
}

void TrayIcon::activate()
{
    // Passing nullopt leaves the gallery on its current page; true cuts a showing splash short.
    if (m_activation)
        m_activation();
    else
        m_coordinator.openGalleryWindow(std::nullopt, true);
}

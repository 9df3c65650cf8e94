#pragma once

#include <QObject>

#include <functional>

class LanternClock;
class WindowCoordinator;

namespace Platform {
class Tray;
}

// Morivane's icon in the desktop's tray: lit ("MenuBarIconOn") while the
// lantern clock is, unlit ("MenuBarIcon") otherwise. A click opens the
// gallery window until a panel takes the click over (`setActivation`).
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    TrayIcon(Platform::Tray &tray, LanternClock &lantern, WindowCoordinator &coordinator, QObject *parent = nullptr);

    // [panel]: what a click does instead of opening the gallery.
    void setActivation(std::function<void()> activation) { m_activation = std::move(activation); }
    QString iconName() const;
    // Draws the icon again (the desktop's colour scheme changed its picture).
    void refresh();

private:
    void activate();

    Platform::Tray &m_tray;
    LanternClock &m_lantern;
    WindowCoordinator &m_coordinator;
    std::function<void()> m_activation;
};

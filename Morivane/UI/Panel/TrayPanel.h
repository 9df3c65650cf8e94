#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class PanelModel;
class QQmlEngine;
class QQuickWindow;
class QWindow;
class TrayIcon;

namespace Platform {
class Tray;
}

// The tray panel's window and what opens it: a click on the tray icon
// opens or closes it at the icon (at the pointer when the host does not
// say where the icon is); the icon's own menu holds the footer's three rows
// for hosts that only show menus. The window is built once, on first use,
// then shown and hidden.
class TrayPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)

public:
    static constexpr int kGap = 6;     // between the icon and the panel
    static constexpr int kMargin = 8;  // kept from the screen's edges

    struct Hooks
    {
        // marks the window for the desktop (type, above, out of the task bar) once created
        std::function<void(QWindow *)> dress;
        // the pointer's place now
        std::function<QPoint()> pointer;
    };

    TrayPanel(QQmlEngine &engine, PanelModel &model, Platform::Tray &tray, TrayIcon &icon, Hooks hooks,
              QObject *parent = nullptr);
    ~TrayPanel() override;

    bool isOpen() const;
    // Opens at `anchor` (the icon's place), else at the pointer.
    void open(std::optional<QRect> anchor = std::nullopt);
    Q_SLOT void close();
    void toggle(std::optional<QRect> anchor = std::nullopt);
    // The window, once built.
    QQuickWindow *window() const { return m_window; }

    // Where a panel of `size` goes for an icon at `anchor` on a screen whose
    // usable area is `available`: centred under the icon, or above it when
    // there is no room below, always whole on the screen.
    static QRect placement(const QRect &anchor, QSize size, const QRect &available);

Q_SIGNALS:
    void openChanged();

private:
    bool build();

    QQmlEngine &m_engine;
    PanelModel &m_model;
    Platform::Tray &m_tray;
    Hooks m_hooks;
    QPointer<QQuickWindow> m_window;
};

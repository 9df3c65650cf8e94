#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace Platform {
class Compositing;
class WindowKinds;
} // namespace Platform

// Makes the small windows that float above everything else (the try-on bar,
// the mini player): frameless and transparent, a utility window above the
// others on every workspace, out of the task bar and the pager, shown without
// taking the focus. A plain top-level window, not a tool window: Qt makes a
// tool window transient for the application, and window managers then
// minimise it with the gallery, just when it has to stay.
class FloatingPanel
{
public:
    FloatingPanel(QQmlEngine &engine, Platform::WindowKinds &kinds, const Platform::Compositing &compositing);

    // A hidden window of exactly `size` holding a new `type` of the
    // Morivane.UI module, made with `properties` and filling the window. Its
    // corners are rounded by `cornerRadius`: drawn by the item where a
    // compositor shows transparency, cut by a mask where none runs. Null,
    // with the reason logged, when the item cannot be made.
    std::unique_ptr<QQuickWindow> create(const QString &type, QSize size, const QVariantMap &properties = {},
                                         qreal cornerRadius = 0) const;

    // The item `create` put into `window`.
    static QQuickItem *content(const QQuickWindow &window);

    // Shows `window` without taking the focus from the active window.
    static void show(QQuickWindow &window);

    // Moves and resizes a window `create` made, its rounded shape with it.
    static void setFrame(QQuickWindow &window, const QRect &frame);

    // Lets `window` take the keyboard from now on and asks for it, as after
    // a click the user meant for the window itself.
    static void takeFocus(QQuickWindow &window);

private:
    QQmlEngine &m_engine;
    Platform::WindowKinds &m_kinds;
    const Platform::Compositing &m_compositing;
};

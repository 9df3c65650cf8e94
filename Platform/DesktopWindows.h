#pragma once

#include "DesktopWindow.h"

#include <memory>

namespace Platform {

// Makes desktop-level windows, when the session allows them.
class DesktopWindows : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopWindows() override = default;

    // False where the desktop keeps ordinary programs from the desktop
    // level (a Wayland compositor that offers no such layer to them).
    virtual bool isAvailable() const = 0;

    // A window on the display at `geometry`, shown at once.
    virtual std::unique_ptr<DesktopWindow> create(const QRect &geometry, DesktopWindow::Kind kind, bool overIcons) = 0;

Q_SIGNALS:
    // The user went to another workspace.
    void workspaceChanged();
};

} // namespace Platform

#pragma once

#include "Services/Wallpaper/DesktopPreview.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

class FloatingPanel;
class QQuickWindow;

// The try-on's own windows: the gallery goes to the task bar and comes back
// in front, and the try-on bar floats at the bottom of the primary screen.
class TryOnWindows : public DesktopPreviewWindows
{
public:
    static constexpr QSize kBarSize{600, 72};
    static constexpr qreal kBarRadius = 19;
    static constexpr int kBarMargin = 32;

    TryOnWindows(const FloatingPanel &panels, DesktopPreview &preview);
    ~TryOnWindows() override;

    void minimizeGallery() override;
    void raiseGallery() override;
    void showBar() override;
    void hideBar() override;

    // Centred on the available area, 32 above its bottom; the origin
    // without a screen.
    static QPoint barPosition(const std::optional<QRect> &available);
    QQuickWindow *bar() const { return m_bar.get(); }

private:
    const FloatingPanel &m_panels;
    DesktopPreview &m_preview;
    std::unique_ptr<QQuickWindow> m_bar;
};

#pragma once

#include "UI/Splash/SplashDesktop.h"

#include <QHash>
#include <QPointer>
#include <QWindow>

#include <memory>

class QQmlEngine;

namespace Platform {
class Compositing;
}

// The splash on the running desktop: its panel is a Qt Quick window made
// from the interface module, the gallery's windows are the application's
// windows named "gallery…".
class QuickSplashDesktop : public SplashDesktop
{
    Q_OBJECT
public:
    QuickSplashDesktop(QQmlEngine &engine, const Platform::Compositing &compositing, QObject *parent = nullptr);
    ~QuickSplashDesktop() override;

    std::unique_ptr<SplashPanel> createPanel() override;
    std::optional<QRect> mainScreenArea() const override;
    bool compositing() const override;
    QList<SplashGalleryWindow *> galleryWindows() override;

    static bool isGallery(const QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class GalleryWindow;

    QQmlEngine &m_engine;
    const Platform::Compositing &m_compositing;
    QHash<QWindow *, std::shared_ptr<GalleryWindow>> m_windows;
    bool m_changePending = false;
};

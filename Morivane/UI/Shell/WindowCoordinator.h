#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PageNavigation;
class QWindow;

// The one way to bring the gallery window up, optionally on a page: raises
// the window that is shown or minimised, else has the scene host create
// one. Callers: the delegate after start and on reopen, the menus, the tray,
// the pages. Main thread.
class WindowCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by AppServices")

public:
    // Creates a gallery window; the scene host registers it.
    using Opener = std::function<void()>;
    // The launch splash, as the coordinator needs it ([chrome] fills it in):
    // whether it still shows, and cutting it short.
    struct Splash
    {
        std::function<bool()> isShowing;
        std::function<void()> skip;
    };

    explicit WindowCoordinator(PageNavigation &navigation, QObject *parent = nullptr);

    // The last registration wins.
    void registerOpener(Opener opener);
    void setSplash(Splash splash);

    // Announces `page` when given, cuts a showing splash short when asked,
    // then raises the gallery window or creates it.
    void openGalleryWindow(const std::optional<QString> &page, bool skipSplash);
    // From QML: an empty page keeps the page shown; the splash is cut short.
    Q_INVOKABLE void openGallery(const QString &page = QString());

    // A window belongs to the gallery when its object name begins with "gallery".
    static bool isGallery(const QWindow *window);
    // The first gallery window that is shown or minimised (`raisable`), or
    // the first at all.
    static QWindow *galleryWindow(bool raisable);
    static bool isMinimized(const QWindow *window);

private:
    static void bringForward(QWindow *window);

    PageNavigation &m_navigation;
    Opener m_opener;
    Splash m_splash;
};

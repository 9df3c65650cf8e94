/*
 * Runs the gallery window from creation to teardown on one long-lived QML engine. openGallery
 * builds the window from a cached component; a close event goes through eventFilter to
 * galleryClosing, which drops the pointer at once and frees the pictures, component and caches
 * when the window is destroyed. The set of open sheet names, reported by QML, decides whether a
 * quit goes through or first waits for the onboarding sheet to close. A link that comes while no
 * window exists waits in a single slot.
 */
#include "UI/Shell/SceneHost.h"

#include "UI/Shell/QmlOverrides.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Platform/TaskbarPresence.h"
#include "Services/Catalog/Thumbnails.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <memory>
#include <utility>

namespace {
const QUrl kGalleryWindow(QStringLiteral("qrc:/qt/qml/Morivane/UI/Shell/GalleryWindow.qml"));

// Off unless asked for (QT_LOGGING_RULES="com.corvalisstudio.Morivane.images.info=true"):
// the pictures the gallery drew in each second, for the benchmarks and the
// tests that hold a page at rest to drawing none.
Q_LOGGING_CATEGORY(lcImages, "com.corvalisstudio.Morivane.images", QtWarningMsg)

void logPicturesDrawn(QQuickWindow *window)
{
    if (!lcImages().isInfoEnabled())
        return;
    // Shared by both lambdas, and atomic since the count may rise on the render thread while the
    // timer resets it.
    auto drawn = std::make_shared<std::atomic<int>>(0);
    // counted where the picture is swapped, which may be the render thread
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn] { ++*drawn; }, Qt::DirectConnection);
    auto *second = new QTimer(window);
    second->setTimerType(Qt::PreciseTimer);
    QObject::connect(second, &QTimer::timeout, window,
                     [drawn] { qCInfo(lcImages, "images dessinées en une seconde : %d", drawn->exchange(0)); });
    second->start(1000);
}
}

SceneHost::SceneHost(Defaults &defaults, Platform::TaskbarPresence &taskbar, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_taskbar(taskbar)
    , m_engine(std::make_unique<QQmlEngine>())
    , m_showOnboarding(!defaults.boolean(kHasOnboardedKey).value_or(false))
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Installed before any component loads, so the first window already gets the swapped files.
    m_overrides = QmlOverrides::install(*m_engine);
    // a display that goes may leave the window where nothing shows it
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &SceneHost::keepGalleryOnScreen); });
    connect(&defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == kHideDockIconKey) {
            applyTaskbar();
            // shown again in the taskbar: brought forward too
            if (m_gallery && !m_defaults.boolean(kHideDockIconKey).value_or(false) && m_gallery->isVisible())
                m_gallery->requestActivate();
        }
    });
}

SceneHost::~SceneHost()
{
    destroyGallery();
}

void SceneHost::destroyGallery()
{
    // Deleting clears the QPointer, and with no window the call does nothing. The teardown set up
    // in galleryClosing does not run for this path, so no galleryDestroyed follows.
    delete m_gallery;
}

QRect SceneHost::fittedGeometry(const QRect &available, QSize size)
{
    // The minimum is itself cut to the usable area, so a small display wins over kMinimumSize. On
    // 1920x1040 at the origin, 1280x800 lands at (320, 120); on 800x600 the window fills the area.
    const QSize fitted = size.boundedTo(available.size()).expandedTo(kMinimumSize.boundedTo(available.size()));
    return {available.x() + (available.width() - fitted.width()) / 2,
            available.y() + (available.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

QRect SceneHost::keptOnScreen(const QRect &window, const QList<QRect> &screens, const QRect &primary)
{
    for (const QRect &screen : screens) {
        if (screen.intersects(window))
            return window;
    }
    QRect centred = window;
    centred.moveCenter(primary.center());
    return centred;
}

void SceneHost::keepGalleryOnScreen()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!m_gallery || !primary)
        return;
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QRect placed = keptOnScreen(m_gallery->geometry(), areas, primary->availableGeometry());
    if (placed != m_gallery->geometry())
        m_gallery->setGeometry(placed);
}

void SceneHost::openGallery()
{
    if (m_gallery) {
        m_gallery->show();
        return;
    }
    if (!m_component)
        m_component = std::make_unique<QQmlComponent>(m_engine.get(), kGalleryWindow);
    if (m_component->isError()) {
        qCCritical(lcApp, "fenêtre de la galerie : %s", qUtf8Printable(m_component->errorString()));
        return;
    }
    // The caller owns what create returns, so a root of another type is deleted below.
    QObject *object = m_component->create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCCritical(lcApp, "fenêtre de la galerie : %s", qUtf8Printable(m_component->errorString()));
        delete object;
        return;
    }
    // Explicit C++ ownership keeps the JavaScript garbage collector from deleting the window,
    // whichever QML code gets hold of it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    window->setObjectName(QStringLiteral("gallery"));
    window->setMinimumSize(kMinimumSize);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(fittedGeometry(screen->availableGeometry()));
    m_gallery = window;
    m_closing = false;
    window->installEventFilter(this);
    // frameSwapped may come from the render thread; the queued connection brings the handler to
    // this object's thread, and the single shot limits it to the first frame.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            qCInfo(lcApp, "première image de la galerie");
            Q_EMIT galleryFirstFrame();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    logPicturesDrawn(window);
    applyTaskbar();
    window->show();
    keepGalleryOnScreen();
    qCInfo(lcApp, "fenêtre de la galerie ouverte");
    Q_EMIT galleryCreated(window);
}

bool SceneHost::eventFilter(QObject *watched, QEvent *event)
{
    // once the close is handled: a window that stayed open (QML may refuse) is kept
    if (event->type() == QEvent::Close && watched == m_gallery) {
        // The QPointer guards against a window deleted or replaced before the timer runs. The
        // event itself is not consumed here, so the window still handles the close.
        QTimer::singleShot(0, this, [this, window = QPointer<QQuickWindow>(m_gallery)] {
            if (window && window == m_gallery && !window->isVisible())
                galleryClosing();
        });
    }
    return QObject::eventFilter(watched, event);
}

void SceneHost::galleryClosing()
{
    if (!m_gallery)
        return;
    // closing never quits: the window and its pictures go, the application stays
    m_closing = true;
    QQuickWindow *window = m_gallery;
    // Dropped now, not on destruction, so that an openGallery before the deferred delete builds a
    // new window instead of showing this one.
    m_gallery = nullptr;
    window->deleteLater();
    connect(window, &QObject::destroyed, this, [this] {
        m_closing = false;
        if (!m_sheets.isEmpty()) {
            m_sheets.clear();
            Q_EMIT gallerySheetOpenChanged();
        }
        // the window's pictures go with it, and its compiled QML: a window
        // opened later loads it again
        Thumbnails::forgetSceneImage();
        // The component goes first: trimComponentCache frees only what nothing still refers to.
        m_component.reset();
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
        // the allocator keeps what the window freed unless asked to give it back
        ::malloc_trim(0);
        qCInfo(lcApp, "fenêtre de la galerie fermée");
        Q_EMIT galleryDestroyed();
    });
}

void SceneHost::applyTaskbar()
{
    if (m_gallery)
        m_taskbar.setHidden(*m_gallery, m_defaults.boolean(kHideDockIconKey).value_or(false));
}

void SceneHost::setShowOnboarding(bool show)
{
    if (m_showOnboarding == show)
        return;
    m_showOnboarding = show;
    Q_EMIT showOnboardingChanged();
}

void SceneHost::requestQuit()
{
    // Both must hold: with the flag set but the sheet not open, no sheetClosed would come to
    // finish the quit. Otherwise the quit runs on through sheetClosed and onboardingDismissed.
    if (m_showOnboarding && m_sheets.contains(kOnboardingSheet)) {
        m_quitRequested = true;
        Q_EMIT quitRequestedChanged();
        setShowOnboarding(false);
        return;
    }
    if (m_terminate)
        m_terminate();
}

void SceneHost::sheetOpened(const QString &name)
{
    const bool wasOpen = gallerySheetOpen();
    // Names form a set, so the signal marks only the change between none and some: opening a
    // second sheet emits nothing.
    m_sheets.insert(name);
    if (!wasOpen)
        Q_EMIT gallerySheetOpenChanged();
}

void SceneHost::sheetClosed(const QString &name)
{
    // An unknown name, or one already cleared with its window, stops here.
    if (!m_sheets.remove(name))
        return;
    if (!gallerySheetOpen())
        Q_EMIT gallerySheetOpenChanged();
    // a window closing takes its sheets with it: that is no dismissal
    if (name == kOnboardingSheet && !m_closing)
        onboardingDismissed();
}

void SceneHost::onboardingDismissed()
{
    // Quitting from the onboarding does not record it as done: hasOnboarded is left as it was.
    if (m_quitRequested) {
        if (m_terminate)
            m_terminate();
        return;
    }
    m_defaults.set(kHasOnboardedKey, true);
}

void SceneHost::deliverLink(const QString &link)
{
    if (m_gallery) {
        Q_EMIT linkArrived(link);
        return;
    }
    // One slot: a newer link replaces one not yet taken.
    m_pendingLink = link;
}

QString SceneHost::takePendingLink()
{
    // Empties the slot as it reads, so a link is handed out once; with none waiting the answer is
    // an empty string.
    return std::exchange(m_pendingLink, QString());
}

/*
 * Connects the splash logic to real windows: it builds the panel from QML, wraps the gallery's
 * windows in adapters, and reports when one of them changes. An event filter on the application
 * watches for gallery windows and emits galleryChanged, after which a listener can call
 * galleryWindows() for the current set. The panel owns its window, whereas the adapters merely
 * observe theirs.
 */
#include "UI/Splash/QuickSplashDesktop.h"

#include "Foundation/Log.h"

#include "Platform/Compositing.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {

// No start value is set, so the animation begins at the window's current opacity, such as 0.4 when
// a fade was cut short. The window is the animation's parent, so an animation still running goes
// away with it.
void fade(QWindow *window, double to, std::chrono::milliseconds duration, QEasingCurve curve)
{
    if (duration.count() <= 0) {
        window->setOpacity(to);
        return;
    }
    auto *animation = new QPropertyAnimation(window, "opacity", window);
    animation->setDuration(int(duration.count()));
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The splash window, made from SplashWindow.qml.
class QuickSplashPanel : public SplashPanel
{
public:
    QuickSplashPanel(QQuickWindow *window, bool shaped)
        : m_window(window)
    {
        // The signal is declared in QML and has no C++ member to point to, so the string form of
        // connect is needed.
        connect(window, SIGNAL(skipRequested()), this, SIGNAL(skipRequested()));
        if (shaped) {
            // without a compositor the transparent corners would be black:
            // the window itself takes the picture's rounded shape
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, 640, 400), 27, 27);
            m_window->setMask(QRegion(path.toFillPolygon().toPolygon()));
        }
    }
    // createPanel() gives the window C++ ownership, so the QML engine leaves its deletion to this
    // destructor.
    ~QuickSplashPanel() override { delete m_window; }

    void play(const QDateTime &start, std::optional<double> frozen) override
    {
        m_window->setProperty("start", start);
        // An empty optional becomes an invalid QVariant, which keeps a picture frozen at 0
        // distinct from a running one.
        m_window->setProperty("frozen", frozen ? QVariant(*frozen) : QVariant());
    }
    void moveTo(QPoint topLeft) override { m_window->setPosition(topLeft); }
    double opacity() const override { return m_window->opacity(); }
    void setOpacity(double opacity) override { m_window->setOpacity(opacity); }
    void fadeTo(double opacity, std::chrono::milliseconds duration, bool easeInOut) override
    {
        fade(m_window, opacity, duration, easeInOut ? QEasingCurve::InOutQuad : QEasingCurve::Linear);
    }
    void show() override
    {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
    }
    void hide() override { m_window->hide(); }

private:
    QQuickWindow *m_window;
};

} // namespace

// Adapter for a gallery window that it does not own. The QPointer becomes null when the window is
// destroyed; from then on the setters do nothing, opacity() gives 1, isShown() gives false and
// screenArea() is empty.
class QuickSplashDesktop::GalleryWindow : public SplashGalleryWindow
{
public:
    explicit GalleryWindow(QWindow *window)
        : m_window(window)
    {
    }
    double opacity() const override { return m_window ? m_window->opacity() : 1; }
    void setOpacity(double opacity) override
    {
        if (m_window)
            m_window->setOpacity(opacity);
    }
    void fadeTo(double opacity, std::chrono::milliseconds duration) override
    {
        if (m_window)
            fade(m_window, opacity, duration, QEasingCurve::Linear);
    }
    bool isShown() const override { return m_window && m_window->isVisible(); }
    void show() override
    {
        if (m_window)
            m_window->show();
    }
    void hide() override
    {
        if (m_window)
            m_window->hide();
    }
    void raise() override
    {
        if (!m_window)
            return;
        m_window->raise();
        m_window->requestActivate();
    }
    std::optional<QRect> screenArea() const override
    {
        if (!m_window || !m_window->screen())
            return std::nullopt;
        return m_window->screen()->availableGeometry();
    }

private:
    QPointer<QWindow> m_window;
};

QuickSplashDesktop::QuickSplashDesktop(QQmlEngine &engine, const Platform::Compositing &compositing, QObject *parent)
    : SplashDesktop(parent)
    , m_engine(engine)
    , m_compositing(compositing)
{
    qApp->installEventFilter(this);
}

QuickSplashDesktop::~QuickSplashDesktop()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QuickSplashDesktop::isGallery(const QWindow *window)
{
    return window && window->objectName().startsWith(QLatin1String("gallery"));
}

std::unique_ptr<SplashPanel> QuickSplashDesktop::createPanel()
{
    QQmlComponent component(&m_engine);
    component.setData("import Morivane.UI\nSplashWindow {}\n", QUrl(QStringLiteral("qrc:/morivane/splash/Panel.qml")));
    QObject *made = component.create();
    auto *window = qobject_cast<QQuickWindow *>(made);
    // create() returns null when the QML fails to load, and the cast also gives null for a root
    // that is not a window. Deleting a null pointer is harmless, so one path serves both.
    if (!window) {
        qCWarning(lcApp, "fenêtre de l'écran d'accueil : %s", qUtf8Printable(component.errorString()));
        delete made;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return std::make_unique<QuickSplashPanel>(window, !compositing());
}

std::optional<QRect> QuickSplashDesktop::mainScreenArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().constFirst();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

bool QuickSplashDesktop::compositing() const
{
    return m_compositing.isActive();
}

// The returned pointers belong to m_windows. Replacing the map at the end frees the adapters of
// windows no longer listed: with A and B known and A closed, just B's survives. Pointers from an
// earlier call must therefore not be kept past the next one.
QList<SplashGalleryWindow *> QuickSplashDesktop::galleryWindows()
{
    QHash<QWindow *, std::shared_ptr<GalleryWindow>> seen;
    QList<SplashGalleryWindow *> windows;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (!isGallery(window))
            continue;
        auto adapter = m_windows.value(window);
        if (!adapter)
            adapter = std::make_shared<GalleryWindow>(window);
        seen.insert(window, adapter);
        windows.append(adapter.get());
    }
    m_windows = std::move(seen);
    return windows;
}

bool QuickSplashDesktop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest:
        // The flag merges a burst: Show, Expose and FocusIn in one turn queue a single signal.
        if (auto *window = qobject_cast<QWindow *>(watched); isGallery(window) && !m_changePending) {
            // told after the event, so that the window is not changed while it handles it
            m_changePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the signal, so an event caused by a listener queues another
                    // round instead of being dropped.
                    m_changePending = false;
                    Q_EMIT galleryChanged();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return false;
}

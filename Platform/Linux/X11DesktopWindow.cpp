#include "X11DesktopWindow.h"

#include "VideoLooper.h"
#include "X11DesktopWindows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QScreen>
#include <QVideoSink>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace Platform {

namespace {

// A still scaled to fill the window, its middle kept.
class StillItem : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;

    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }

    void paint(QPainter *painter) override
    {
        if (m_image.isNull())
            return;
        const QSizeF area = size();
        const QSizeF scaled = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatioByExpanding);
        const QRectF target((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, m_image);
    }

private:
    QImage m_image;
};

xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QQmlEngine &engine()
{
    static QQmlEngine *shared = new QQmlEngine(qGuiApp);
    return *shared;
}

// Marks the window as the desktop's, before it is first mapped.
void markAsDesktop(xcb_window_t window)
{
    auto *c = applicationConnection();
    if (!c)
        return;
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
        return;
    xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_DESKTOP;
    xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
    xcb_atom_t states[] = {ewmh._NET_WM_STATE_BELOW, ewmh._NET_WM_STATE_STICKY, ewmh._NET_WM_STATE_SKIP_TASKBAR,
                           ewmh._NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(&ewmh, window, 4, states);
    xcb_ewmh_set_wm_desktop(&ewmh, window, 0xFFFFFFFF);
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_flush(c);
}

} // namespace

X11DesktopWindow::X11DesktopWindow(X11DesktopWindows &owner, const QRect &geometry, Kind kind, bool overIcons)
    : m_owner(owner)
    , m_window(std::make_unique<QQuickWindow>())
    , m_overIcons(kind == Kind::Overlay || overIcons)
{
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                       | Qt::WindowTransparentForInput | Qt::WindowStaysOnBottomHint);
    if (kind == Kind::Overlay) {
        m_window->setColor(Qt::black);
    } else {
        QSurfaceFormat format = m_window->format();
        format.setAlphaBufferSize(8);
        m_window->setFormat(format);
        m_window->setColor(Qt::transparent);
    }
    if (auto *screen = QGuiApplication::screenAt(geometry.center()))
        m_window->setScreen(screen);
    m_window->setGeometry(geometry);
    m_window->setTitle(QStringLiteral("Morivane"));
    if (kind != Kind::Video) {
        m_still = new StillItem(m_window->contentItem());
        m_still->setSize(geometry.size());
    }
    m_window->installEventFilter(this);
    m_window->create();
    markAsDesktop(xcb_window_t(m_window->winId()));
    m_window->show();
    owner.add(this);
    raise();
}

X11DesktopWindow::~X11DesktopWindow()
{
    for (auto it = m_layers.cbegin(); it != m_layers.cend(); ++it) {
        if (it->looper)
            it->looper->removeSink(it->item->property("videoSink").value<QVideoSink *>());
    }
    m_owner.remove(this);
    m_window->removeEventFilter(this);
    m_window->hide();
}

quint32 X11DesktopWindow::windowId() const
{
    return quint32(m_window->winId());
}

QRect X11DesktopWindow::geometry() const
{
    return m_window->geometry();
}

void X11DesktopWindow::setGeometry(const QRect &geometry)
{
    if (auto *screen = QGuiApplication::screenAt(geometry.center()))
        m_window->setScreen(screen);
    m_window->setGeometry(geometry);
    if (m_still)
        m_still->setSize(geometry.size());
    for (const auto &layer : std::as_const(m_layers))
        layer.item->setSize(geometry.size());
    m_owner.updateCovering();
}

void X11DesktopWindow::setOverIcons(bool overIcons)
{
    m_overIcons = overIcons;
    raise();
}

void X11DesktopWindow::raise()
{
    auto *c = applicationConnection();
    const xcb_window_t icons = m_overIcons ? m_owner.iconWindow() : 0;
    if (c && icons) {
        const uint32_t values[] = {icons, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c, xcb_window_t(m_window->winId()), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
        xcb_flush(c);
    } else {
        // without a window manager nothing else keeps a desktop window down
        m_window->lower();
    }
    m_owner.updateCovering();
}

int X11DesktopWindow::addVideoLayer(VideoLooper *looper, qreal opacity)
{
    QQmlComponent component(&engine());
    component.setData(QByteArrayLiteral("import QtQuick\nimport QtMultimedia\n"
                                        "VideoOutput { fillMode: VideoOutput.PreserveAspectCrop }"),
                      QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        return 0;
    }
    item->setParent(m_window->contentItem());
    item->setParentItem(m_window->contentItem());
    item->setSize(m_window->size());
    item->setOpacity(opacity);
    const int id = m_nextLayer++;
    m_layers.insert(id, {item, looper});
    if (looper)
        looper->addSink(item->property("videoSink").value<QVideoSink *>());
    return id;
}

void X11DesktopWindow::fadeLayer(int layer, qreal opacity, std::chrono::milliseconds duration)
{
    const auto it = m_layers.constFind(layer);
    if (it != m_layers.cend())
        animate(it->item, opacity, duration);
}

void X11DesktopWindow::removeLayer(int layer)
{
    const auto found = m_layers.take(layer);
    if (!found.item)
        return;
    if (found.looper)
        found.looper->removeSink(found.item->property("videoSink").value<QVideoSink *>());
    found.item->setParentItem(nullptr);
    found.item->deleteLater();
}

void X11DesktopWindow::setImage(const QImage &image)
{
    if (m_still)
        static_cast<StillItem *>(m_still)->setImage(image);
}

void X11DesktopWindow::fadeOut(std::chrono::milliseconds duration)
{
    animate(m_window->contentItem(), 0, duration);
}

void X11DesktopWindow::animate(QObject *target, qreal opacity, std::chrono::milliseconds duration)
{
    if (duration.count() <= 10) {
        target->setProperty("opacity", opacity);
        return;
    }
    auto *animation = new QPropertyAnimation(target, QByteArrayLiteral("opacity"), target);
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void X11DesktopWindow::setCovered(bool covered)
{
    m_covered = covered;
    updateVisible();
}

bool X11DesktopWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QMetaObject::invokeMethod(this, &X11DesktopWindow::updateVisible, Qt::QueuedConnection);
    return false;
}

void X11DesktopWindow::updateVisible()
{
    const bool visible = m_window->isVisible() && m_window->isExposed() && !m_covered;
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibilityChanged();
}

} // namespace Platform

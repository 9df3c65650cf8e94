/*
 * Keeps a frameless window that takes no input low in the X stack, and paints into it either a
 * pile of video layers or one still image. Frames reach a layer through its sink, are stored
 * there, and lead to a repaint only while they would show. Moving or restacking asks the owner to
 * work out covering again, which comes back through setCovered and, together with the expose
 * state, decides m_visible. Fades run as animations that change an opacity and repaint at each
 * step.
 */
#include "X11DesktopWindow.h"

#include "FillPainting.h"
#include "VideoLooper.h"
#include "X11DesktopWindows.h"
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QVariantAnimation>
#include <QVideoSink>

#include <xcb/xcb.h>

namespace Platform {

namespace {

// A window that hands its painting to its owner.
class Surface : public QRasterWindow
{
public:
    explicit Surface(std::function<void(QPainter &)> paint)
        : m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter &)> m_paint;
};

// Qt's own connection, not the one the owner opens for itself. Null when the application does not
// run on X11.
xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11DesktopWindow::X11DesktopWindow(X11DesktopWindows &owner, const QRect &geometry, Kind kind, bool overIcons)
    : m_owner(owner)
    , m_kind(kind)
    , m_window(std::make_unique<Surface>([this](QPainter &painter) { paint(painter); }))
    , m_overIcons(kind == Kind::Overlay || overIcons)
{
    // Flags and surface format are set before create(), which makes the native window from them.
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                       | Qt::WindowTransparentForInput | Qt::WindowStaysOnBottomHint);
    // Paint clears these kinds to transparent, which needs an alpha channel; an overlay is cleared
    // to black and does without.
    if (kind != Kind::Overlay) {
        QSurfaceFormat format = m_window->format();
        format.setAlphaBufferSize(8);
        m_window->setFormat(format);
    }
    if (auto *screen = QGuiApplication::screenAt(geometry.center()))
        m_window->setScreen(screen);
    m_window->setGeometry(geometry);
    m_window->setTitle(QStringLiteral("Morivane"));
    m_window->installEventFilter(this);
    // The native window has to exist for its id to be marked, and the mark has to be there before
    // show().
    m_window->create();
    X11WindowHints::markAsDesktop(quint32(m_window->winId()));
    m_window->show();
    // Added before raise(), because iconWindow() skips the owner's own windows: they too are
    // marked as desktop windows, and this one could otherwise be taken for the icons.
    owner.add(this);
    raise();
}

X11DesktopWindow::~X11DesktopWindow()
{
    // A looper may be gone before its layer, which leaves the pointer null. The sinks are children
    // of this object and are deleted with it.
    for (const auto &[id, layer] : m_layers) {
        if (layer.looper)
            layer.looper->removeSink(layer.sink);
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

QSize X11DesktopWindow::pixelSize() const
{
    // Device pixels, rounded: 1280x720 at a ratio of 1.5 gives 1920x1080.
    return (QSizeF(m_window->size()) * m_window->devicePixelRatio()).toSize();
}

void X11DesktopWindow::setGeometry(const QRect &geometry)
{
    if (auto *screen = QGuiApplication::screenAt(geometry.center()))
        m_window->setScreen(screen);
    m_window->setGeometry(geometry);
    // drawStill compares pixel sizes only, so a move between 1920x1080 at ratio 1 and 960x540 at
    // ratio 2 would go unnoticed there. An empty image forces a new scaling.
    m_filled = {};
    for (const auto &[id, layer] : m_layers) {
        if (layer.looper)
            layer.looper->setSinkSize(layer.sink, pixelSize());
    }
    m_window->update();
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
    // Zero, when the window stays below the icons or no icon window is found, leads to the
    // lowering below.
    const xcb_window_t icons = m_overIcons ? m_owner.iconWindow() : 0;
    if (c && icons) {
        // The values must follow the order of the mask bits: sibling first, then stack mode.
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
    // Ids only grow and the map sorts by them, so a new layer lies on top of the older ones.
    const int id = m_nextLayer++;
    Layer layer;
    layer.sink = new QVideoSink(this);
    layer.looper = looper;
    layer.opacity = opacity;
    // Captures the id instead of the layer, which may be removed before a frame arrives.
    connect(layer.sink, &QVideoSink::videoFrameChanged, this, [this, id](const QVideoFrame &frame) {
        const auto it = m_layers.find(id);
        if (it == m_layers.end())
            return;
        // Stored even when it is not painted, so that the repaint on becoming visible has the
        // latest picture.
        it->second.frame = frame;
        // a frame nobody can see is not painted: the window is covered, or
        // the layer is fully faded or under an opaque one
        if (m_visible && shows(id))
            m_window->update();
    });
    // In the map before the looper knows the sink, so that a frame delivered at once finds its
    // layer.
    m_layers.emplace(id, layer);
    if (looper) {
        looper->addSink(layer.sink);
        looper->setSinkSize(layer.sink, pixelSize());
    }
    return id;
}

void X11DesktopWindow::fadeLayer(int layer, qreal opacity, std::chrono::milliseconds duration)
{
    const auto it = m_layers.find(layer);
    if (it == m_layers.end())
        return;
    // Starts from the present opacity, so a fade that interrupts another goes on without a jump.
    // The layer is looked up at each step because it may have been removed.
    animate(it->second.animation, it->second.opacity, opacity, duration, [this, layer](qreal value) {
        if (const auto found = m_layers.find(layer); found != m_layers.end()) {
            found->second.opacity = value;
            m_window->update();
        }
    });
}

void X11DesktopWindow::removeLayer(int layer)
{
    const auto it = m_layers.find(layer);
    if (it == m_layers.end())
        return;
    if (it->second.looper)
        it->second.looper->removeSink(it->second.sink);
    if (it->second.animation)
        it->second.animation->stop();
    // Deleted later, since the removal may happen while the sink is still delivering a frame.
    it->second.sink->deleteLater();
    m_layers.erase(it);
    m_window->update();
}

void X11DesktopWindow::setImage(const QImage &image)
{
    if (m_kind == Kind::Video)
        return;
    m_image = image;
    m_filled = {};
    m_window->update();
}

void X11DesktopWindow::fadeOut(std::chrono::milliseconds duration)
{
    // Works on the whole content, on top of the layers' own opacities. An overlay ends in black,
    // the other kinds fully transparent, because paint clears to those colours first.
    animate(m_contentFade, m_contentOpacity, 0, duration, [this](qreal value) {
        m_contentOpacity = value;
        m_window->update();
    });
}

void X11DesktopWindow::animate(QPointer<QVariantAnimation> &running, qreal from, qreal to,
                               std::chrono::milliseconds duration, std::function<void(qreal)> apply)
{
    if (running)
        running->stop();
    // Too short to be seen as a fade: the end value is applied before returning, with no animation
    // made.
    if (duration.count() <= 10) {
        apply(to);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [apply = std::move(apply)](const QVariant &value) { apply(value.toReal()); });
    running = animation;
    // The animation deletes itself when it ends or is stopped, so the callers hold it through a
    // QPointer that turns null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Walks down from the top until it meets the layer or one that hides it. With layer 2 at opacity 1
// and holding a frame, layer 1 does not show; with layer 2 at 0.5, or still without a frame, it
// does.
bool X11DesktopWindow::shows(int layer) const
{
    if (m_contentOpacity <= 0)
        return false;
    for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
        if (it->first == layer)
            return it->second.opacity > 0;
        if (it->second.opacity >= 1 && it->second.frame.isValid())
            return false;
    }
    return false;
}

void X11DesktopWindow::paint(QPainter &painter)
{
    const QRect area(QPoint(0, 0), m_window->size());
    // the highest layer that hides everything under it starts the picture
    auto from = m_layers.cbegin();
    bool opaque = false;
    // While the content fades no layer is opaque: 1 times 0.5 still lets the background through.
    if (m_contentOpacity >= 1) {
        for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
            if (it->second.opacity >= 1 && it->second.frame.isValid()) {
                // A reverse iterator's base is one element further on. With layers 1, 2 and 3 and
                // 2 opaque, base() is at 3 and prev steps back to 2.
                from = std::prev(it.base());
                opaque = true;
                break;
            }
        }
    }
    // Source replaces the old pixels together with their alpha; blending transparent over them
    // would leave the last picture standing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!opaque)
        painter.fillRect(area, m_kind == Kind::Overlay ? QColor(Qt::black) : QColor(Qt::transparent));
    if (m_kind != Kind::Video) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_contentOpacity);
        drawStill(painter);
        return;
    }
    for (auto it = from; it != m_layers.cend(); ++it) {
        const Layer &layer = it->second;
        if (!layer.frame.isValid() || layer.opacity <= 0)
            continue;
        // Only an opaque first layer keeps the plain copy. The others blend over the cleared area
        // or the layers beneath.
        if (it != from || !opaque)
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(layer.opacity * m_contentOpacity);
        drawFrame(painter, layer.frame);
    }
}

void X11DesktopWindow::drawFrame(QPainter &painter, const QVideoFrame &shown)
{
    FillPainting::drawFrame(painter, shown, QSizeF(m_window->size()), pixelSize());
}

void X11DesktopWindow::drawStill(QPainter &painter)
{
    if (m_image.isNull())
        return;
    const QSize pixels = pixelSize();
    // Scaling happens once per image and size; an emptied m_filled has size 0x0 and so never
    // matches a real window size.
    if (m_filled.size() != pixels)
        m_filled = FillPainting::filled(m_image, pixels, m_window->devicePixelRatio());
    painter.drawImage(QPointF(0, 0), m_filled);
}

void X11DesktopWindow::setCovered(bool covered)
{
    m_covered = covered;
    updateVisible();
}

bool X11DesktopWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Queued because a filter runs before the window has handled the event itself. Returning false
    // lets the event go on to the window.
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
    // Set before the signal, so that a slot asking isVisible() gets the new state. Frames that
    // came while hidden were not painted, hence the update.
    m_visible = visible;
    if (visible)
        m_window->update();
    Q_EMIT visibilityChanged();
}

} // namespace Platform

/*
 * Runs a small player window: shows and hides it, animates its changes of size, stores its size
 * and frame, and decides when it appears by itself. An event filter and the focus signal tell when
 * top-level windows leave or return. When a gallery window leaves, the widget centre is asked
 * whether the desktop already has the widget, and the player shows if not; when one returns, the
 * player hides. m_showGeneration voids answers that come too late, while m_placing and m_resizing
 * keep moves made by this code from being stored as the user's.
 */
#include "App/MiniPlayer.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/System/MiniPlayerWindow.h"

#include "Platform/Clock.h"
#include "Platform/MotionPreference.h"
#include "Platform/WidgetCenter.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds kFrameInterval{16};

// A window without an object name has no identifier, and so never counts as a gallery.
std::optional<QString> identifierOf(const QWindow *window)
{
    if (!window || window->objectName().isEmpty())
        return std::nullopt;
    return window->objectName();
}

// Slow at both ends and symmetrical: half the time gives half the distance.
QEasingCurve resizeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

MiniPlayer::MiniPlayer(Defaults &defaults, Platform::Clock &clock, Platform::MotionPreference &motion,
                       Platform::WidgetCenter &widgets, QObject *parent)
    : MiniPlayerControl(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_motion(motion)
    , m_widgets(widgets)
{
    // A stored word that names no size falls back to normal, and automatic showing is on until a
    // stored value says otherwise.
    m_size = fromRawValue(defaults.string(sizeKey()).value_or(QString())).value_or(Size::normal);
    m_automatic = defaults.boolean(automaticKey()).value_or(true);

    m_tick = clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_tick, &Platform::ClockTimer::timeout, this, &MiniPlayer::stepResize);

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        // A second sign of return besides the end of minimising. Both may come for the same
        // return, which does no harm: galleryReturned() can run twice in a row.
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
            if (window && window->isTopLevel())
                windowReturned(identifierOf(window));
        });
    }
}

MiniPlayer::~MiniPlayer()
{
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (m_window)
        m_window->destroy();
}

void MiniPlayer::setWindow(MiniPlayerWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        // Disconnected before it is destroyed, so that nothing the old window emits on its way out
        // reaches this object.
        m_window->disconnect(this);
        m_window->destroy();
    }
    m_window = window;
    setOpen(false);
    if (!window)
        return;
    connect(window, &MiniPlayerWindow::spacePressed, this, [this] {
        if (togglePlayback)
            togglePlayback();
    });
    connect(window, &MiniPlayerWindow::cancelPressed, this, &MiniPlayer::close);
    connect(window, &MiniPlayerWindow::moved, this, [this] {
        // Only the user's own moves are stored here; otherwise each step of an animation would be
        // written as the frame to restore.
        if (!m_placing && !m_resizing)
            saveFrame();
    });
}

void MiniPlayer::setAutomatic(bool automatic)
{
    // the value first: whoever hears of the written key reads it from here
    const bool changed = m_automatic != automatic;
    m_automatic = automatic;
    // every assignment is written, changed or not
    m_defaults.set(automaticKey(), automatic);
    if (changed)
        Q_EMIT automaticChanged();
}

void MiniPlayer::setOpen(bool open)
{
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    Q_EMIT isOpenChanged();
}

void MiniPlayer::setSizeValue(Size size)
{
    if (m_size == size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

std::optional<QRect> MiniPlayer::savedFrame() const
{
    const auto map = m_defaults.dictionary(frameKey());
    if (!map)
        return std::nullopt;
    // A missing key reads as 0, so a map without a width or a height is refused below.
    const QRect saved(map->value(QStringLiteral("x")).toInt(), map->value(QStringLiteral("y")).toInt(),
                      map->value(QStringLiteral("width")).toInt(), map->value(QStringLiteral("height")).toInt());
    // an origin at (0, 0) is no saved frame
    if (saved.topLeft() == QPoint(0, 0) || saved.width() <= 0 || saved.height() <= 0)
        return std::nullopt;
    return saved;
}

void MiniPlayer::saveFrame()
{
    if (!m_window || !m_window->exists())
        return;
    const QRect f = m_window->frame();
    m_defaults.set(frameKey(), QVariantMap{{QStringLiteral("x"), f.x()},
                                           {QStringLiteral("y"), f.y()},
                                           {QStringLiteral("width"), f.width()},
                                           {QStringLiteral("height"), f.height()}});
}

void MiniPlayer::show()
{
    if (!m_window)
        return;
    if (!m_window->exists()) {
        const QSize dims = dimensions(m_size);
        QRect previous(QPoint(0, 0), dims);
        if (const auto saved = savedFrame()) {
            previous = *saved;
        } else if (const auto primary = m_window->primaryArea()) {
            // The first showing sits in the bottom-right corner of the primary area. If that area
            // were 1920×1080 at (0, 0), the player 300×100 and the margin 20, its origin would be
            // (1600, 960).
            previous.moveTopLeft(QPoint(primary->x() + primary->width() - dims.width() - kFirstMargin,
                                        primary->y() + primary->height() - dims.height() - kFirstMargin));
        }
        // A saved frame goes through frame() as well: the size may have changed while the window
        // did not exist, and the screen may no longer hold the old position.
        const QRect placed = frame(m_size, previous, m_window->screenArea(previous));
        m_placing = true;
        m_window->create(placed);
        m_placing = false;
        saveFrame();
    }
    m_window->showUnactivated();
    setOpen(true);
}

void MiniPlayer::hide()
{
    if (m_window && m_window->exists()) {
        m_placing = true;
        m_window->destroy();
        m_placing = false;
    }
    setOpen(false);
}

void MiniPlayer::toggle()
{
    if (m_isOpen)
        close();
    else
        show();
}

void MiniPlayer::close()
{
    // Keeps galleryLeft() from bringing the player back until a gallery window returns and clears
    // the flag. hide() alone leaves the flag as it is.
    m_dismissedByUser = true;
    hide();
}

void MiniPlayer::showGallery()
{
    if (openGallery)
        openGallery();
    hide();
}

void MiniPlayer::grow()
{
    if (m_size == Size::compact)
        setSize(Size::normal);
    else if (m_size == Size::normal)
        setSize(Size::expanded);
}

void MiniPlayer::shrink()
{
    if (m_size == Size::expanded)
        setSize(Size::normal);
    else if (m_size == Size::normal)
        setSize(Size::compact);
}

void MiniPlayer::setSize(Size size)
{
    // A request made during an animation is dropped, since the m_resize fields describe only one
    // at a time.
    if (size == m_size || m_resizing)
        return;
    // Stored at once, so while the window shrinks the stored size is ahead of m_size.
    m_defaults.set(sizeKey(), rawValue(size));
    if (!m_window || !m_window->exists()) {
        setSizeValue(size);
        return;
    }
    const QRect current = m_window->frame();
    const QRect target = frame(size, current, m_window->screenArea(current));
    // the larger layout is in place while the window grows; the smaller one
    // only once it has shrunk
    if (dimensions(size).height() > dimensions(m_size).height())
        setSizeValue(size);
    if (m_motion.reduceMotion()) {
        m_placing = true;
        m_window->setFrame(target);
        m_placing = false;
        // Does nothing after growing, where the size was set above; after shrinking this is where
        // it changes.
        setSizeValue(size);
        saveFrame();
        return;
    }
    m_resizing = true;
    m_resizeStart = m_clock.now();
    m_resizeFrom = current;
    m_resizeTo = target;
    m_resizeTarget = size;
    m_tick->start(kFrameInterval);
}

void MiniPlayer::stepResize()
{
    // Progress follows the clock, not the number of ticks, so late ticks make the steps coarser
    // but not the animation longer.
    const auto elapsed = m_resizeStart.msecsTo(m_clock.now());
    if (elapsed >= kResizeDuration.count()) {
        finishResize();
        return;
    }
    // Hidden during the animation: the ticks go on until the time is up, so that finishResize()
    // still sets the size and clears m_resizing.
    if (!m_window || !m_window->exists())
        return;
    static const QEasingCurve curve = resizeCurve();
    const double t = curve.valueForProgress(double(elapsed) / double(kResizeDuration.count()));
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    // the bottom-right corner stays where it is on the way
    const int right = mix(m_resizeFrom.x() + m_resizeFrom.width(), m_resizeTo.x() + m_resizeTo.width());
    const int bottom = mix(m_resizeFrom.y() + m_resizeFrom.height(), m_resizeTo.y() + m_resizeTo.height());
    const int width = mix(m_resizeFrom.width(), m_resizeTo.width());
    const int height = mix(m_resizeFrom.height(), m_resizeTo.height());
    m_placing = true;
    // The origin is derived from the mixed right and bottom edges. Growing from 300×100 at (100,
    // 100) to 400×200 at (0, 0), the edges stay at 400 and 200; halfway the size is 350×150 and
    // the origin (50, 50).
    m_window->setFrame(QRect(right - width, bottom - height, width, height));
    m_placing = false;
}

void MiniPlayer::finishResize()
{
    m_tick->stop();
    // hidden meanwhile: only the size and the flag change
    if (m_window && m_window->exists()) {
        m_placing = true;
        // The last step usually stops short of the end, so the exact target is set here.
        m_window->setFrame(m_resizeTo);
        m_placing = false;
    }
    setSizeValue(m_resizeTarget);
    m_resizing = false;
    saveFrame();
}

// Keeps the bottom-right corner of `previous`, then brings the result inside `area` if there is
// one. In a 1920×1080 area at (0, 0), going from 300×100 at (50, 20) to 400×200 gives (-50, -80),
// which is moved to (0, 0).
QRect MiniPlayer::frame(Size size, const QRect &previous, const std::optional<QRect> &area)
{
    const QSize dims = dimensions(size);
    const int w = dims.width();
    const int h = dims.height();
    // x() + width(), never right(): QRect's right edge is one short
    const int x0 = previous.x() + previous.width() - w;
    const int y0 = previous.y() + previous.height() - h;
    if (!area)
        return {x0, y0, w, h};
    const QRect &v = *area;
    const int x = std::min(v.x() + v.width() - w, std::max(x0, v.x()));
    // The nesting decides what happens when the area is too small: the outer max keeps the top
    // edge inside, while the outer min above favours the right edge.
    const int y = std::max(v.y(), std::min(y0, v.y() + v.height() - h));
    return {x, y, w, h};
}

bool MiniPlayer::isGallery(const std::optional<QString> &identifier)
{
    // A prefix match, so several gallery windows may carry different names.
    return identifier && identifier->startsWith(QLatin1String("gallery"));
}

void MiniPlayer::windowLeft(const std::optional<QString> &identifier)
{
    const bool gallery = isGallery(identifier);
    qCInfo(lcSon, "fenêtre partie : %s (galerie : %d)", qUtf8Printable(identifier.value_or(QStringLiteral("?"))),
           int(gallery));
    if (gallery)
        galleryLeft();
}

void MiniPlayer::windowReturned(const std::optional<QString> &identifier)
{
    if (isGallery(identifier))
        galleryReturned();
}

void MiniPlayer::galleryLeft()
{
    // Raised before the checks, so that even a departure that shows nothing voids a question still
    // waiting for its answer.
    const quint64 generation = ++m_showGeneration;
    if (!m_automatic || m_dismissedByUser || !shouldAppear())
        return;
    const QPointer<MiniPlayer> self(this);
    m_widgets.currentKinds([self, generation](std::optional<QStringList> kinds) {
        if (!self)
            return;
        // a failed question counts as no widget
        self->m_widgetOnDesktop = kinds && kinds->contains(nowWidgetKind());
        if (generation != self->m_showGeneration)
            return; // the gallery came back, or left again, meanwhile
        // Asked again because the user may have closed the player, or the reason to appear may
        // have gone, during the wait.
        if (!self->m_widgetOnDesktop && !self->m_dismissedByUser && self->shouldAppear())
            self->show();
    });
}

void MiniPlayer::galleryReturned()
{
    // Voids a pending question: if leaving set 5, this makes it 6, and the answer that carries 5
    // no longer shows the player.
    ++m_showGeneration;
    m_dismissedByUser = false;
    hide();
}

// Only watches: it returns false on every path, so the events go on to their windows.
bool MiniPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange && event->type() != QEvent::Close)
        return false;
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || !window->isTopLevel())
        return false;
    if (event->type() == QEvent::Close) {
        windowLeft(identifierOf(window));
        return false;
    }
    // The event carries only the previous state; the new one is read from the window. Comparing
    // the two leaves out changes that do not touch minimising, such as maximising.
    const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const bool was = old.testFlag(Qt::WindowMinimized);
    const bool is = window->windowStates().testFlag(Qt::WindowMinimized);
    if (is && !was)
        windowLeft(identifierOf(window));
    else if (was && !is)
        windowReturned(identifierOf(window));
    return false;
}

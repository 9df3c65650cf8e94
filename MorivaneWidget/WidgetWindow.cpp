/*
 * Sets up a frameless, translucent QML window at its saved place, then keeps two things current:
 * the region that takes the pointer and the window's position. After each drawn frame the visible
 * QML items marked "takesPointer" are gathered and sent to X11 as the input shape. A drag runs
 * beginMove, moveTo, endMove, and the last one settles and saves the place.
 */
#include "WidgetWindow.h"

#include "NowModel.h"
#include "WidgetPlaces.h"

#include "Linux/X11WindowHints.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QScreen>

namespace {

// The entry's thumbnail for the QML image "image://widget/thumb/<generation>".
class ThumbProvider : public QQuickImageProvider
{
public:
    explicit ThumbProvider(NowModel &model)
        : QQuickImageProvider(QQuickImageProvider::Image)
        , m_model(model)
    {
    }

    // The id is ignored: a new generation in the address only makes QML ask again, and the answer
    // is the model's current thumbnail.
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        const QImage image = m_model.entry().thumb;
        if (size)
            *size = image.size();
        return image;
    }

private:
    NowModel &m_model;
};

// The primary screen goes first because WidgetPlaces::placed falls back to the first of the list.
// Available geometry leaves out the space panels reserve.
QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (auto *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (auto *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

WidgetWindow::WidgetWindow(WidgetFamily family, NowModel &model, QString settingsFile)
    : m_family(family)
    , m_settingsFile(std::move(settingsFile))
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnBottomHint);
    setTitle(QStringLiteral("Morivane"));
    // The alpha channel has to be requested before create(), since the native window takes its
    // format then.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setGeometry(WidgetPlaces::placed(family, WidgetPlaces::load(family, m_settingsFile), screenAreas()));
    // Equal minimum and maximum fix the size that placed has just given, so this must follow
    // setGeometry.
    setMinimumSize(size());
    setMaximumSize(size());

    // The engine takes ownership of the provider. It and both context properties are in place
    // before setSource, because the QML may use them while loading.
    engine()->addImageProvider(QStringLiteral("widget"), new ThumbProvider(model));
    rootContext()->setContextProperty(QStringLiteral("nowModel"), &model);
    rootContext()->setContextProperty(QStringLiteral("widgetWindow"), this);
    setSource(QUrl(QStringLiteral("qrc:/qt/qml/Morivane/Widget/NowView.qml")));

    // Creates the native window without showing it, so that winId() exists and the hints are set
    // before it is mapped.
    create();
    Platform::X11WindowHints::markAsDesktop(quint32(winId()));
    // without a compositor the transparent corners would show black: the
    // window itself takes the rounded shape
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !Platform::X11WindowHints::hasCompositor()) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), cornerRadius, cornerRadius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
    // the controls move with each new entry: the shape follows what was drawn
    connect(this, &QQuickWindow::frameSwapped, this, &WidgetWindow::updateInputShape, Qt::QueuedConnection);
}

// Walks down from `item`. A hidden or fully transparent item drops its whole branch, and an item
// that takes the pointer stands for its children too. Rectangles are rounded outwards, so a
// control's edge is not lost.
void WidgetWindow::collect(QQuickItem *item, QList<QRect> &areas) const
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return;
    if (item->property("takesPointer").toBool()) {
        areas.append(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect());
        return;
    }
    for (auto *child : item->childItems())
        collect(child, areas);
}

QList<QRect> WidgetWindow::inputAreas() const
{
    if (m_family == WidgetFamily::Small)
        return {QRect(QPoint(0, 0), size())};
    QList<QRect> areas;
    collect(contentItem(), areas);
    return areas;
}

void WidgetWindow::updateInputShape()
{
    const QList<QRect> areas = inputAreas();
    // This runs after each frame; the comparison spares the X server a request when nothing moved.
    if (areas == m_shape)
        return;
    m_shape = areas;
    const qreal ratio = devicePixelRatio();
    QList<QRect> pixels;
    // X11 counts in device pixels. At a ratio of 1.5, a 25 × 25 area at 10,10 becomes 38 × 38 at
    // 15,15, rounded outwards from 37.5.
    for (const QRect &r : areas)
        pixels.append(QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect());
    Platform::X11WindowHints::setInputShape(quint32(winId()), pixels);
}

// With the window at 100,50 and the pointer at 130,60 the grab is 30,10; a pointer at 200,90 then
// puts the window at 170,80.
void WidgetWindow::beginMove(QPoint global)
{
    m_moving = true;
    m_grab = global - position();
}

void WidgetWindow::moveTo(QPoint global)
{
    if (m_moving)
        setPosition(global - m_grab);
}

void WidgetWindow::endMove()
{
    if (!m_moving)
        return;
    m_moving = false;
    // Dropped partly off a screen, the window is pulled back whole; dropped outside all of them,
    // it returns to its default corner. The corrected corner is the one saved.
    const QRect kept = WidgetPlaces::placed(m_family, position(), screenAreas());
    setPosition(kept.topLeft());
    (void)WidgetPlaces::save(m_family, kept.topLeft(), m_settingsFile);
}

// Only asks; main takes the widget out of the login items and ends the process.
void WidgetWindow::removeFromDesktop()
{
    Q_EMIT removeRequested();
}

/*
 * Compiles a one-line QML object by its type name, hangs the item inside a frameless window and
 * returns that window hidden. The other functions are static and work from the window alone: what
 * they need later, the corner radius, travels on it as a dynamic property. A window has to come
 * from `create` before `content` or `setFrame` can count on its layout.
 */
#include "UI/Design/FloatingPanel.h"

#include "Foundation/Log.h"

#include "Platform/Compositing.h"
#include "Platform/WindowKinds.h"

#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>

namespace {

// Set only on a window that was given a mask, so its mere presence tells `setFrame` to cut the
// shape again.
const char *const kCornerRadius = "_morivane_cornerRadius";

// A region holds whole pixels, so the curve is flattened to a polygon and rounded to integers; the
// cut edge has no antialiasing.
QRegion roundedShape(QSize size, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

FloatingPanel::FloatingPanel(QQmlEngine &engine, Platform::WindowKinds &kinds, const Platform::Compositing &compositing)
    : m_engine(engine)
    , m_kinds(kinds)
    , m_compositing(compositing)
{
}

std::unique_ptr<QQuickWindow> FloatingPanel::create(const QString &type, QSize size, const QVariantMap &properties,
                                                    qreal cornerRadius) const
{
    QQmlComponent component(&m_engine);
    component.setData(QStringLiteral("import Morivane.UI\n%1 {}\n").arg(type).toUtf8(),
                      QUrl(QStringLiteral("qrc:/morivane/floating/%1.qml").arg(type)));
    // Qt 6.4 crashes making an object of a component that failed to compile
    std::unique_ptr<QObject> made(component.isReady() ? component.createWithInitialProperties(properties) : nullptr);
    // Until the cast has succeeded `made` still owns the object, so one that is not a visual item
    // is destroyed on return.
    auto *item = qobject_cast<QQuickItem *>(made.get());
    if (!item) {
        qCWarning(lcApp, "fenêtre flottante %s : %s", qUtf8Printable(type),
                  qUtf8Printable(made ? QStringLiteral("pas un élément visuel") : component.errorString()));
        return nullptr;
    }
    made.release();

    auto window = std::make_unique<QQuickWindow>();
    window->setObjectName(QStringLiteral("floating-") + type);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window->setColor(Qt::transparent);
    window->resize(size);
    // Equal bounds fix the size; `setFrame` has to lift them before it can change it.
    window->setMinimumSize(size);
    window->setMaximumSize(size);

    // Keeps the QML engine from collecting the item. The object parent set next ties its lifetime
    // to the window, while the parent item places it in the scene: both are needed.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    item->setSize(size);
    // `item` is also the context of the connection, which therefore ends with it.
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, item,
                     [item, content = window->contentItem()] { item->setWidth(content->width()); });
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, item,
                     [item, content = window->contentItem()] { item->setHeight(content->height()); });

    if (cornerRadius > 0 && !m_compositing.isActive()) {
        // without a compositor the transparent corners would be black: the
        // window itself takes the rounded shape
        window->setMask(roundedShape(size, cornerRadius));
        // Later resizes go by this property and do not ask the compositor state again.
        window->setProperty(kCornerRadius, cornerRadius);
    }

    window->create();
    m_kinds.markFloating(*window);
    return window;
}

QQuickItem *FloatingPanel::content(const QQuickWindow &window)
{
    // Relies on the item from `create` having been the first child added.
    const auto children = window.contentItem()->childItems();
    return children.isEmpty() ? nullptr : children.constFirst();
}

void FloatingPanel::show(QQuickWindow &window)
{
    // read by Qt's X11 window when it maps: the window manager is told not
    // to hand it the focus
    window.setProperty("_q_showWithoutActivating", true);
    window.show();
}

void FloatingPanel::setFrame(QQuickWindow &window, const QRect &frame)
{
    // the size is held fixed between changes, so that no one else resizes it
    window.setMinimumSize(QSize(0, 0));
    constexpr int unbounded = (1 << 24) - 1; // Qt's own bound on window sizes
    window.setMaximumSize(QSize(unbounded, unbounded));
    // The old bounds would forbid the new size: a window fixed at 300 wide could not become 400.
    // The minimum drops first so that it never exceeds the maximum.
    window.setGeometry(frame);
    window.setMinimumSize(frame.size());
    window.setMaximumSize(frame.size());
    const QVariant radius = window.property(kCornerRadius);
    if (radius.isValid())
        window.setMask(roundedShape(frame.size(), radius.toReal()));
}

void FloatingPanel::takeFocus(QQuickWindow &window)
{
    // The flag goes before activation is requested, since a window carrying it refuses the focus.
    window.setFlag(Qt::WindowDoesNotAcceptFocus, false);
    window.requestActivate();
}

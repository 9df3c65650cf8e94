/*
 * Turns the live Qt Quick scene into flat JSON by walking each visible window's items depth first,
 * parents ahead of their children. The walk hands down two values by copy, the opacity multiplied
 * so far and the screen area not yet clipped away, so one branch cannot affect its siblings.
 * Positions are global screen coordinates throughout.
 */
#include "UI/Shell/VisibleItems.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace {

QJsonArray rectangle(const QRectF &r)
{
    // Rounds outwards, so a partly covered pixel counts: x 10.4 with width 5.2 ends at 15.6 and
    // becomes x 10, width 6.
    const QRect whole = r.toAlignedRect();
    return {whole.x(), whole.y(), whole.width(), whole.height()};
}

QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    // "PillButton_QMLTYPE_12" and "QQuickText" read as "PillButton" and "Text"
    const auto cut = name.indexOf(QLatin1String("_QML"));
    if (cut > 0)
        name.truncate(cut);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

// The name a screen reader says, as the item's Accessible.name gives it.
QString accessibleName(const QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        // The attached object's class is private to Qt Quick, so it is found among the children by
        // class name.
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

void walk(QQuickItem *item, QRectF shownArea, qreal opacity, QJsonArray &out)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    // Leaves out the whole subtree: three nested items at 0.2 multiply to 0.008, below the limit.
    if (opacity < 0.01)
        return;
    const QRectF whole(item->mapToGlobal(QPointF(0, 0)), QSizeF(item->width(), item->height()));
    const QRectF shown = whole.intersected(shownArea);
    const QString name = item->objectName();
    const QVariant text = item->property("text");
    const bool hasText = text.userType() == QMetaType::QString && !text.toString().isEmpty();
    // a menu's or a popup's surface, named or not, so that its place can be told
    const bool popup = item->inherits("QQuickPopupItem");
    // An item that fails this test gets no entry, but its children are still visited, as they may
    // have names or reach outside it.
    if ((!name.isEmpty() || hasText || popup || !accessibleName(item).isEmpty()) && !shown.isEmpty()) {
        QJsonObject entry{{QStringLiteral("name"), name},
                          {QStringLiteral("type"), typeName(item)},
                          {QStringLiteral("rect"), rectangle(shown)},
                          {QStringLiteral("size"), QJsonArray{item->width(), item->height()}},
                          {QStringLiteral("enabled"), item->isEnabled()}};
        if (hasText)
            entry.insert(QStringLiteral("text"), text.toString());
        const QString accessible = accessibleName(item);
        if (!accessible.isEmpty())
            entry.insert(QStringLiteral("accessible"), accessible);
        for (const char *flag : {"checked", "truncated"}) {
            const QVariant value = item->property(flag);
            if (value.userType() == QMetaType::Bool)
                entry.insert(QLatin1String(flag), value.toBool());
        }
        out.append(entry);
    }
    // Without clip, children may draw outside their parent, so the area stays as it was. With a
    // clip spanning x 0 to 100, a child from 80 to 130 is reported as 80 to 100.
    if (item->clip())
        shownArea = shown;
    for (QQuickItem *child : item->childItems())
        walk(child, shownArea, opacity, out);
}

} // namespace

namespace VisibleItems {

QJsonArray describe(QQuickWindow *window)
{
    QJsonArray items;
    // Starting from 1.0 leaves the window's own opacity out, so a window faded to 0 still lists
    // its items.
    if (window->contentItem())
        walk(window->contentItem(), QRectF(window->geometry()), 1.0, items);
    return items;
}

QJsonArray describe()
{
    QJsonArray windows;
    for (QWindow *top : QGuiApplication::topLevelWindows()) {
        auto *window = qobject_cast<QQuickWindow *>(top);
        if (!window || !window->isVisible())
            continue;
        const QString name = window->objectName().isEmpty() ? window->title() : window->objectName();
        const QRect screen = window->screen() ? window->screen()->geometry() : QRect();
        windows.append(QJsonObject{{QStringLiteral("window"), name},
                                   {QStringLiteral("rect"), rectangle(QRectF(window->geometry()))},
                                   {QStringLiteral("screen"), rectangle(QRectF(screen))},
                                   {QStringLiteral("items"), describe(window)}});
    }
    return windows;
}

} // namespace VisibleItems

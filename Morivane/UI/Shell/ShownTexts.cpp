/*
 * Walks the item tree of the gallery window and gathers the text a person could read. Gallery
 * answers a bus call by finding the window and passing its content item to of, which recurses
 * through collect.
 */
#include "UI/Shell/ShownTexts.h"

#include "UI/Shell/WindowCoordinator.h"

#include <QDBusConnection>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
void collect(QQuickItem *item, const QRectF &window, QStringList &texts)
{
    // Stops the whole branch, since a fully transparent parent hides its children whatever their
    // own opacity.
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        const auto text = item->property("text").toString().trimmed();
        const auto place = item->mapRectToScene(item->boundingRect());
        // Touching the window in part is enough; text scrolled wholly outside is left out.
        if (!text.isEmpty() && place.intersects(window))
            texts.append(text);
    }
    for (QQuickItem *child : item->childItems())
        collect(child, window, texts);
}
} // namespace

bool ShownTexts::offer()
{
    return QDBusConnection::sessionBus().registerObject(QString::fromLatin1(kPath), this,
                                                        QDBusConnection::ExportScriptableSlots);
}

QStringList ShownTexts::of(QQuickItem *root)
{
    QStringList texts;
    if (root && root->window())
        collect(root, QRectF(QPointF(0, 0), root->window()->size()), texts);
    return texts;
}

QStringList ShownTexts::Gallery() const
{
    auto *window = qobject_cast<QQuickWindow *>(WindowCoordinator::galleryWindow(false));
    return window ? of(window->contentItem()) : QStringList();
}

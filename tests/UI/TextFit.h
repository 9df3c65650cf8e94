#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>

#include <functional>

// What a person sees of a page's texts: every visible text item whole, and
// no two drawn over each other. A text whose view asks for one line with an
// ellipsis may be cut: the caller names it (its object name, or that of the
// nearest named item around it) with the reason.
namespace TextFit {

struct MayBeCut
{
    const char *name;
    const char *reason;
};

struct Shown
{
    QQuickItem *item;
    QRectF rect; // the drawn text, on the scene, inside every clip around it
    QString name;
    const QQuickItem *popup; // the menu or popup it is drawn in, none on the page
};

inline const QQuickItem *popupOf(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->inherits("QQuickPopupItem"))
            return it;
    }
    return nullptr;
}

inline QString nameOf(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->objectName().isEmpty())
            return it->objectName();
    }
    return {};
}

// The texts drawn now under `root`: visible, not transparent, with a text,
// and not wholly clipped away.
inline QList<Shown> shownTexts(QQuickItem *root)
{
    QList<Shown> shown;
    const std::function<void(QQuickItem *, qreal, QRectF)> walk = [&](QQuickItem *item, qreal opacity, QRectF clip) {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity < 0.05)
            return;
        if (item->clip())
            clip = clip.intersected(item->mapRectToScene(item->boundingRect()));
        if (clip.isEmpty())
            return;
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
            const QRectF rect = item->mapRectToScene(item->boundingRect()).intersected(clip);
            if (!rect.isEmpty())
                shown.append({item, rect, nameOf(item), popupOf(item)});
        }
        for (QQuickItem *child : item->childItems())
            walk(child, opacity, clip);
    };
    const QRectF window = root->window() ? QRectF(QPointF(), root->window()->size()) : QRectF(-1e6, -1e6, 2e6, 2e6);
    walk(root, 1, window);
    return shown;
}

inline QString describe(const Shown &text)
{
    return QStringLiteral("\"%1\" (%2, at %3,%4 %5 × %6)")
        .arg(text.item->property("text").toString().left(60), text.name)
        .arg(text.rect.x())
        .arg(text.rect.y())
        .arg(text.rect.width())
        .arg(text.rect.height());
}

// One line per text cut without leave, and per pair of texts drawn over each
// other by more than a pixel each way; a menu or popup covers the page by
// design, so only texts of the same layer are compared.
inline QStringList faults(QQuickItem *root, const QList<MayBeCut> &mayBeCut = {})
{
    QStringList found;
    const auto texts = shownTexts(root);
    for (const auto &text : texts) {
        if (!text.item->property("truncated").toBool())
            continue;
        const bool allowed = std::any_of(mayBeCut.cbegin(), mayBeCut.cend(), [&](const MayBeCut &m) {
            return text.name == QLatin1String(m.name) || text.item->objectName() == QLatin1String(m.name);
        });
        if (!allowed)
            found << QStringLiteral("cut: ") + describe(text);
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (texts[i].popup != texts[j].popup)
                continue;
            const QRectF both = texts[i].rect.intersected(texts[j].rect);
            if (both.width() > 1 && both.height() > 1)
                found << QStringLiteral("over each other: ") + describe(texts[i]) + QStringLiteral(" and ") + describe(texts[j]);
        }
    }
    return found;
}

// What is wrong with an open menu (a menu of the toolkit): its surface not
// wholly inside its window, a row narrower than what it holds, a text that
// runs past the surface's edge or is cut.
inline QStringList menuFaults(QObject *menu)
{
    auto *content = menu->property("contentItem").value<QQuickItem *>();
    if (!menu->property("opened").toBool() || !content || !content->parentItem() || !content->window())
        return {QStringLiteral("the menu is not open")};
    QStringList found;
    QQuickItem *surface = content->parentItem();
    const QRectF shown = surface->mapRectToScene(surface->boundingRect());
    const QRectF window(QPointF(), content->window()->size());
    const auto where = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3 × %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
        found << QStringLiteral("outside its window: ") + where(shown) + QStringLiteral(" in ") + where(window);
    const int rows = menu->property("count").toInt();
    for (int i = 0; i < rows; ++i) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
        if (row && row->isVisible() && row->implicitWidth() > row->width() + 0.5)
            found << QStringLiteral("row %1 \"%2\" needs %3, has %4")
                         .arg(i)
                         .arg(row->property("text").toString())
                         .arg(row->implicitWidth())
                         .arg(row->width());
    }
    for (const Shown &text : shownTexts(surface)) {
        const QRectF whole = text.item->mapRectToScene(QRectF(0, 0, text.item->property("contentWidth").toReal(),
                                                              text.item->property("contentHeight").toReal()));
        if (!shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(whole))
            found << QStringLiteral("past the menu's edge: ") + describe(text);
    }
    found += faults(surface);
    return found;
}

} // namespace TextFit

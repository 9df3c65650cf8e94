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

} // namespace TextFit

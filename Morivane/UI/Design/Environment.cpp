/*
 * Resolves inherited values through a chain of attached objects, one for each ancestor. Each
 * object stores only what was set on it, and a getter with nothing stored asks the parent, up to
 * the default at the top. Setters and relinking run inside whileWatching, which compares the
 * resolved values before and after and signals the differences. A parent's signal is passed on
 * only where the value is not set locally, so a change travels down until an object that overrides
 * it.
 */
#include "UI/Design/Environment.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

Environment::Environment(QObject *owner)
    : QObject(owner)
{
    // An item can be created before it has a visual parent or be moved later, and the chain must
    // follow it.
    if (auto *item = qobject_cast<QQuickItem *>(owner))
        connect(item, &QQuickItem::parentChanged, this, &Environment::relink);
    relink();
}

Environment *Environment::qmlAttachedProperties(QObject *owner)
{
    return new Environment(owner);
}

// For an item the way up is its visual parent, which can differ from its QObject parent. Creating
// the ancestor's object runs its own constructor and relink, so one call builds the whole chain
// upwards.
Environment *Environment::findAncestor() const
{
    QObject *up = nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(parent()))
        up = item->parentItem();
    else if (parent())
        up = parent()->parent();
    if (!up)
        return nullptr;
    // every ancestor gets its own attached object, so that a value set later
    // on any of them reaches this one through the chain
    return qobject_cast<Environment *>(qmlAttachedPropertiesObject<Environment>(up, true));
}

// Runs `change` and emits the change signals of every value it changed.
template<typename F>
void Environment::whileWatching(F change)
{
    // Resolved values, not the stored ones: setting a value equal to the inherited one emits
    // nothing, while setting interfaceClaire alone can also change interfaceLightness.
    const bool claire = interfaceClaire();
    const double lightness = interfaceLightness();
    const bool contemplationBefore = contemplation();
    const QString rayon = rayonMontre();
    const QQuickItem *backdrop = glassBackdrop();
    change();
    if (claire != interfaceClaire())
        Q_EMIT interfaceClaireChanged();
    if (lightness != interfaceLightness())
        Q_EMIT interfaceLightnessChanged();
    if (contemplationBefore != contemplation())
        Q_EMIT contemplationChanged();
    if (rayon != rayonMontre())
        Q_EMIT rayonMontreChanged();
    if (backdrop != glassBackdrop())
        Q_EMIT glassBackdropChanged();
}

void Environment::relink()
{
    whileWatching([this] {
        // The old parent's links go before the new parent is taken; otherwise its changes would
        // still be passed on here.
        for (const auto &link : std::as_const(m_links))
            disconnect(link);
        m_links.clear();
        m_parent = findAncestor();
        if (!m_parent)
            return;
        m_links << connect(m_parent, &Environment::interfaceClaireChanged, this, [this] {
            if (!m_claire)
                Q_EMIT interfaceClaireChanged();
        });
        // A local interfaceClaire also fixes the lightness, so either one blocks the parent's
        // signal, in step with the getter.
        m_links << connect(m_parent, &Environment::interfaceLightnessChanged, this, [this] {
            if (!m_lightness && !m_claire)
                Q_EMIT interfaceLightnessChanged();
        });
        m_links << connect(m_parent, &Environment::contemplationChanged, this, [this] {
            if (!m_contemplation)
                Q_EMIT contemplationChanged();
        });
        m_links << connect(m_parent, &Environment::rayonMontreChanged, this, [this] {
            if (!m_rayon)
                Q_EMIT rayonMontreChanged();
        });
        m_links << connect(m_parent, &Environment::glassBackdropChanged, this, [this] {
            if (!m_backdrop)
                Q_EMIT glassBackdropChanged();
        });
    });
}

bool Environment::interfaceClaire() const
{
    if (m_claire)
        return *m_claire;
    return m_parent ? m_parent->interfaceClaire() : false;
}

void Environment::setInterfaceClaire(bool claire)
{
    whileWatching([&] { m_claire = claire; });
}

void Environment::resetInterfaceClaire()
{
    whileWatching([&] { m_claire.reset(); });
}

double Environment::interfaceLightness() const
{
    if (m_lightness)
        return *m_lightness;
    // Before the parent is asked, so an item that sets only interfaceClaire is not given an
    // ancestor's lightness.
    if (m_claire)
        return *m_claire ? 1 : 0;
    return m_parent ? m_parent->interfaceLightness() : 0;
}

void Environment::setInterfaceLightness(double lightness)
{
    whileWatching([&] { m_lightness = lightness; });
}

bool Environment::contemplation() const
{
    if (m_contemplation)
        return *m_contemplation;
    return m_parent ? m_parent->contemplation() : false;
}

void Environment::setContemplation(bool on)
{
    whileWatching([&] { m_contemplation = on; });
}

// The nearest object with a stored value owns the mode, even when that value is false.
const Environment *Environment::contemplationOwner() const
{
    for (auto *e = this; e; e = e->m_parent)
        if (e->m_contemplation)
            return e;
    return nullptr;
}

void Environment::requestContemplation(bool on)
{
    // Only signals the owner and changes no value here; contemplation moves once setContemplation
    // is called.
    if (auto *owner = contemplationOwner())
        Q_EMIT const_cast<Environment *>(owner)->contemplationWanted(on);
}

QString Environment::rayonMontre() const
{
    if (m_rayon)
        return *m_rayon;
    return m_parent ? m_parent->rayonMontre() : QString();
}

void Environment::setRayonMontre(const QString &shelf)
{
    whileWatching([&] { m_rayon = shelf; });
}

void Environment::resetRayonMontre()
{
    whileWatching([&] { m_rayon.reset(); });
}

QQuickItem *Environment::glassBackdrop() const
{
    if (m_backdrop)
        return *m_backdrop;
    return m_parent ? m_parent->glassBackdrop() : nullptr;
}

void Environment::setGlassBackdrop(QQuickItem *backdrop)
{
    // A null backdrop is stored as a set value, so it hides an ancestor's backdrop from the
    // subtree. The QPointer turns null when the item is destroyed, and the getter then returns
    // null without asking the parent.
    whileWatching([&] { m_backdrop = QPointer<QQuickItem>(backdrop); });
}

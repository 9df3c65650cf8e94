/*
 * Derives the switch's texts and the value a click writes from one flag, m_clair, which is set
 * from outside. A click hands nextSetting() to the appearance object and leaves m_clair alone, so
 * the switch turns when setClair() is called.
 */
#include "UI/Shell/CrepusculeToggleModel.h"

#include "Services/System/Appearance.h"

CrepusculeToggleModel::CrepusculeToggleModel(QObject *parent)
    : QObject(parent)
{
}

QObject *CrepusculeToggleModel::appearanceObject() const
{
    return m_appearance;
}

void CrepusculeToggleModel::setAppearanceObject(QObject *appearance)
{
    // An object of another type casts to null and so unlinks the current one; click() then does
    // nothing.
    auto *typed = qobject_cast<Appearance *>(appearance);
    if (typed == m_appearance)
        return;
    m_appearance = typed;
    Q_EMIT appearanceChanged();
}

void CrepusculeToggleModel::setClair(bool clair)
{
    if (clair == m_clair)
        return;
    m_clair = clair;
    Q_EMIT clairChanged();
}

QString CrepusculeToggleModel::help() const
{
    return m_clair ? tr("Passer l'interface en sombre") : tr("Passer l'interface en clair");
}

QString CrepusculeToggleModel::accessibleName()
{
    return tr("Interface sombre");
}

QString CrepusculeToggleModel::accessibleValue() const
{
    return m_clair ? tr("désactivée") : tr("activée");
}

QVariantList CrepusculeToggleModel::spots()
{
    return {QPointF(40, 8), QPointF(54, 19), QPointF(68, 8), QPointF(82, 19), QPointF(96, 8), QPointF(110, 19)};
}

void CrepusculeToggleModel::click()
{
    if (m_appearance)
        m_appearance->setSetting(nextSetting());
}

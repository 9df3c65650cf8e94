/*
 * Each phrase is a whole translatable text, chosen by comparing the count with 2, since French
 * keeps the singular for zero and one.
 */
#include "UI/Design/Plural.h"

QString Plural::pieces(qint64 count)
{
    // Tested first, because the singular branch below would take zero as well.
    if (count == 0)
        return tr("aucune scène");
    if (count < 2)
        return tr("1 scène");
    return tr("%1 scènes").arg(count);
}

QString Plural::seconds(qint64 count)
{
    if (count < 2)
        return tr("Retour automatique dans 1 seconde");
    return tr("Retour automatique dans %1 secondes").arg(count);
}

QString Plural::sounds(qint64 count)
{
    if (count == 0)
        return tr("Aucun");
    if (count < 2)
        return tr("1 son");
    return tr("%1 sons").arg(count);
}

QString Plural::files(qint64 count)
{
    if (count < 2)
        return tr("1 fichier");
    return tr("%1 fichiers").arg(count);
}

QString Plural::added(qint64 count)
{
    if (count < 2)
        return tr("1 ajouté à Mes fonds.");
    return tr("%1 ajoutés à Mes fonds.").arg(count);
}

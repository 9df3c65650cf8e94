#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one place where a count becomes a French phrase, so that every page
// words counts alike. Counts are written in plain digits, never grouped.
class Plural : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "aucune scène", "1 scène", "12 scènes".
    Q_INVOKABLE static QString pieces(qint64 count);
    // "Retour automatique dans 1 seconde" up to 1, then "… N secondes".
    Q_INVOKABLE static QString seconds(qint64 count);
    // "Aucun", "1 son", "N sons".
    Q_INVOKABLE static QString sounds(qint64 count);
    // "1 fichier" up to 1, then "N fichiers".
    Q_INVOKABLE static QString files(qint64 count);
    // "1 ajouté à Mes fonds." up to 1, then "N ajoutés à Mes fonds.".
    Q_INVOKABLE static QString added(qint64 count);
};

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How a key combination is written for the user, the one way every menu,
// row and key cap writes it: the portable text of the bindings ("Ctrl+Return",
// "Ctrl+Alt+Right", "Space") with the named keys in the interface language
// ("Ctrl+Entrée", "Ctrl+Alt+Droite", "Espace"); modifiers and letters stay.
class KeyText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString display(const QString &portable);
};

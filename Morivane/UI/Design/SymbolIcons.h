#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The interface's view of the one symbol table (the system-symbol names and
// the application's own "ic-…" names), mapped to the ligatures of the
// Material Icons font.
class SymbolIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The ligature, or the empty text for a name the table lacks.
    Q_INVOKABLE static QString ligature(const QString &name);
};

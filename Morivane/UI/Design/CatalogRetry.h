#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Catalog;

// What the catalogue-unavailable view does with the catalogue: it tells
// whether the online source is in use, and loads again, switching to the
// online source first when the local one was in use.
class CatalogRetry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *catalog READ catalogObject WRITE setCatalogObject NOTIFY catalogChanged)
    Q_PROPERTY(bool remote READ isRemote NOTIFY remoteChanged)

public:
    using QObject::QObject;

    QObject *catalogObject() const;
    void setCatalogObject(QObject *catalog);
    bool isRemote() const;

    // Starts a load and returns at once; the catalogue keeps the latest.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void catalogChanged();
    void remoteChanged();

private:
    QPointer<Catalog> m_catalog;
    QMetaObject::Connection m_sourceLink;
};

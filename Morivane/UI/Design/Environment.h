#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Values an item hands down to everything inside it, attached as
// `Environment.<value>`. An item that sets a value sets it for its subtree;
// an item that sets none sees its nearest ancestor's, or the default.
//
// - `interfaceClaire`: the interface is in its light look (default false).
// - `interfaceLightness`: where the look stands between dark (0) and light
//   (1) while the scheme turns; an item that sets `interfaceClaire` alone
//   sets it to 0 or 1 for its subtree.
// - `contemplation`: the full-frame mode. The item that sets it owns it and
//   hears `contemplationWanted` when a descendant asks to change it; without
//   such an item it reads false and asking changes nothing.
// - `rayonMontre`: the shelf the surrounding page shows ("" for none).
// - `glassBackdrop`: the scene picture that lies behind the glass panels
//   (an item whose picture covers it, cropped), which they draw blurred.
class Environment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Environment is only attached")
    QML_ATTACHED(Environment)
    Q_PROPERTY(bool interfaceClaire READ interfaceClaire WRITE setInterfaceClaire RESET resetInterfaceClaire NOTIFY interfaceClaireChanged)
    Q_PROPERTY(double interfaceLightness READ interfaceLightness WRITE setInterfaceLightness NOTIFY interfaceLightnessChanged)
    Q_PROPERTY(bool contemplation READ contemplation WRITE setContemplation NOTIFY contemplationChanged)
    Q_PROPERTY(QString rayonMontre READ rayonMontre WRITE setRayonMontre RESET resetRayonMontre NOTIFY rayonMontreChanged)
    Q_PROPERTY(QQuickItem *glassBackdrop READ glassBackdrop WRITE setGlassBackdrop NOTIFY glassBackdropChanged)

public:
    explicit Environment(QObject *owner);
    static Environment *qmlAttachedProperties(QObject *owner);

    bool interfaceClaire() const;
    void setInterfaceClaire(bool claire);
    void resetInterfaceClaire();

    double interfaceLightness() const;
    void setInterfaceLightness(double lightness);

    bool contemplation() const;
    void setContemplation(bool on);
    // Asks the owner of `contemplation` to change it.
    Q_INVOKABLE void requestContemplation(bool on);

    QString rayonMontre() const;
    void setRayonMontre(const QString &shelf);
    void resetRayonMontre();

    QQuickItem *glassBackdrop() const;
    void setGlassBackdrop(QQuickItem *backdrop);

Q_SIGNALS:
    void interfaceClaireChanged();
    void interfaceLightnessChanged();
    void contemplationChanged();
    void rayonMontreChanged();
    void glassBackdropChanged();
    // Heard by the item that set `contemplation`.
    void contemplationWanted(bool on);

private:
    void relink();
    Environment *findAncestor() const;
    const Environment *contemplationOwner() const;
    template<typename F>
    void whileWatching(F change);

    QPointer<Environment> m_parent;
    std::optional<bool> m_claire;
    std::optional<double> m_lightness;
    std::optional<bool> m_contemplation;
    std::optional<QString> m_rayon;
    std::optional<QPointer<QQuickItem>> m_backdrop;
    QList<QMetaObject::Connection> m_links;
};

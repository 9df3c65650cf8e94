#pragma once

#include "Model/RotationPool.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The schedule page's rotation column: the mode and interval pills, the
// pool menu and its note, and the two immediate actions with the states that
// keep a second pose from being queued while one runs. It stores nothing of
// its own: every choice goes to the rotation service, which keeps it.
class RotationColumn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RotationService *rotation READ rotation WRITE setRotation NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)

    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(bool isOff READ isOff NOTIFY changed)
    Q_PROPERTY(bool isInterval READ isInterval NOTIFY changed)
    // {mode, label, accessibleName, chosen}
    Q_PROPERTY(QVariantList modes READ modes NOTIFY changed)
    // {hours, label, chosen}
    Q_PROPERTY(QVariantList intervals READ intervals NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString poolTitle READ poolTitle NOTIFY changed)
    Q_PROPERTY(QString poolNote READ poolNote NOTIFY changed)
    // {key, label} and {separator: true}, in the menu's order
    Q_PROPERTY(QVariantList poolChoices READ poolChoices CONSTANT)
    Q_PROPERTY(bool canRotate READ canRotate NOTIFY changed)
    Q_PROPERTY(bool canPoseRandom READ canPoseRandom NOTIFY changed)

public:
    static constexpr std::array<int, 4> kIntervals = {1, 3, 6, 12};

    explicit RotationColumn(QObject *parent = nullptr);
    ~RotationColumn() override;

    RotationService *rotation() const { return m_rotation; }
    void setRotation(RotationService *rotation);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);

    QString mode() const;
    bool isOff() const;
    bool isInterval() const;
    QVariantList modes() const;
    QVariantList intervals() const;
    QString status() const;
    QString poolTitle() const;
    QString poolNote() const;
    static QVariantList poolChoices();
    bool canRotate() const;
    bool canPoseRandom() const;

    Q_INVOKABLE void chooseMode(const QString &mode);
    Q_INVOKABLE void chooseInterval(int hours);
    Q_INVOKABLE void choosePool(const QString &key);
    // "Suivante" and "Au hasard": the tasks run on; their outcome reaches the
    // user through the engine's notices.
    Q_INVOKABLE void rotateNow();
    Q_INVOKABLE void poseRandom();
    QCoro::Task<> rotateNowTask();
    QCoro::Task<> poseRandomTask();

    // The pool's summary: a favourites pool with fewer than two favourites
    // asks for more; otherwise the count of scenes a rotation may pose.
    static QString poolNote(const RotationPool &pool, qsizetype favorites, qsizetype candidates);

Q_SIGNALS:
    void servicesChanged();
    void changed();

private:
    QPointer<RotationService> m_rotation;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
};

#pragma once

#include "Model/Piece.h"
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Design/InterfaceClock.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class Catalog;
class WallpaperService;

// The home hero's still and loop: the still that fits the sky in force,
// decoded at window size (the thumbnail standing in while a missing still
// downloads), and the scene's loop once its file is on disk, fetched in the
// background when it is missing. A load starts for each new hero key; a
// result that arrives after the key or the scene changed is dropped. The
// still's identity decides whether the hero cross-fades: the same still
// replaced in place (a thumbnail by its full picture) does not.
class HeroLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY servicesChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY loopChanged)
    // the day strip's hovered moment, empty when none
    Q_PROPERTY(QString hoveredName READ hoveredName WRITE setHoveredName NOTIFY loopChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY pictureChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QUrl loop READ loop NOTIFY loopChanged)
    Q_PROPERTY(int loopReadyTick READ loopReadyTick NOTIFY loopChanged)

public:
    using QObject::QObject;
    ~HeroLoader() override;

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QString hoveredName() const { return m_hoveredName; }
    void setHoveredName(const QString &name);

    QUrl source() const { return m_picture.source(); }
    // the still's path, or the scene's identifier for a stand-in picture
    QString identity() const;
    QString sourcePath() const { return m_sourcePath; }
    const QImage &image() const { return m_image; }
    bool failed() const { return m_failed; }
    // The loop to play, only while loops are on and motion is not reduced,
    // and only once its file is on disk.
    QUrl loop() const;
    int loopReadyTick() const { return m_loopReadyTick; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void pieceChanged();
    void keyChanged();
    void servicesChanged();
    void pictureChanged();
    void failedChanged();
    void loopChanged();
    // The hero's still is on screen: time to fetch its neighbours.
    void stillShown(const QVariant &piece);

private:
    void restart();
    QCoro::Task<> load(quint64 generation, Piece piece);
    void show(const QImage &image, const QString &path);
    void clear();
    void setFailed(bool failed);
    QDateTime now() const;

    std::optional<Piece> m_piece;
    QString m_key;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<InterfaceClock> m_clock;
    bool m_reduceMotion = false;
    QString m_hoveredName;
    bool m_complete = false;
    QImage m_image;
    QString m_sourcePath;
    HeldSceneImage m_picture;
    bool m_failed = false;
    int m_loopReadyTick = 0;
    quint64 m_generation = 0;
    QMetaObject::Connection m_loopsWatch;
};

#pragma once

#include "Model/Piece.h"
#include "UI/Cards/SceneImageProvider.h"
#include "UI/Design/InterfaceClock.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class Catalog;
class WallpaperService;

// The picture of one scene for the sky in force, for a whole window: the
// still that fits the weather, the sun and the season, from the memory
// cache when it is there, else decoded or downloaded. With
// `followBackdrop` the scene is the one behind the pages (the posted one,
// else a default scene). The picture reaches the view as an
// "image://scene/…" address; `identity` names the still it stands for, so
// that a view fades only when the new still's picture has arrived.
class SceneImageLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(bool followBackdrop READ followBackdrop WRITE setFollowBackdrop NOTIFY followBackdropChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    Q_PROPERTY(WallpaperService *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    // The view is on screen; off screen nothing is held or loaded.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY pictureChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
    // There is a scene to draw.
    Q_PROPERTY(bool hasPiece READ hasPiece NOTIFY hasPieceChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    using QObject::QObject;
    ~SceneImageLoader() override;

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    // The scene drawn: the one given, or the backdrop's.
    std::optional<Piece> shownPiece() const;
    bool followBackdrop() const { return m_followBackdrop; }
    void setFollowBackdrop(bool follow);
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *engine() const;
    void setEngine(WallpaperService *engine);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    QUrl source() const { return m_picture.source(); }
    QString identity() const { return m_identity; }
    QString key() const;
    bool hasPiece() const { return m_hasPiece; }
    bool isLoading() const { return m_loading; }
    // The still that fits the sky now.
    std::optional<QUrl> activeStill() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void pieceChanged();
    void followBackdropChanged();
    void catalogChanged();
    void engineChanged();
    void clockChanged();
    void activeChanged();
    void pictureChanged();
    void keyChanged();
    void hasPieceChanged();
    void loadingChanged();

private:
    void watch();
    void restart();
    QCoro::Task<> load(quint64 generation, Piece piece, QUrl still);
    void show(const QImage &image, const QUrl &still);
    void clear();
    void setLoading(bool loading);

    std::optional<Piece> m_piece;
    bool m_followBackdrop = false;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_engine;
    QPointer<InterfaceClock> m_clock;
    bool m_active = true;
    bool m_complete = false;
    QString m_loadedKey;
    HeldSceneImage m_picture;
    QString m_identity;
    bool m_loading = false;
    bool m_hasPiece = false;
    quint64 m_generation = 0;
    QList<QMetaObject::Connection> m_watch;
};

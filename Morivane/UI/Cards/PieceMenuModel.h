#pragma once

#include "Model/Piece.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AudioLibrary;
class AudioMixer;
class Catalog;
class WallpaperService;

// The context menu of a scene: pose it on every display, listen to or
// pause its ambiance, add it to or remove it from the favourites. Its
// titles and enabled states follow the services; its actions call them.
class PieceMenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_MOC_INCLUDE("Services/Audio/AudioMixer.h")
    Q_MOC_INCLUDE("Services/Audio/AudioLibrary.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *engine READ engine WRITE setEngine NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(bool isPosted READ isPosted NOTIFY changed)
    Q_PROPERTY(bool previewingThis READ previewingThis NOTIFY changed)
    Q_PROPERTY(bool sceneSoundPlaying READ sceneSoundPlaying NOTIFY changed)
    Q_PROPERTY(bool soundActive READ soundActive NOTIFY changed)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)
    Q_PROPERTY(QString poseTitle READ poseTitle NOTIFY changed)
    Q_PROPERTY(bool poseEnabled READ poseEnabled NOTIFY changed)
    Q_PROPERTY(QString soundTitle READ soundTitle NOTIFY changed)
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY changed)
    Q_PROPERTY(bool showsFavorite READ showsFavorite NOTIFY pieceChanged)
    Q_PROPERTY(QString favoriteTitle READ favoriteTitle NOTIFY changed)

public:
    // What the sound item does now.
    enum class SoundCase { endPreview, pause, selectScene, startPreview };

    using QObject::QObject;

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *engine() const;
    void setEngine(WallpaperService *engine);
    AudioMixer *mixer() const;
    void setMixer(AudioMixer *mixer);
    AudioLibrary *library() const;
    void setLibrary(AudioLibrary *library);

    bool isPosted() const;
    bool previewingThis() const;
    bool sceneSoundPlaying() const;
    bool soundActive() const { return previewingThis() || sceneSoundPlaying(); }
    bool isFavorite() const;
    QString poseTitle() const;
    bool poseEnabled() const;
    QString soundTitle() const;
    bool soundEnabled() const;
    SoundCase soundCase() const;
    // The user's own imports have no favourite item.
    bool showsFavorite() const;
    QString favoriteTitle() const;

    // Poses the scene on every connected display; the engine reports how it went.
    Q_INVOKABLE void pose();
    Q_INVOKABLE void sound();
    // Toggles the favourite and says so in a notice.
    Q_INVOKABLE void toggleFavorite();

Q_SIGNALS:
    void pieceChanged();
    void servicesChanged();
    void changed();

private:
    void watch();

    std::optional<Piece> m_piece;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_engine;
    QPointer<AudioMixer> m_mixer;
    QPointer<AudioLibrary> m_library;
    QList<QMetaObject::Connection> m_watch;
};

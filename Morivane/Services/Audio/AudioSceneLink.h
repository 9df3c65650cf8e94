#pragma once

#include "Model/Piece.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class AudioMixer;
class Catalog;
class WallpaperService;

// Makes the sound follow the posted scene and the sky in force: whenever
// something that decides the scene ambiance changes (the scene, the sky,
// the season, the cold, the user's poses, the sizes of the two catalogues),
// it hands the scene and the sky to the mixer, once per batch of changes.
// It also keeps what the system's now-playing controls show of the scene:
// its title and its thumbnail, told by `sceneShown` to whoever presents them.
// Main thread; the services must outlive it.
class AudioSceneLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY sceneShown)
    Q_PROPERTY(QUrl artwork READ artwork NOTIFY sceneShown)

public:
    static constexpr QStringView kNoScene = u"Morivane";

    // Starts observing, then applies once.
    AudioSceneLink(AudioMixer &mixer, WallpaperService &wallpaper, Catalog &catalog, QObject *parent = nullptr);

    // Hands the scene and the sky to the mixer when the scene key changed
    // since the last time; safe to call at any time.
    void apply();

    // The key of what decides the scene ambiance, as the last `apply` saw it.
    std::optional<QString> lastKey() const { return m_lastKey; }
    // The posted scene's title, "Morivane" without a scene.
    QString subtitle() const { return m_subtitle; }
    // The posted scene's thumbnail file; empty when it could not be read.
    QUrl artwork() const { return m_artwork; }

Q_SIGNALS:
    // The subtitle was set, or the artwork: the now-playing information is due.
    void sceneShown();

private:
    std::optional<Piece> postedPiece() const;
    void scheduleApply();
    QCoro::Task<> loadArtwork(Piece piece);

    AudioMixer &m_mixer;
    WallpaperService &m_wallpaper;
    Catalog &m_catalog;
    std::optional<QString> m_lastKey;
    int m_lastUserApplies = 0;
    bool m_applyDue = false;
    // the scene the last `apply` posted: an artwork is shown only for it
    std::optional<QString> m_shownSceneID;
    QString m_subtitle = kNoScene.toString();
    QUrl m_artwork;
};

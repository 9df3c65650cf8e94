#pragma once

#include "Model/Piece.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AudioMixer;
class Catalog;
class WallpaperService;

// The pill buttons under the home caption: for a scene that is not on the
// desktop, the button that poses it on every display; for the posted scene,
// the ambient-sound button (listen or pause) and, while sound plays, the
// link that names what plays and opens the ambiance page.
class HomeActionsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Audio/AudioMixer.h")
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(bool onDesktop READ onDesktop NOTIFY actionsChanged)
    Q_PROPERTY(bool poseEnabled READ poseEnabled NOTIFY actionsChanged)
    Q_PROPERTY(QString poseTooltip READ poseTooltip NOTIFY actionsChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY actionsChanged)
    Q_PROPERTY(bool playable READ playable NOTIFY actionsChanged)
    Q_PROPERTY(QString soundTitle READ soundTitle NOTIFY actionsChanged)
    Q_PROPERTY(QString soundTooltip READ soundTooltip NOTIFY actionsChanged)
    Q_PROPERTY(bool showsLink READ showsLink NOTIFY actionsChanged)
    Q_PROPERTY(QString linkText READ linkText NOTIFY actionsChanged)

public:
    enum class SoundAction { pause, play, selectScene };

    using QObject::QObject;

    static QString poseTooltip(const QString &title);
    static SoundAction soundAction(bool isPlaying, bool hasSomethingToPlay);
    static QString soundTooltip(bool playable);
    // The music line when there is one, else the sounds line capitalised.
    static QString linkText(const std::optional<QString> &music, const QString &sounds);

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    AudioMixer *mixer() const;
    void setMixer(AudioMixer *mixer);

    bool onDesktop() const;
    bool poseEnabled() const;
    QString poseTooltip() const { return m_piece ? poseTooltip(m_piece->title) : QString(); }
    bool playing() const;
    bool playable() const;
    QString soundTitle() const;
    QString soundTooltip() const { return soundTooltip(playable()); }
    bool showsLink() const { return onDesktop() && playing(); }
    QString linkText() const;

    // Poses the scene on every display, as asked by the user; not awaited.
    Q_INVOKABLE void pose();
    Q_INVOKABLE void pressSound();

Q_SIGNALS:
    void pieceChanged();
    void servicesChanged();
    void actionsChanged();

private:
    void watch();

    std::optional<Piece> m_piece;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<AudioMixer> m_mixer;
    QList<QMetaObject::Connection> m_watch;
};

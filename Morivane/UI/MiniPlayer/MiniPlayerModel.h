#pragma once

#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/System/MiniPlayerControl.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the mini player's three layouts show, read off the services: the
// layout and its dimensions, the context menu and the corner buttons of the
// size, the header's lines, the sleep-timer button's frozen text and the
// sound tiles of the expanded layout. It keeps no state of its own.
class MiniPlayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MiniPlayerControl *mini READ mini WRITE setMini NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)

    // "compact", "normal" or "expanded"
    Q_PROPERTY(QString layout READ layout NOTIFY sizeChanged)
    Q_PROPERTY(int panelWidth READ panelWidth NOTIFY sizeChanged)
    Q_PROPERTY(int panelHeight READ panelHeight NOTIFY sizeChanged)
    // each {id, title} or {kind: "divider"}
    Q_PROPERTY(QVariantList menu READ menu NOTIFY sizeChanged)
    // each {id, icon, help, rotation}
    Q_PROPERTY(QVariantList corners READ corners NOTIFY sizeChanged)
    Q_PROPERTY(int cornersWidth READ cornersWidth NOTIFY sizeChanged)

    Q_PROPERTY(QVariant piece READ piece NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    // the music line, "Aucune musique" without one
    Q_PROPERTY(QString musicLine READ musicLine NOTIFY textsChanged)
    Q_PROPERTY(QString soundsLine READ soundsLine NOTIFY textsChanged)
    // the compact strip's second line: the music, else the sounds
    Q_PROPERTY(QString compactLine READ compactLine NOTIFY textsChanged)
    // a track plays or is about to: the progress band shows it, dimmed
    // until it sounds
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY textsChanged)
    Q_PROPERTY(bool trackSounds READ trackSounds NOTIFY textsChanged)
    Q_PROPERTY(double bandOpacity READ bandOpacity NOTIFY textsChanged)
    // the sleep timer's text when no countdown runs
    Q_PROPERTY(QString timerText READ timerText NOTIFY textsChanged)
    // each {id, title, symbol, on, bar}: `bar` the level bar's share of the width
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY textsChanged)
    // shown instead of the tiles when the library has no sounds
    Q_PROPERTY(QString tilesStatus READ tilesStatus NOTIFY textsChanged)

public:
    static constexpr int kMaxTiles = 12;
    static constexpr double kTileVolume = 0.6;
    static constexpr double kMinBar = 0.08;

    explicit MiniPlayerModel(QObject *parent = nullptr);

    MiniPlayerControl *mini() const { return m_mini; }
    void setMini(MiniPlayerControl *mini);
    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    AudioLibrary *library() const { return m_library; }
    void setLibrary(AudioLibrary *library);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);

    MiniPlayerControl::Size size() const;
    QString layout() const;
    int panelWidth() const;
    int panelHeight() const;
    QVariantList menu() const;
    QVariantList corners() const;
    int cornersWidth() const;
    static int cornersWidth(int buttons) { return 22 * buttons + 4 * (buttons - 1); }

    QVariant piece() const;
    QString title() const { return m_texts.title; }
    QString musicLine() const;
    QString soundsLine() const;
    QString compactLine() const;
    QString timerText() const;
    bool hasTrack() const { return m_texts.hasTrack; }
    bool trackSounds() const { return m_texts.trackSounds; }
    double bandOpacity() const { return m_texts.trackSounds ? 1.0 : 0.65; }
    QVariantList tiles() const { return m_texts.tiles; }
    QString tilesStatus() const { return m_texts.tilesStatus; }

    // "Focus & Minuteur" without a timer, else the minutes left, after
    // "Focus · " for a focus cycle.
    static QString timerText(std::optional<int> minutes, bool focus);

    // A menu item or a corner button by its id ("gallery", "grow", "shrink", "close").
    Q_INVOKABLE void trigger(const QString &id);
    Q_INVOKABLE void toggleTile(const QString &soundID);
    // The source pill at that place of the wording's choices.
    Q_INVOKABLE void selectSource(int index);

Q_SIGNALS:
    void servicesChanged();
    void sizeChanged();
    void textsChanged();

private:
    struct Texts
    {
        QString title;
        std::optional<QString> music;
        QString sounds;
        std::optional<int> timerMinutes;
        bool focus = false;
        bool hasTrack = false;
        bool trackSounds = false;
        QVariantList tiles;
        QString tilesStatus;
        QString pieceID;
        bool operator==(const Texts &) const = default;
    };
    void relink();
    void refresh();
    Texts texts() const;

    QPointer<MiniPlayerControl> m_mini;
    QPointer<AudioMixer> m_mixer;
    QPointer<AudioLibrary> m_library;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QList<QMetaObject::Connection> m_links;
    Texts m_texts;
};

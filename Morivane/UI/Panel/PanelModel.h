#pragma once

#include "Model/Piece.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AudioLibrary;
class RotationService;
class SceneHost;
class UpdaterService;
class WallpaperService;
class WindowCoordinator;

namespace Platform {
class Clock;
class ClockTimer;
} // namespace Platform

// Every rule of the tray panel: what its scene section, its ambiance rows,
// its save row and its footer show, when each is enabled, and what each
// action calls. It keeps only the panel's own state (the naming form, the
// typed name, the favourite's bounce); everything else is read from the
// services, and `changed` tells whenever one of them moved.
class PanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tray panel")

    // scene section
    Q_PROPERTY(QVariant piece READ pieceValue NOTIFY changed)
    Q_PROPERTY(Catalog *catalog READ catalog CONSTANT)
    // for the shared audio controls (transport, progress, timer menu)
    Q_PROPERTY(AudioMixer *mixer READ mixer CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString sceneNote READ sceneNote NOTIFY changed)
    Q_PROPERTY(bool bareDesktop READ bareDesktop NOTIFY changed)
    Q_PROPERTY(bool bareDesktopEnabled READ bareDesktopEnabled NOTIFY changed)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY changed)
    Q_PROPERTY(bool randomEnabled READ randomEnabled NOTIFY changed)
    Q_PROPERTY(bool favoriteEnabled READ favoriteEnabled NOTIFY changed)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)
    Q_PROPERTY(bool favBounce READ favBounce NOTIFY favBounceChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // the animation row: shown for an animated scene
    Q_PROPERTY(bool animated READ animated NOTIFY changed)
    Q_PROPERTY(QString animationTitle READ animationTitle NOTIFY changed)

    // ambiance section
    Q_PROPERTY(bool showTitleLine READ showTitleLine NOTIFY changed)
    Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed)
    Q_PROPERTY(QString musicLine READ musicLine NOTIFY changed)
    Q_PROPERTY(QString soundsLine READ soundsLine NOTIFY changed)
    Q_PROPERTY(bool showNote READ showNote NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(QString sourceValue READ sourceValue NOTIFY changed)
    Q_PROPERTY(QString soundsValue READ soundsValue NOTIFY changed)
    Q_PROPERTY(QString timerValue READ timerValue NOTIFY changed)
    // each {kind: "item" | "divider", name, on}
    Q_PROPERTY(QVariantList sourceItems READ sourceItems NOTIFY changed)
    // each {id, title, on}
    Q_PROPERTY(QVariantList soundItems READ soundItems NOTIFY changed)

    // save row
    Q_PROPERTY(bool naming READ naming NOTIFY namingChanged)
    Q_PROPERTY(QString saveName READ saveName WRITE setSaveName NOTIFY saveNameChanged)
    Q_PROPERTY(bool canStartSaving READ canStartSaving NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY saveNameChanged)

    // footer
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY changed)
    // empty: no newer version known, no row
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY changed)
    Q_PROPERTY(QString openKeys READ openKeys CONSTANT)
    Q_PROPERTY(QString settingsKeys READ settingsKeys CONSTANT)
    Q_PROPERTY(QString quitKeys READ quitKeys CONSTANT)

public:
    struct Services
    {
        Catalog &catalog;
        WallpaperService &wallpaper;
        RotationService &rotation;
        UpdaterService &updater;
        AudioMixer &mixer;
        AudioLibrary &library;
    };
    // What happens outside the panel's services.
    struct Hooks
    {
        // the application comes to the front, even when another one is active
        std::function<void()> activate;
        // the application ends at once through its one quit path
        std::function<void()> terminate;
    };

    static constexpr auto kBounce = std::chrono::milliseconds(220);
    static constexpr double kSoundVolume = 0.6;

    PanelModel(Services services, SceneHost &host, WindowCoordinator &coordinator, Platform::Clock &clock,
               Hooks hooks, QObject *parent = nullptr);
    ~PanelModel() override;

    std::optional<Piece> posted() const;
    QVariant pieceValue() const;
    Catalog *catalog() const;
    AudioMixer *mixer() const { return &m_services.mixer; }
    QString title() const;
    QString sceneNote() const;
    bool bareDesktop() const;
    bool bareDesktopEnabled() const;
    bool nextEnabled() const;
    bool randomEnabled() const;
    bool favoriteEnabled() const { return posted().has_value(); }
    bool isFavorite() const;
    bool favBounce() const { return m_favBounce; }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool animated() const;
    QString animationTitle() const;

    bool showTitleLine() const;
    QString titleLine() const;
    QString musicLine() const;
    QString soundsLine() const;
    bool showNote() const;
    QString note() const;
    bool isPlaying() const;
    QString sourceValue() const;
    QString soundsValue() const;
    QString timerValue() const;
    QVariantList sourceItems() const;
    QVariantList soundItems() const;

    bool naming() const { return m_naming; }
    QString saveName() const { return m_saveName; }
    void setSaveName(const QString &name);
    bool canStartSaving() const;
    bool canSave() const;

    QString noticeText() const;
    bool noticeIsError() const;
    QString updateTitle() const;
    static QString openKeys();
    static QString settingsKeys();
    static QString quitKeys();

    // Spaces and tabs off both ends, nothing else.
    static QString trimmed(const QString &name);

    // scene section
    Q_INVOKABLE void next();
    Q_INVOKABLE void random();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleBareDesktop();
    Q_INVOKABLE void toggleAnimation();
    // ambiance rows: the source item at that index of `sourceItems`, a sound by id
    Q_INVOKABLE void selectSource(int index);
    Q_INVOKABLE void toggleSound(const QString &soundID);
    // save row
    Q_INVOKABLE void startNaming();
    Q_INVOKABLE void cancelNaming();
    // Saves the mix under the trimmed name; true when an ambiance was added.
    Q_INVOKABLE bool save();
    // footer
    Q_INVOKABLE void update();
    Q_INVOKABLE void openGallery();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void changed();
    void favBounceChanged();
    void reduceMotionChanged();
    void namingChanged();
    void saveNameChanged();
    // the panel closes
    void dismissRequested();

private:
    void notify();
    void setNaming(bool naming);
    void setFavBounce(bool bounce);

    Services m_services;
    SceneHost &m_host;
    WindowCoordinator &m_coordinator;
    Hooks m_hooks;
    Platform::ClockTimer *m_bounceTimer = nullptr;
    bool m_naming = false;
    QString m_saveName;
    bool m_favBounce = false;
    bool m_reduceMotion = false;
};

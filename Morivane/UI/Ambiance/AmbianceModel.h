#pragma once

#include "Model/Ambiance.h"
#include "Model/MusicStyle.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/System/PageNavigation.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Ambiance/SoundFamily.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The ambiance page's state and the texts of its frame. The page keeps the
// state below while it exists (the save and rename dialogs, the sounds
// filter, the open music drawer) and stores nothing; everything else is
// read from the four services. The texts are worked out again when a
// service changes and `textsChanged` tells only a real change, so that
// music playing on does not redraw the page.
class AmbianceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    // where the scene line opens the scene's page
    Q_PROPERTY(PageNavigation *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)

    // page state
    Q_PROPERTY(QString saveName READ saveName WRITE setSaveName NOTIFY saveNameChanged)
    Q_PROPERTY(bool askName READ askName WRITE setAskName NOTIFY askNameChanged)
    // an `Ambiance`, or nothing
    Q_PROPERTY(QVariant renaming READ renaming WRITE setRenaming NOTIFY renamingChanged)
    Q_PROPERTY(QVariant confirmDelete READ confirmDelete WRITE setConfirmDelete NOTIFY confirmDeleteChanged)
    // the family's word ("Tous", "Actifs", "Eau", "Ciel", "Nature", "Vie")
    Q_PROPERTY(QString selectedFamily READ selectedFamilyWord WRITE setSelectedFamilyWord NOTIFY selectedFamilyChanged)
    // the music family's word, empty for none
    Q_PROPERTY(QString expandedStyle READ expandedStyleWord WRITE setExpandedStyleWord NOTIFY expandedStyleChanged)

    // texts of the frame
    Q_PROPERTY(QString sceneLine READ sceneLine NOTIFY textsChanged)
    // the posted scene's identifier; empty when none is posted (the line does nothing)
    Q_PROPERTY(QString scenePieceID READ scenePieceID NOTIFY textsChanged)
    Q_PROPERTY(QString sceneHelp READ sceneHelp NOTIFY textsChanged)
    Q_PROPERTY(QString titleLine READ titleLine NOTIFY textsChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY textsChanged)
    // each {soundID, volume}: the levels of what plays, in catalogue order
    Q_PROPERTY(QVariantList playing READ playingList NOTIFY textsChanged)
    // "content", "loading" or "empty"
    Q_PROPERTY(QString panel READ panelWord NOTIFY textsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)

public:
    enum class Panel { content, loading, empty };

    explicit AmbianceModel(QObject *parent = nullptr);
    ~AmbianceModel() override;

    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    AudioLibrary *library() const { return m_library; }
    void setLibrary(AudioLibrary *library);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    PageNavigation *navigation() const { return m_navigation; }
    void setNavigation(PageNavigation *navigation);

    QString saveName() const { return m_saveName; }
    void setSaveName(const QString &name);
    bool askName() const { return m_askName; }
    void setAskName(bool ask);
    QVariant renaming() const;
    void setRenaming(const QVariant &ambiance);
    QVariant confirmDelete() const;
    void setConfirmDelete(const QVariant &ambiance);
    SoundFamily selectedFamily() const { return m_selectedFamily; }
    void setSelectedFamily(SoundFamily family);
    QString selectedFamilyWord() const { return toRaw(m_selectedFamily); }
    void setSelectedFamilyWord(const QString &word);
    std::optional<MusicStyle> expandedStyle() const { return m_expandedStyle; }
    void setExpandedStyle(std::optional<MusicStyle> style);
    QString expandedStyleWord() const;
    void setExpandedStyleWord(const QString &word);

    QString sceneLine() const { return m_texts.sceneLine; }
    QString scenePieceID() const { return m_texts.scenePieceID; }
    QString sceneHelp() const { return m_texts.sceneHelp; }
    QString titleLine() const { return m_texts.titleLine; }
    QString summary() const { return m_texts.summary; }
    const QList<SoundLevel> &playing() const { return m_texts.playing; }
    QVariantList playingList() const;
    Panel panel() const { return m_texts.panel; }
    QString panelWord() const;
    QString emptyText() const { return m_texts.emptyText; }

    // The background's accessibility hint, after the full-frame mode.
    Q_INVOKABLE static QString backgroundHint(bool contemplation);
    // When a text field of `window` has the keyboard, takes it away (which
    // ends the editing) and answers true; a background click then does
    // nothing more.
    Q_INVOKABLE static bool endTextEditing(QQuickWindow *window);

    // Opens the posted scene's page; nothing when none is posted.
    Q_INVOKABLE void openScene();
    // Loads the sound catalogue again when it is empty; returns at once.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void servicesChanged();
    void saveNameChanged();
    void askNameChanged();
    void renamingChanged();
    void confirmDeleteChanged();
    void selectedFamilyChanged();
    void expandedStyleChanged();
    void textsChanged();
    void navigationChanged();

private:
    struct Texts
    {
        QString sceneLine;
        QString scenePieceID;
        QString sceneHelp;
        QString titleLine;
        QString summary;
        QList<SoundLevel> playing;
        Panel panel = Panel::empty;
        QString emptyText;
        friend bool operator==(const Texts &, const Texts &) = default;
    };
    void relink();
    void refresh();
    Texts texts() const;

    QPointer<AudioMixer> m_mixer;
    QPointer<AudioLibrary> m_library;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QPointer<PageNavigation> m_navigation;
    QList<QMetaObject::Connection> m_links;

    QString m_saveName;
    bool m_askName = false;
    std::optional<Ambiance> m_renaming;
    std::optional<Ambiance> m_confirmDelete;
    SoundFamily m_selectedFamily = SoundFamily::all;
    std::optional<MusicStyle> m_expandedStyle;

    Texts m_texts;
};

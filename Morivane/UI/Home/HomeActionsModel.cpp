/*
 * Works out the state and texts of the buttons that pose a scene and play its sound, and carries
 * out their presses. The getters compute their answers on demand from the piece, the wallpaper
 * service and the mixer; the services' signals are passed on as actionsChanged, which makes QML
 * read the getters again. watch() rebuilds these links when either service is replaced. pose() and
 * pressSound() test their conditions themselves and do nothing when these do not hold.
 */
#include "UI/Home/HomeActionsModel.h"

#include "Model/AudioWords.h"
#include "Model/CapitalizedFirst.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioMixerStateView.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QCoreApplication>

QString HomeActionsModel::poseTooltip(const QString &title)
{
    return QCoreApplication::translate("HomeActions", "Poser « %1 » sur ton bureau (Ctrl+↩)").arg(title);
}

// Playing comes first, whatever else is available. When silent, a mixer with something to play
// resumes it, and an empty one is given the scene as its source.
HomeActionsModel::SoundAction HomeActionsModel::soundAction(bool isPlaying, bool hasSomethingToPlay)
{
    if (isPlaying)
        return SoundAction::pause;
    return hasSomethingToPlay ? SoundAction::play : SoundAction::selectScene;
}

QString HomeActionsModel::soundTooltip(bool playable)
{
    return playable ? QCoreApplication::translate("HomeActions", "Le son et la musique en cours ; ils se règlent dans Ambiance")
                    : QCoreApplication::translate("HomeActions", "Ce lieu n'a pas encore de son");
}

QString HomeActionsModel::linkText(const std::optional<QString> &music, const QString &sounds)
{
    return music ? *music : capitalizedFirst(sounds);
}

QVariant HomeActionsModel::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void HomeActionsModel::setPieceValue(const QVariant &value)
{
    setPiece(value.canConvert<Piece>() ? std::optional(value.value<Piece>()) : std::nullopt);
}

void HomeActionsModel::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT pieceChanged();
    // The pose button, its tooltip and onDesktop() depend on the scene, so they are announced
    // along with it.
    Q_EMIT actionsChanged();
}

Catalog *HomeActionsModel::catalog() const
{
    return m_catalog;
}

void HomeActionsModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    // No watch() here: the catalogue only supplies the downloader in pose(), and no button state
    // depends on it.
    m_catalog = catalog;
    Q_EMIT servicesChanged();
}

WallpaperService *HomeActionsModel::wallpaper() const
{
    return m_wallpaper;
}

void HomeActionsModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    Q_EMIT servicesChanged();
    watch();
}

AudioMixer *HomeActionsModel::mixer() const
{
    return m_mixer;
}

void HomeActionsModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    m_mixer = mixer;
    Q_EMIT servicesChanged();
    watch();
}

void HomeActionsModel::watch()
{
    // Without this, a replaced service would go on announcing changes, and one that stays would be
    // connected twice.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    if (m_wallpaper)
        m_watch << connect(m_wallpaper, &WallpaperService::currentPieceIDChanged, this, &HomeActionsModel::actionsChanged)
                << connect(m_wallpaper, &WallpaperService::applyingPieceIDChanged, this, &HomeActionsModel::actionsChanged);
    if (m_mixer)
        m_watch << connect(m_mixer, &AudioMixer::isPlayingChanged, this, &HomeActionsModel::actionsChanged)
                << connect(m_mixer, &AudioMixer::changed, this, &HomeActionsModel::actionsChanged);
    // Sent even when both services are gone, so that the buttons drop their former state.
    Q_EMIT actionsChanged();
}

bool HomeActionsModel::onDesktop() const
{
    // With nothing posted the optional identifier is empty and equals no scene.
    return m_piece && m_wallpaper && m_wallpaper->currentPieceID() == m_piece->id;
}

// A pose of any scene disables the button until it has ended.
bool HomeActionsModel::poseEnabled() const
{
    return m_piece && m_wallpaper && !m_wallpaper->isApplying();
}

bool HomeActionsModel::playing() const
{
    return m_mixer && m_mixer->isPlaying();
}

bool HomeActionsModel::playable() const
{
    // Either is enough: a scene that could be selected, or something already in the mixer.
    return m_mixer && (m_mixer->sceneIsPlayable() || m_mixer->hasSomethingToPlay());
}

QString HomeActionsModel::soundTitle() const
{
    return playing() ? QCoreApplication::translate("HomeActions", "Mettre en pause")
                     : QCoreApplication::translate("HomeActions", "Écouter l'ambiance");
}

QString HomeActionsModel::linkText() const
{
    if (!m_mixer)
        return {};
    const auto view = audioStateView(*m_mixer);
    return linkText(AudioWords::music(view), AudioWords::sounds(view));
}

void HomeActionsModel::pose()
{
    if (!poseEnabled())
        return;
    // Without a catalogue the pose still goes ahead, with a null downloader.
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine queues the pose and reports it itself
    auto posing = m_wallpaper->apply(*m_piece, m_wallpaper->connectedDisplays(), downloader, true);
    Q_UNUSED(posing)
}

void HomeActionsModel::pressSound()
{
    if (!m_mixer || !playable())
        return;
    // Since playable() held, selectScene is reached only when the scene itself is playable:
    // nothing plays and the mixer has nothing else to offer.
    switch (soundAction(m_mixer->isPlaying(), m_mixer->hasSomethingToPlay())) {
    case SoundAction::pause:
        m_mixer->pause(PauseReason::user);
        break;
    case SoundAction::play:
        m_mixer->play();
        break;
    case SoundAction::selectScene:
        m_mixer->select(MixerSource::scene());
        break;
    }
}

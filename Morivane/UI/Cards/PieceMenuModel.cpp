/*
 * Computes the scene menu's entries on demand from the piece and four services, keeping no copy of
 * their state. Each setter that brings a new service goes through watch(), which rebuilds the
 * connections that turn service signals into changed(), and QML then reads the getters again. The
 * posted, previewing and playing tests are the base: titles, enabled states and soundCase() derive
 * from them, and the actions branch on the same answers, so a label and its click agree. A missing
 * piece or service makes the tests that need it false rather than failing.
 */
#include "UI/Cards/PieceMenuModel.h"

#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QCoreApplication>

QVariant PieceMenuModel::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

// A value that cannot become a Piece, such as undefined from QML, clears the piece instead of
// keeping the former one.
void PieceMenuModel::setPieceValue(const QVariant &value)
{
    setPiece(value.canConvert<Piece>() ? std::optional<Piece>(value.value<Piece>()) : std::nullopt);
}

void PieceMenuModel::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    // Both signals are needed: piece and showsFavorite notify through pieceChanged, while the
    // other piece-dependent properties notify through changed.
    Q_EMIT pieceChanged();
    Q_EMIT changed();
}

Catalog *PieceMenuModel::catalog() const
{
    return m_catalog;
}

WallpaperService *PieceMenuModel::engine() const
{
    return m_engine;
}

AudioMixer *PieceMenuModel::mixer() const
{
    return m_mixer;
}

AudioLibrary *PieceMenuModel::library() const
{
    return m_library;
}

void PieceMenuModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    watch();
}

void PieceMenuModel::setEngine(WallpaperService *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    watch();
}

void PieceMenuModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    m_mixer = mixer;
    watch();
}

void PieceMenuModel::setLibrary(AudioLibrary *library)
{
    if (m_library == library)
        return;
    m_library = library;
    watch();
}

// Drops the old connections before making new ones. All four setters come here, so without that
// step setting the mixer and then the library would connect the mixer twice, and a replaced
// service would go on triggering changed(). A null service simply adds no connection.
void PieceMenuModel::watch()
{
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    const auto notify = [this] { Q_EMIT changed(); };
    if (m_engine)
        m_watch << connect(m_engine, &WallpaperService::currentPieceIDChanged, this, notify)
                << connect(m_engine, &WallpaperService::applyingPieceIDChanged, this, notify);
    if (m_mixer)
        m_watch << connect(m_mixer, &AudioMixer::changed, this, notify)
                << connect(m_mixer, &AudioMixer::previewPieceChanged, this, notify)
                << connect(m_mixer, &AudioMixer::isPlayingChanged, this, notify)
                << connect(m_mixer, &AudioMixer::sourceChanged, this, notify);
    if (m_library)
        m_watch << connect(m_library, &AudioLibrary::soundsChanged, this, notify)
                << connect(m_library, &AudioLibrary::musicChanged, this, notify);
    if (m_catalog)
        m_watch << connect(m_catalog, &Catalog::favoritesChanged, this, notify);
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

bool PieceMenuModel::isPosted() const
{
    return m_piece && m_engine && m_engine->currentPieceID() == m_piece->id;
}

bool PieceMenuModel::previewingThis() const
{
    return m_piece && m_mixer && m_mixer->previewPiece() && m_mixer->previewPiece()->id == m_piece->id;
}

// A running preview rules this out even for the posted scene, so that preview sound is not taken
// for the scene's own.
bool PieceMenuModel::sceneSoundPlaying() const
{
    return isPosted() && m_mixer && !m_mixer->isPreviewing() && m_mixer->isPlayingScene();
}

bool PieceMenuModel::isFavorite() const
{
    return m_piece && m_catalog && m_catalog->favorites().contains(m_piece->id);
}

QString PieceMenuModel::poseTitle() const
{
    return isPosted() ? QCoreApplication::translate("PieceContextMenu", "Sur ton bureau")
                      : QCoreApplication::translate("PieceContextMenu", "Mettre en fond d'écran");
}

bool PieceMenuModel::poseEnabled() const
{
    // The posted scene is refused first; for others the item stays disabled as long as the engine
    // has an applying ID, whichever scene it belongs to.
    if (isPosted() || !m_piece || !m_engine)
        return false;
    // another pose, of any scene, is under way
    return !m_engine->applyingPieceID().has_value();
}

// soundActive() is true exactly when soundCase() gives endPreview or pause, so the pause wording
// goes with the two cases that stop sound.
QString PieceMenuModel::soundTitle() const
{
    return soundActive() ? QCoreApplication::translate("PieceContextMenu", "Mettre l'ambiance en pause")
                         : QCoreApplication::translate("PieceContextMenu", "Écouter l'ambiance");
}

bool PieceMenuModel::soundEnabled() const
{
    if (!m_piece || !m_mixer || !m_library)
        return false;
    // One non-empty list is enough, sounds or music.
    return !m_library->sounds().isEmpty() || !m_library->music().isEmpty();
}

// The order decides. A preview of this scene wins even when the scene is posted. If the scene is
// posted while another one is being previewed, the first two tests fail and the result is
// selectScene, so the click turns to the posted scene's sound rather than starting a preview of
// it. Only a scene that is not posted reaches startPreview.
PieceMenuModel::SoundCase PieceMenuModel::soundCase() const
{
    if (previewingThis())
        return SoundCase::endPreview;
    if (sceneSoundPlaying())
        return SoundCase::pause;
    if (isPosted())
        return SoundCase::selectScene;
    return SoundCase::startPreview;
}

bool PieceMenuModel::showsFavorite() const
{
    return m_piece && m_piece->category.id != Category::mine().id;
}

QString PieceMenuModel::favoriteTitle() const
{
    return isFavorite() ? QCoreApplication::translate("PieceContextMenu", "Retirer des favoris")
                        : QCoreApplication::translate("PieceContextMenu", "Ajouter aux favoris");
}

void PieceMenuModel::pose()
{
    // Tested again because QML can invoke this whatever the item's state; it also guarantees the
    // piece and engine dereferenced below.
    if (!poseEnabled())
        return;
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine queues the pose and reports it itself
    auto posing = m_engine->apply(*m_piece, m_engine->connectedDisplays(), downloader, true);
    Q_UNUSED(posing)
}

void PieceMenuModel::sound()
{
    // Guarantees the mixer and piece used in the cases below.
    if (!soundEnabled())
        return;
    switch (soundCase()) {
    case SoundCase::endPreview:
        m_mixer->endPreview();
        break;
    case SoundCase::pause:
        m_mixer->pause(PauseReason::user);
        break;
    case SoundCase::selectScene:
        m_mixer->select(AudioMixer::Source::scene());
        break;
    case SoundCase::startPreview:
        m_mixer->startPreview(*m_piece);
        break;
    }
}

void PieceMenuModel::toggleFavorite()
{
    if (!m_piece || !m_catalog || !showsFavorite())
        return;
    m_catalog->toggleFavorite(*m_piece);
    // Without an engine the favourite has still been toggled; only the notice is left out.
    if (!m_engine)
        return;
    // Read after the toggle, so the text tells the new state: a scene that has just entered the
    // favourites gives « ajouté ».
    const auto text = isFavorite() ? QCoreApplication::translate("PieceContextMenu", "« %1 » ajouté aux favoris.")
                                   : QCoreApplication::translate("PieceContextMenu", "« %1 » retiré des favoris.");
    m_engine->post(Notice::Kind::info, text.arg(m_piece->title));
}

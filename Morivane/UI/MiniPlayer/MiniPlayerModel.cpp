/*
 * Gathers what a small player panel shows from the mixer, the sound library, the posted wallpaper
 * and the panel control. A signal from the first three, or from the catalog, leads to refresh(),
 * which rebuilds one Texts value and announces it only if it differs from the last. The text
 * getters read that stored value, while size, menu and corners ask the panel control at each call.
 * User actions go the other way, through trigger(), toggleTile() and selectSource(), and come back
 * as signals from the services.
 */
#include "UI/MiniPlayer/MiniPlayerModel.h"

#include "Model/AudioWords.h"
#include "Model/CapitalizedFirst.h"
#include "Model/SleepTimer.h"
#include "Services/Audio/AudioMixerStateView.h"
#include "Shared/SoundArt.h"

#include <algorithm>

using Size = MiniPlayerControl::Size;

MiniPlayerModel::MiniPlayerModel(QObject *parent)
    : QObject(parent)
{
    refresh();
}

// Announces the size as well, since the new control may have a different one and will not signal
// it by itself.
void MiniPlayerModel::setMini(MiniPlayerControl *mini)
{
    if (m_mini == mini)
        return;
    m_mini = mini;
    relink();
    Q_EMIT sizeChanged();
}

void MiniPlayerModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    m_mixer = mixer;
    relink();
}

void MiniPlayerModel::setLibrary(AudioLibrary *library)
{
    if (m_library == library)
        return;
    m_library = library;
    relink();
}

void MiniPlayerModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    relink();
}

void MiniPlayerModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    relink();
}

// Drops the existing links and connects afresh to whatever services are set now, so one setter
// needs no knowledge of the others. It ends with a refresh, because a new service brings values
// that no signal has announced.
void MiniPlayerModel::relink()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    // A missing service is skipped; its setter calls relink() again once it is there.
    const auto watch = [this](auto *sender, auto signal) {
        if (sender)
            m_links.append(connect(sender, signal, this, &MiniPlayerModel::refresh));
    };
    watch(m_mixer.data(), &AudioMixer::changed);
    watch(m_mixer.data(), &AudioMixer::isPlayingChanged);
    watch(m_mixer.data(), &AudioMixer::soundsOnChanged);
    watch(m_mixer.data(), &AudioMixer::musicOnChanged);
    watch(m_mixer.data(), &AudioMixer::timerChanged);
    watch(m_mixer.data(), &AudioMixer::timerMinutesChanged);
    watch(m_mixer.data(), &AudioMixer::nowPlayingChanged);
    watch(m_mixer.data(), &AudioMixer::pendingTrackChanged);
    watch(m_library.data(), &AudioLibrary::soundsChanged);
    watch(m_library.data(), &AudioLibrary::musicChanged);
    watch(m_library.data(), &AudioLibrary::lastErrorChanged);
    watch(m_wallpaper.data(), &WallpaperService::currentPieceIDChanged);
    watch(m_wallpaper.data(), &WallpaperService::currentPieceChanged);
    watch(m_catalog.data(), &Catalog::piecesChanged);
    // Passed on signal to signal instead of through refresh(), because the size is not part of
    // Texts and a refresh would find nothing changed.
    if (m_mini)
        m_links.append(connect(m_mini, &MiniPlayerControl::sizeChanged, this, &MiniPlayerModel::sizeChanged));
    Q_EMIT servicesChanged();
    refresh();
}

// Many of the watched signals can fire for a single change. Comparing the whole value keeps the
// views from redrawing when the visible result is the same, so a field shown in the panel must
// take part in the comparison.
void MiniPlayerModel::refresh()
{
    auto texts = this->texts();
    if (texts == m_texts)
        return;
    m_texts = std::move(texts);
    Q_EMIT textsChanged();
}

// Fills the result in stages and returns early with what it has: the piece needs the engine and
// the catalog, the texts need the mixer, and the tiles need the library too. What was not reached
// keeps its default value.
MiniPlayerModel::Texts MiniPlayerModel::texts() const
{
    Texts t;
    if (m_wallpaper && m_catalog)
        if (const auto posted = m_wallpaper->postedPiece(*m_catalog))
            t.pieceID = posted->id;
    if (!m_mixer)
        return t;
    const auto &mixer = *m_mixer;
    const auto view = audioStateView(mixer);
    t.title = AudioWords::title(view);
    t.music = AudioWords::music(view);
    t.sounds = AudioWords::sounds(view);
    t.timerMinutes = mixer.timerMinutes();
    t.focus = SleepTimers::isFocus(mixer.timer());
    t.hasTrack = mixer.upcoming().has_value();
    t.trackSounds = mixer.nowPlaying().has_value();

    if (!m_library)
        return t;
    // An empty library has no tiles to show, so a status line takes their place: the last error if
    // there is one, else the loading text.
    if (m_library->sounds().isEmpty()) {
        t.tilesStatus = m_library->lastError().value_or(tr("Catalogue audio en cours de chargement…"));
        return t;
    }
    // One snapshot of the mix serves both the shelf and the tiles below, so the on marks and the
    // levels match.
    const auto current = mixer.current();
    auto shelf = m_library->shelf([&current](const QString &id) { return current.contains(id); });
    // Cuts from the end, so the order the shelf gives decides which sounds stay visible.
    if (shelf.size() > kMaxTiles)
        shelf.resize(kMaxTiles);
    for (const auto &sound : std::as_const(shelf)) {
        const double level = current.volume(sound.id).value_or(0);
        const bool on = current.contains(sound.id);
        // A sound that is on always shows at least kMinBar, even at volume 0, so it can be told
        // from one that is off, whose bar is 0. The upper end is held at 1.
        t.tiles.append(QVariantMap{{QStringLiteral("id"), sound.id},
                                   {QStringLiteral("title"), sound.title},
                                   {QStringLiteral("symbol"), SoundArt::symbol(sound.id)},
                                   {QStringLiteral("on"), on},
                                   {QStringLiteral("bar"), on ? std::clamp(level, kMinBar, 1.0) : 0.0}});
    }
    return t;
}

// Without a control the panel counts as normal, and layout, width and height follow from that.
Size MiniPlayerModel::size() const
{
    return m_mini ? m_mini->size() : Size::normal;
}

QString MiniPlayerModel::layout() const
{
    return MiniPlayerControl::rawValue(size());
}

int MiniPlayerModel::panelWidth() const
{
    return MiniPlayerControl::dimensions(size()).width();
}

int MiniPlayerModel::panelHeight() const
{
    return MiniPlayerControl::dimensions(size()).height();
}

// Leaves out the step that is not possible: an expanded panel is offered no "grow", a compact one
// no "shrink", and the normal size gets both. The identifiers are those trigger() understands, so
// a new entry needs a branch there as well.
QVariantList MiniPlayerModel::menu() const
{
    const auto item = [](const char *id, const QString &title) {
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("item")},
                           {QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("title"), title}};
    };
    const QVariantMap divider{{QStringLiteral("kind"), QStringLiteral("divider")}};
    QVariantList out{item("gallery", tr("Ouvrir Morivane")), divider};
    if (size() != Size::expanded)
        out.append(item("grow", tr("Plus grand")));
    if (size() != Size::compact)
        out.append(item("shrink", tr("Plus petit")));
    out.append(divider);
    out.append(item("close", tr("Fermer le mini-lecteur")));
    return out;
}

// Follows the same size rule as the menu, giving three buttons at normal size and two at either
// end. Both size buttons share one chevron icon, turned by 180 degrees for "shrink".
QVariantList MiniPlayerModel::corners() const
{
    const auto button = [](const char *id, const char *icon, const QString &help, int rotation) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("help"), help},
                           {QStringLiteral("rotation"), rotation}};
    };
    QVariantList out;
    if (size() != Size::compact)
        out.append(button("shrink", "ic-chevron", tr("Plus petit"), 180));
    if (size() != Size::expanded)
        out.append(button("grow", "ic-chevron", tr("Plus grand"), 0));
    out.append(button("close", "ic-fermer", tr("Fermer le mini-lecteur"), 0));
    return out;
}

int MiniPlayerModel::cornersWidth() const
{
    return cornersWidth(int(corners().size()));
}

// Asks the engine at each call instead of keeping the piece in Texts, which holds only its
// identifier.
QVariant MiniPlayerModel::piece() const
{
    if (!m_wallpaper || !m_catalog)
        return {};
    const auto posted = m_wallpaper->postedPiece(*m_catalog);
    return posted ? QVariant::fromValue(*posted) : QVariant();
}

QString MiniPlayerModel::musicLine() const
{
    return m_texts.music.value_or(tr("Aucune musique"));
}

QString MiniPlayerModel::soundsLine() const
{
    return capitalizedFirst(m_texts.sounds);
}

// There is room for one line only, so the music wins and the sounds show when there is none.
QString MiniPlayerModel::compactLine() const
{
    return capitalizedFirst(m_texts.music.value_or(m_texts.sounds));
}

QString MiniPlayerModel::timerText() const
{
    return timerText(m_texts.timerMinutes, m_texts.focus);
}

// Only a missing value gives the plain title; 0 would read "0 min". With 25 minutes the text is
// "25 min", or "Focus · 25 min" in focus mode.
QString MiniPlayerModel::timerText(std::optional<int> minutes, bool focus)
{
    if (!minutes)
        return tr("Focus & Minuteur");
    return (focus ? tr("Focus · ") : QString()) + tr("%1 min").arg(*minutes);
}

// Takes the identifiers from menu() and corners(). An unknown one is ignored.
void MiniPlayerModel::trigger(const QString &id)
{
    if (!m_mini)
        return;
    if (id == QLatin1String("gallery"))
        m_mini->showGallery();
    else if (id == QLatin1String("grow"))
        m_mini->grow();
    else if (id == QLatin1String("shrink"))
        m_mini->shrink();
    else if (id == QLatin1String("close"))
        m_mini->close();
}

// The tiles are not changed here; they follow when the mixer signals its new state.
void MiniPlayerModel::toggleTile(const QString &soundID)
{
    if (m_mixer)
        m_mixer->toggleSound(soundID, kTileVolume, false);
}

void MiniPlayerModel::selectSource(int index)
{
    if (!m_mixer)
        return;
    // The choices are worked out again from the mixer's present state, and the index is a position
    // in that list. If the list has become shorter since it was shown, an index past its end is
    // ignored.
    const auto choices = AudioWords::choices(audioStateView(*m_mixer));
    if (index >= 0 && index < choices.size())
        m_mixer->select(choices.at(index).source);
}

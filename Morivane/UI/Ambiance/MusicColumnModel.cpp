/*
 * Feeds the music column: a list of families, the tracks of the open drawer, and a few single
 * values such as the volume. Changes of the page, mixer, library or catalogue run refresh(), which
 * works everything out again from the services. The click handlers change only the mixer or the
 * page's open style, and the display follows through their signals. The column widths are plain
 * functions of the width given.
 */
#include "UI/Ambiance/MusicColumnModel.h"

#include "Foundation/AppLanguage.h"
#include "UI/Audio/SoundStyle.h"

#include <algorithm>
#include <cmath>

// Each list is keyed by a value that stays the same while its texts change, so that a new note or
// a change of current track updates the row in place.
MusicColumnModel::MusicColumnModel(QObject *parent)
    : QObject(parent)
    , m_styles(new KeyedRows({QStringLiteral("style"), QStringLiteral("title"), QStringLiteral("note"),
                              QStringLiteral("current"), QStringLiteral("accessibleName"), QStringLiteral("cover")},
                             QStringLiteral("style"), this))
    , m_tracks(new KeyedRows({QStringLiteral("id"), QStringLiteral("number"), QStringLiteral("title"),
                              QStringLiteral("duration"), QStringLiteral("current")},
                             QStringLiteral("id"), this))
{
}

void MusicColumnModel::setPage(AmbianceModel *page)
{
    if (m_page == page)
        return;
    m_page = page;
    relink();
    Q_EMIT pageChanged();
}

// Runs again when the page's services change, since the mixer, library or catalogue may then be
// another object and the links must move to it. The catalogue counts because the covers are looked
// up among its pieces.
void MusicColumnModel::relink()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_page) {
        m_links.append(connect(m_page, &AmbianceModel::servicesChanged, this, &MusicColumnModel::relink));
        m_links.append(connect(m_page, &AmbianceModel::expandedStyleChanged, this, &MusicColumnModel::refresh));
        if (auto *mixer = m_page->mixer())
            m_links.append(connect(mixer, &AudioMixer::changed, this, &MusicColumnModel::refresh));
        if (auto *library = m_page->library())
            m_links.append(connect(library, &AudioLibrary::musicChanged, this, &MusicColumnModel::refresh));
        if (auto *catalog = m_page->catalog())
            m_links.append(connect(catalog, &Catalog::piecesChanged, this, &MusicColumnModel::refresh));
    }
    refresh();
}

// Takes 41% of the width within limits: 1000 gives 410, 800 gives 328 and is raised to 356, 1200
// gives 492 and is lowered to 444.
int MusicColumnModel::musicWidth(double width)
{
    return std::clamp(int(std::round(0.41 * width)), 356, 444);
}

// A width of 1000 leaves 1000 - 410 - 18 = 572. At 600 only 226 would be left, so the minimum of
// 300 applies and the two columns together are wider than the page.
int MusicColumnModel::soundsWidth(double width)
{
    return std::max(int(std::round(width)) - musicWidth(width) - 18, 300);
}

int MusicColumnModel::sliderWidth(double musicWidth)
{
    return musicWidth < 420 ? 52 : 70;
}

QString MusicColumnModel::percentText() const
{
    return AppLanguage::percent(m_state.percent);
}

// The scene's own family is noted as such whatever its number of tracks. Otherwise two tracks or
// more give their number, a single one its title, and none an empty note.
QString MusicColumnModel::styleNote(MusicStyle style) const
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    auto *library = m_page ? m_page->library() : nullptr;
    if (mixer && mixer->sceneAmbiance().style == style)
        return tr("de la scène");
    const auto tracks = library ? library->music(style) : QList<MusicTrack>();
    if (tracks.size() >= 2)
        return tr("%n morceaux", nullptr, int(tracks.size()));
    if (tracks.size() == 1)
        return tracks.first().title;
    return {};
}

// Needs both the mixer and the library; when either is absent, the lists are emptied and the
// values go back to their defaults.
void MusicColumnModel::refresh()
{
    State s;
    QList<QVariantMap> styles;
    QList<QVariantMap> tracks;
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    auto *library = m_page ? m_page->library() : nullptr;
    if (mixer && library) {
        const auto current = mixer->current().style;
        s.musicOn = mixer->musicOn();
        // Music also counts as off when it is switched on but no style is chosen; soundsOnly()
        // relies on this.
        s.musicOff = !current || !s.musicOn;
        s.percent = s.musicOn ? int(std::round(mixer->musicVolume() * 100)) : 0;
        if (current) {
            s.currentStyle = toRaw(*current);
            s.tracksHelp = tr("Choisir un morceau précis dans « %1 »").arg(title(*current));
        }
        const auto pieces = m_page->catalog() ? m_page->catalog()->pieces() : QList<Piece>();
        for (const auto style : library->styles()) {
            // The mixer can keep a style while music is off, and no card is then marked as
            // current.
            const bool isCurrent = current == style && s.musicOn;
            const auto cover = SoundStyle::cover(style, pieces);
            styles.append(QVariantMap{
                {QStringLiteral("style"), toRaw(style)},
                {QStringLiteral("title"), title(style)},
                {QStringLiteral("note"), styleNote(style)},
                {QStringLiteral("current"), isCurrent},
                {QStringLiteral("accessibleName"),
                 isCurrent ? tr("Famille %1, en cours").arg(title(style)) : tr("Famille %1").arg(title(style))},
                {QStringLiteral("cover"), cover ? QVariant::fromValue(*cover) : QVariant()},
            });
        }
        if (const auto open = m_page->expandedStyle()) {
            const auto list = library->music(*open);
            s.drawerTitle = tr("%1 (%2)").arg(title(*open), QString::number(list.size()));
            const auto playing = mixer->nowPlaying();
            const auto upcoming = mixer->upcoming();
            for (qsizetype i = 0; i < list.size(); ++i) {
                const auto &track = list[i];
                // The upcoming track is marked as well as the playing one, so two rows can be
                // current at once.
                const bool isCurrent = (playing && playing->id == track.id) || (upcoming && upcoming->id == track.id);
                tracks.append(QVariantMap{
                    {QStringLiteral("id"), track.id},
                    {QStringLiteral("number"), QString::asprintf("%02d", int(i + 1))},
                    {QStringLiteral("title"), track.title},
                    {QStringLiteral("duration"), SoundStyle::duration(track.seconds)},
                    {QStringLiteral("current"), isCurrent},
                });
            }
        }
    }
    // The lists are applied before the comparison because they signal their own changes: a row can
    // change while m_state stays equal, and listeners of changed() find the rows up to date.
    m_styles->setRows(std::move(styles));
    m_tracks->setRows(std::move(tracks));
    if (s == m_state)
        return;
    m_state = std::move(s);
    Q_EMIT changed();
}

// Works as a switch. With music playing it chooses no style; otherwise it turns music on and keeps
// the current style if there is one, or else takes the scene's, or else the library's first. With
// no style at all, choose() gets an empty value.
void MusicColumnModel::soundsOnly()
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    auto *library = m_page ? m_page->library() : nullptr;
    if (!mixer || !library)
        return;
    if (!m_state.musicOff) {
        mixer->choose(std::nullopt);
        return;
    }
    mixer->setMusicOn(true);
    if (mixer->current().style)
        return;
    auto style = mixer->sceneAmbiance().style;
    if (!style) {
        const auto styles = library->styles();
        if (!styles.isEmpty())
            style = styles.first();
    }
    mixer->choose(style);
}

void MusicColumnModel::chooseCard(const QString &word)
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    const auto style = fromRaw<MusicStyle>(word);
    if (!mixer || !style)
        return;
    // Read before music is turned on: with music off, a click on the kept style must start it, and
    // a later reading would open the drawer instead. A click on the style already playing opens
    // its tracks.
    const bool wasCurrent = mixer->current().style == style && mixer->musicOn();
    if (!mixer->musicOn())
        mixer->setMusicOn(true);
    if (wasCurrent)
        m_page->setExpandedStyle(style);
    else
        mixer->choose(style);
}

// Opens the drawer on the mixer's current style even when music is off; with no style it does
// nothing.
void MusicColumnModel::openTracks()
{
    if (auto *mixer = m_page ? m_page->mixer() : nullptr)
        if (const auto style = mixer->current().style)
            m_page->setExpandedStyle(style);
}

void MusicColumnModel::closeDrawer()
{
    if (m_page)
        m_page->setExpandedStyle(std::nullopt);
}

void MusicColumnModel::playTrack(const QString &trackID)
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    auto *library = m_page ? m_page->library() : nullptr;
    if (!mixer || !library)
        return;
    // Searches the whole library, not just the open drawer, and an unknown identifier leaves the
    // mixer as it is.
    for (const auto &track : library->music())
        if (track.id == trackID) {
            mixer->playTrack(track);
            return;
        }
}

#include "Services/Audio/AudioMixer.h"

#include "Model/SceneRules.h"
#include "Services/Audio/AudioLibrary.h"

namespace {

QList<MusicTrack> tracksNamed(const QList<QString> &ids, const QList<MusicTrack> &catalogue)
{
    QList<MusicTrack> tracks;
    for (const auto &id : ids) {
        const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const MusicTrack &t) { return t.id == id; });
        if (it != catalogue.end())
            tracks.append(*it);
    }
    return tracks;
}

QList<QString> declaredIDs(const Piece *piece, DayMoment moment)
{
    if (!piece || !piece->ambiance)
        return {};
    return piece->ambiance->tracks(moment);
}

} // namespace

QList<MusicTrack> AudioMixer::declaredOrFamilyPool(DayMoment moment) const
{
    const auto style = current().style;
    if (!style)
        return {};
    const auto declared = tracksNamed(declaredIDs(leadPiece(), moment), m_library.music());
    return declared.isEmpty() ? m_library.music(*style) : declared;
}

QList<MusicTrack> AudioMixer::musicPool(DayMoment moment) const
{
    const auto style = current().style;
    if (!style)
        return {};
    const auto family = m_library.music(*style);
    const auto declared = tracksNamed(declaredIDs(leadPiece(), moment), m_library.music());
    if (declared.isEmpty())
        return family;
    const auto opposite = declaredIDs(leadPiece(), moment == DayMoment::nuit ? DayMoment::jour : DayMoment::nuit);
    const auto isDeclared = [&](const MusicTrack &t) {
        return std::any_of(declared.begin(), declared.end(), [&](const MusicTrack &d) { return d.id == t.id; });
    };
    QList<MusicTrack> pool = declared;
    for (const auto &t : family)
        if (!isDeclared(t) && !opposite.contains(t.id))
            pool.append(t);
    for (const auto &t : family)
        if (!isDeclared(t) && opposite.contains(t.id))
            pool.append(t);
    return pool;
}

std::optional<MusicTrack> AudioMixer::neighbour(const std::optional<MusicTrack> &track, int step) const
{
    const auto pool = musicPool(m_moment);
    if (pool.isEmpty())
        return std::nullopt;
    const qsizetype n = pool.size();
    qsizetype i = -1;
    if (track) {
        for (qsizetype k = 0; k < n; ++k)
            if (pool[k].id == track->id) {
                i = k;
                break;
            }
    }
    if (i < 0)
        return pool.first();
    return pool[((i + step) % n + n) % n];
}

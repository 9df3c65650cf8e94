/*
 * Turns the page's mixer and library into the tiles' rows and the filter pills. `setPage` leads to
 * `relink`, which connects the signals and ends in `refresh`; from then on a change of the mixer,
 * the sounds or the chosen family recomputes everything. `allSounds` supplies both the pills'
 * counts and the rows, so the two agree. User actions change only the page or the mixer, and the
 * column follows through their signals.
 */
#include "UI/Ambiance/SoundsColumnModel.h"

#include "Foundation/AppLanguage.h"
#include "Shared/SoundArt.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
QString stateWord(SoundState state)
{
    switch (state) {
    case SoundState::preparing: return QStringLiteral("preparing");
    case SoundState::unavailable: return QStringLiteral("unavailable");
    case SoundState::ready: break;
    }
    return QStringLiteral("ready");
}
} // namespace

SoundsColumnModel::SoundsColumnModel(QObject *parent)
    : QObject(parent)
    , m_sounds(new KeyedRows({QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("symbol"),
                              QStringLiteral("on"), QStringLiteral("volume"), QStringLiteral("state"),
                              QStringLiteral("subtitle")},
                             QStringLiteral("id"), this))
{
}

void SoundsColumnModel::setPage(AmbianceModel *page)
{
    if (m_page == page)
        return;
    m_page = page;
    // Relinking first means that listeners of `pageChanged` already read the new page's values.
    relink();
    Q_EMIT pageChanged();
}

void SoundsColumnModel::relink()
{
    // This also runs when the page's services change, so the old links are cut first; otherwise
    // the former mixer would still trigger refreshes and the page's own signals would be connected
    // twice.
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_page) {
        m_links.append(connect(m_page, &AmbianceModel::servicesChanged, this, &SoundsColumnModel::relink));
        m_links.append(connect(m_page, &AmbianceModel::selectedFamilyChanged, this, &SoundsColumnModel::refresh));
        if (auto *mixer = m_page->mixer())
            m_links.append(connect(mixer, &AudioMixer::changed, this, &SoundsColumnModel::refresh));
        if (auto *library = m_page->library())
            m_links.append(connect(library, &AudioLibrary::soundsChanged, this, &SoundsColumnModel::refresh));
    }
    refresh();
}

QString SoundsColumnModel::percentText() const
{
    return AppLanguage::percent(m_state.percent);
}

QList<Sound> SoundsColumnModel::allSounds(SoundFamily family) const
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    auto *library = m_page ? m_page->library() : nullptr;
    if (!mixer || !library)
        return {};
    const auto playing = mixer->current();
    const auto &scene = mixer->sceneAmbiance();
    auto shelf = library->shelf([&](const QString &id) { return playing.contains(id); });
    // Numeric mode compares digits as numbers, so "Pluie 2" comes before "Pluie 10".
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // The scene's sounds come first, then titles decide; the stable sort leaves equal titles in
    // the shelf's order.
    std::stable_sort(shelf.begin(), shelf.end(), [&](const Sound &a, const Sound &b) {
        const bool inA = scene.contains(a.id);
        const bool inB = scene.contains(b.id);
        if (inA != inB)
            return inA;
        return collator.compare(a.title, b.title) < 0;
    });
    QList<Sound> out;
    for (const auto &sound : std::as_const(shelf))
        if (matches(family, sound.id, playing.contains(sound.id)))
            out.append(sound);
    return out;
}

// The first reason that applies wins: a sound brought by the weather says so even if it is also in
// the scene, and "hors ligne" shows only for a sound that is in neither.
QString SoundsColumnModel::subtitle(const Sound &sound, const QSet<QString> &weather) const
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (weather.contains(sound.id))
        return tr("météo");
    if (mixer && mixer->sceneAmbiance().contains(sound.id))
        return tr("de la scène");
    if (mixer && mixer->state(sound.id) == SoundState::unavailable)
        return tr("hors ligne");
    // The order settles sounds of several families: one matching both sky and water reads "Ciel".
    // The `false` has no effect, as only "active" looks at it.
    for (const auto family : {SoundFamily::sky, SoundFamily::nature, SoundFamily::water, SoundFamily::life})
        if (matches(family, sound.id, false))
            return title(family);
    return tr("Ambiance");
}

void SoundsColumnModel::refresh()
{
    State s;
    QList<QVariantMap> rows;
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (mixer && m_page->library()) {
        s.soundsOn = mixer->soundsOn();
        // With the sounds off the percentage reads 0 whatever the stored volume; when on, 0.456
        // gives 46.
        s.percent = s.soundsOn ? int(std::round(mixer->soundsVolume() * 100)) : 0;
        const auto chosen = m_page->selectedFamily();
        for (const auto family : allSoundFamilies) {
            const int n = int(allSounds(family).size());
            // Empty families get no pill, but "all" stays even at 0.
            if (n == 0 && family != SoundFamily::all)
                continue;
            // Only these two show their number, as in "Tous · 12"; the others show the title
            // alone, with the number still in `count`.
            const bool counted = family == SoundFamily::all || family == SoundFamily::active;
            s.filters.append(QVariantMap{
                {QStringLiteral("family"), toRaw(family)},
                {QStringLiteral("label"), counted ? tr("%1 · %2").arg(title(family), QString::number(n)) : title(family)},
                {QStringLiteral("count"), n},
                {QStringLiteral("chosen"), family == chosen},
            });
        }
        const auto weather = mixer->weatherSoundIDs();
        const auto playing = mixer->current();
        for (const auto &sound : allSounds(chosen)) {
            // An absent volume means the sound is not playing: `on` is false and the level 0. A
            // sound playing at level 0 is still `on`.
            const auto volume = playing.volume(sound.id);
            rows.append(QVariantMap{
                {QStringLiteral("id"), sound.id},
                {QStringLiteral("title"), sound.title},
                {QStringLiteral("symbol"), SoundArt::symbol(sound.id)},
                {QStringLiteral("on"), volume.has_value()},
                {QStringLiteral("volume"), volume.value_or(0)},
                {QStringLiteral("state"), stateWord(mixer->state(sound.id))},
                {QStringLiteral("subtitle"), subtitle(sound, weather)},
            });
        }
    }
    // The rows are handed over before the state is compared, since a tile's level can move while
    // switch, percentage and pills stay the same.
    m_sounds->setRows(std::move(rows));
    if (s == m_state)
        return;
    m_state = std::move(s);
    Q_EMIT changed();
}

void SoundsColumnModel::chooseFamily(const QString &family)
{
    if (m_page)
        m_page->setSelectedFamilyWord(family);
}

void SoundsColumnModel::toggle(const QString &soundID)
{
    if (auto *mixer = m_page ? m_page->mixer() : nullptr)
        mixer->toggleSound(soundID, 0.6, true);
}

void SoundsColumnModel::changeVolume(const QString &soundID, double volume)
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return;
    // Toggling a sound that already plays would remove it, so a drag sets its level instead; only
    // an absent sound is toggled in, at the dragged level.
    if (mixer->current().contains(soundID))
        mixer->setVolume(soundID, volume);
    else
        mixer->toggleSound(soundID, volume, true);
}

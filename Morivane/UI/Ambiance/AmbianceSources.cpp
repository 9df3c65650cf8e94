/*
 * Turns the mixer's state into a snapshot of pill rows and labels, and carries out the clicks made
 * on them. Links to the page, mixer and library lead to refresh(), which rebuilds the snapshot and
 * signals only when it differs. The actions go to the live mixer, not the snapshot, and those
 * given a source word look it up again, since the list may have changed since the pills were
 * drawn. Saving, renaming and deleting take two steps through the page's dialog state, one that
 * fills it and one that reads it back; an update acts at once.
 */
#include "UI/Ambiance/AmbianceSources.h"

#include "Model/AudioWords.h"
#include "Services/Audio/AudioMixerStateView.h"

AmbianceSources::AmbianceSources(QObject *parent)
    : QObject(parent)
{
}

void AmbianceSources::setPage(AmbianceModel *page)
{
    if (m_page == page)
        return;
    m_page = page;
    relink();
    Q_EMIT pageChanged();
}

// Old links go before new ones are made, because a service may have been swapped: a link left on
// the former mixer would keep calling refresh(), and a repeated one would call it twice. Without a
// page it still ends in refresh(), which empties the pills.
void AmbianceSources::relink()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_page) {
        m_links.append(connect(m_page, &AmbianceModel::servicesChanged, this, &AmbianceSources::relink));
        if (auto *mixer = m_page->mixer())
            m_links.append(connect(mixer, &AudioMixer::changed, this, &AmbianceSources::refresh));
        if (auto *library = m_page->library()) {
            m_links.append(connect(library, &AudioLibrary::soundsChanged, this, &AmbianceSources::refresh));
            m_links.append(connect(library, &AudioLibrary::musicChanged, this, &AmbianceSources::refresh));
        }
    }
    refresh();
}

void AmbianceSources::refresh()
{
    auto next = state();
    if (next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT changed();
}

// Without a page or a mixer the result is a default State: no pills, all flags false, empty texts.
AmbianceSources::State AmbianceSources::state() const
{
    State s;
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return s;
    const auto view = audioStateView(*mixer);
    for (const auto &choice : AudioWords::choices(view)) {
        QString label = choice.name;
        if (choice.source.isScene())
            label = choice.on ? tr("✓ Suivre la scène") : tr("Suivre la scène");
        // "saved" needs both a saved kind of source and an ambiance the mixer still holds.
        s.pills.append(QVariantMap{{QStringLiteral("label"), label},
                                   {QStringLiteral("chosen"), choice.on},
                                   {QStringLiteral("source"), choice.source.word()},
                                   {QStringLiteral("saved"),
                                    choice.source.isSaved() && savedWithID(choice.source.savedID()).has_value()}});
    }
    s.previewing = mixer->isPreviewing();
    s.saveIsAction = mixer->isDraft();
    s.canSave = mixer->canSave();
    s.showsRevert = !s.previewing && mixer->isDraft();
    // The title names the draft's origin only while that ambiance is still saved; otherwise it
    // stays the bare "Rétablir".
    const auto origin = mixer->draftOrigin();
    const auto from = origin.isSaved() ? savedWithID(origin.savedID()) : std::nullopt;
    s.revertTitle = from ? tr("Rétablir « %1 »").arg(from->name) : tr("Rétablir");
    // Both values go through one arg() call, so a "%2" inside the music's text is not taken for
    // the second placeholder.
    s.summaryOfCurrent = tr("%1 · %2").arg(AudioWords::music(view).value_or(tr("Aucune musique")),
                                           AudioWords::sounds(view));
    return s;
}

QString AmbianceSources::saveMessage() const
{
    return tr("%1. Elle vaudra sur tous les fonds.").arg(m_state.summaryOfCurrent);
}

// Moves two bounds inwards: "  Pluie\t" has size 8, first stops at 2 and last at 7, which gives
// the 5 characters "Pluie". A name of blanks alone makes the bounds meet and comes out empty,
// which save() and rename() refuse.
QString AmbianceSources::trimmedName(const QString &name)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && blank(name[first]))
        ++first;
    while (last > first && blank(name[last - 1]))
        --last;
    return name.mid(first, last - first);
}

// Gives a copy, so the caller can still read the ambiance after the mixer has changed or deleted
// it.
std::optional<Ambiance> AmbianceSources::savedWithID(const QUuid &id) const
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return std::nullopt;
    for (const auto &ambiance : mixer->saved())
        if (ambiance.id == id)
            return ambiance;
    return std::nullopt;
}

// Builds each saved ambiance's word and compares it with the given one, so a word of another kind
// or of a deleted ambiance simply finds nothing.
std::optional<Ambiance> AmbianceSources::savedOf(const QString &source) const
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return std::nullopt;
    for (const auto &ambiance : mixer->saved())
        if (MixerSource::saved(ambiance.id).word() == source)
            return ambiance;
    return std::nullopt;
}

// Without a wallpaper service the notice is dropped, but the change it tells of stands and the
// caller still returns true.
void AmbianceSources::post(const QString &text) const
{
    if (auto *wallpaper = m_page ? m_page->wallpaper() : nullptr)
        wallpaper->post(Notice::Kind::info, text);
}

void AmbianceSources::select(const QString &source)
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return;
    // Only a source among the present choices can be selected; a word from an outdated pill does
    // nothing.
    for (const auto &choice : AudioWords::choices(audioStateView(*mixer)))
        if (choice.source.word() == source) {
            mixer->select(choice.source);
            return;
        }
}

void AmbianceSources::endPreview()
{
    if (auto *mixer = m_page ? m_page->mixer() : nullptr)
        mixer->endPreview();
}

void AmbianceSources::revert()
{
    if (auto *mixer = m_page ? m_page->mixer() : nullptr)
        mixer->revert();
}

void AmbianceSources::askSave()
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return;
    // The save and rename dialogs share this one name field, so it is filled before the dialog's
    // flag is set.
    m_page->setSaveName(AudioWords::suggestedName(audioStateView(*mixer)));
    m_page->setAskName(true);
}

bool AmbianceSources::save()
{
    auto *mixer = m_page ? m_page->mixer() : nullptr;
    if (!mixer)
        return false;
    const auto name = trimmedName(m_page->saveName());
    if (name.isEmpty())
        return false;
    // Must be collected before saveCurrent(): afterwards a new identifier would already be in the
    // set and a successful save would look like none. With A and B saved, getting B back means
    // nothing was saved, while C, now in the list, is a new one.
    QSet<QUuid> before;
    for (const auto &ambiance : mixer->saved())
        before.insert(ambiance.id);
    const auto saved = mixer->saveCurrent(name);
    // the mixer gives what plays when it saved nothing
    if (before.contains(saved.id) || !savedWithID(saved.id))
        return false;
    post(tr("Ambiance « %1 » enregistrée.").arg(name));
    return true;
}

void AmbianceSources::startRename(const QString &source)
{
    const auto ambiance = savedOf(source);
    if (!ambiance || !m_page)
        return;
    m_page->setSaveName(ambiance->name);
    m_page->setRenaming(QVariant::fromValue(*ambiance));
}

bool AmbianceSources::rename()
{
    if (!m_page || !m_page->mixer())
        return false;
    const auto renaming = m_page->renaming();
    if (!renaming.canConvert<Ambiance>())
        return false;
    // This is the ambiance as it was when the dialog opened, so only its identifier is used.
    const auto ambiance = renaming.value<Ambiance>();
    const auto name = trimmedName(m_page->saveName());
    // deleted while the dialog was open
    if (name.isEmpty() || !savedWithID(ambiance.id))
        return false;
    m_page->mixer()->rename(ambiance.id, name);
    post(tr("Ambiance renommée en « %1 ».").arg(name));
    return true;
}

void AmbianceSources::update(const QString &source)
{
    const auto ambiance = savedOf(source);
    if (!ambiance)
        return;
    // A result from savedOf() already proves that the page and its mixer exist.
    m_page->mixer()->update(*ambiance);
    post(tr("Ambiance « %1 » mise à jour.").arg(ambiance->name));
}

void AmbianceSources::askDelete(const QString &source)
{
    if (const auto ambiance = savedOf(source))
        m_page->setConfirmDelete(QVariant::fromValue(*ambiance));
}

bool AmbianceSources::deleteConfirmed()
{
    if (!m_page || !m_page->mixer())
        return false;
    const auto asked = m_page->confirmDelete();
    if (!asked.canConvert<Ambiance>())
        return false;
    // as it is now: renamed meanwhile, or deleted (then nothing happens)
    const auto ambiance = savedWithID(asked.value<Ambiance>().id);
    if (!ambiance)
        return false;
    m_page->mixer()->deleteSaved(*ambiance);
    post(tr("Ambiance « %1 » supprimée.").arg(ambiance->name));
    return true;
}

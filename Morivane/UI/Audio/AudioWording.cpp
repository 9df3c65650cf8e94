/*
 * Keeps a snapshot of the mixer's state and answers every word from it through `AudioWords`.
 * Changes of the mixer or of its library's sounds and music call `refresh`, which takes a new
 * snapshot and emits `wordsChanged` only when it differs. The getters read the snapshot and not
 * the mixer, so they agree with each other between two refreshes.
 */
#include "UI/Audio/AudioWording.h"

#include "Model/AudioWords.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioMixerStateView.h"

AudioWording::AudioWording(QObject *parent)
    : QObject(parent)
{
}

AudioWording::AudioWording(AudioMixer &mixer, QObject *parent)
    : QObject(parent)
{
    setMixer(&mixer);
}

QObject *AudioWording::mixerObject() const
{
    return m_mixer;
}

void AudioWording::setMixerObject(QObject *mixer)
{
    // The cast gives null for an object of another type, which then unsets the mixer.
    setMixer(qobject_cast<AudioMixer *>(mixer));
}

void AudioWording::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    // Without this the former mixer and its library would go on triggering refreshes.
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_mixer = mixer;
    if (mixer) {
        // every field the words read tells `changed`; titles come from the catalogue
        m_links.append(connect(mixer, &AudioMixer::changed, this, &AudioWording::refresh));
        m_links.append(connect(&mixer->library(), &AudioLibrary::soundsChanged, this, &AudioWording::refresh));
        m_links.append(connect(&mixer->library(), &AudioLibrary::musicChanged, this, &AudioWording::refresh));
        m_links.append(connect(mixer, &QObject::destroyed, this, [this] { setMixer(nullptr); }));
    }
    // At this signal the words still come from the former snapshot; `wordsChanged` follows from
    // `refresh` if they differ.
    Q_EMIT mixerChanged();
    refresh();
}

void AudioWording::refresh()
{
    // the mixer tells every change of its own, most of which the words do not read
    auto view = m_mixer ? audioStateView(*m_mixer) : AudioStateView();
    if (view == m_view)
        return;
    m_view = std::move(view);
    Q_EMIT wordsChanged();
}

QString AudioWording::title() const
{
    return AudioWords::title(m_view);
}

QString AudioWording::music() const
{
    // When there is no music text, the property is an empty string.
    return AudioWords::music(m_view).value_or(QString());
}

QString AudioWording::sounds() const
{
    return AudioWords::sounds(m_view);
}

QString AudioWording::suggestedName() const
{
    return AudioWords::suggestedName(m_view);
}

QString AudioWording::state() const
{
    return AudioWords::state(m_view);
}

QString AudioWording::note() const
{
    return AudioWords::note(m_view);
}

QString AudioWording::sourceName() const
{
    return AudioWords::sourceName(m_view);
}

QString AudioWording::sourceKind() const
{
    return AudioWords::source(m_view);
}

QVariantList AudioWording::choices() const
{
    // The list is rebuilt at each call; every entry carries its source as a word, which QML can
    // read as plain text.
    QVariantList out;
    for (const auto &choice : AudioWords::choices(m_view))
        out.append(QVariantMap{{QStringLiteral("name"), choice.name},
                               {QStringLiteral("on"), choice.on},
                               {QStringLiteral("source"), choice.source.word()}});
    return out;
}

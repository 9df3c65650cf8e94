/*
 * Condenses the mixer into one small snapshot for the transport buttons. Signals from the mixer
 * and its library lead to refresh(), which builds a new snapshot and publishes it if it differs.
 * The button actions check that same snapshot, so they agree with what is displayed.
 */
#include "UI/Audio/TransportModel.h"

#include "Model/AudioWords.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixerStateView.h"

TransportModel::TransportModel(QObject *parent)
    : QObject(parent)
{
}

void TransportModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_mixer = mixer;
    if (mixer) {
        m_links.append(connect(mixer, &AudioMixer::changed, this, &TransportModel::refresh));
        // the hint names what the catalogue holds
        m_links.append(connect(&mixer->library(), &AudioLibrary::musicChanged, this, &TransportModel::refresh));
        m_links.append(connect(mixer, &QObject::destroyed, this, [this] { setMixer(nullptr); }));
    }
    Q_EMIT mixerChanged();
    refresh();
}

void TransportModel::refresh()
{
    // Starts with every flag false, so without a mixer all the buttons are disabled.
    State state;
    if (m_mixer) {
        const auto &m = *m_mixer;
        state.playing = m.isPlaying();
        state.starting = m.musicStarting();
        state.canPlay = m.hasSomethingToPlay();
        state.canGoBack = m.nowPlaying().has_value();
        state.canSkip = m.canSkipMusic();
        // The hint is built just when nothing can play; otherwise the tooltip stays empty.
        if (!state.canPlay)
            state.playTooltip = AudioWords::note(audioStateView(m));
    }
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void TransportModel::toggle()
{
    // The null test is needed besides the flag, since the snapshot may outlast the mixer.
    if (m_mixer && m_state.canPlay)
        m_mixer->toggle();
}

void TransportModel::previous()
{
    if (m_mixer && m_state.canGoBack)
        m_mixer->previousMusic();
}

void TransportModel::next()
{
    if (m_mixer && m_state.canSkip)
        m_mixer->skipMusic();
}

/*
 * Turns the mixer's state into what the progress bar shows. Mixer and catalogue signals, and a
 * timer while playing, lead to refresh(), which builds a new View; whileWatching() stores it and
 * signals only if the visible result differs. A drag lays its own fraction over the elapsed time,
 * so refreshes go on beneath it without moving the knob. Releasing starts an asynchronous seek,
 * and the drag's number decides whether that seek may clear the dragged place when it returns.
 */
#include "UI/Audio/MusicProgressModel.h"

#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "UI/Audio/AudioControlSizes.h"
#include "UI/Audio/MotionBeat.h"
#include "UI/Audio/MusicSeek.h"
#include "UI/Audio/SoundStyle.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// A catalogue length that is not above 0 (or not a number) is no length.
double lengthOf(const std::optional<MusicTrack> &track)
{
    // An infinite length counts as none too, which keeps the later divisions and products finite.
    return track && track->seconds > 0 && std::isfinite(track->seconds) ? track->seconds : 0;
}

} // namespace

MusicProgressModel::MusicProgressModel(QObject *parent)
    : QObject(parent)
{
}

MusicProgressModel::~MusicProgressModel() = default;

template<typename F>
void MusicProgressModel::whileWatching(F change)
{
    // the position read twice a second is told only when its text or a
    // pixel of the bar moves: each change costs the window a picture
    const auto shown = [this] {
        return std::tuple(m_view.length, m_view.trackPlaying, m_view.upcoming, positionLabel(), m_dragging,
                          interactive(), emphasised(), knobOffset(), playedWidth());
    };
    const auto before = shown();
    // The change is kept even when no signal follows, so the stored elapsed time can be ahead of
    // the last one announced.
    change();
    if (shown() != before)
        Q_EMIT progressChanged();
}

void MusicProgressModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    // The old links go first, so that a replaced mixer or its catalogue can no longer trigger a
    // refresh.
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_mixer = mixer;
    if (mixer) {
        m_links.append(connect(mixer, &AudioMixer::changed, this, &MusicProgressModel::refresh));
        // the lined-up track and its length come from the catalogue too
        m_links.append(connect(&mixer->library(), &AudioLibrary::musicChanged, this, &MusicProgressModel::refresh));
        m_links.append(connect(mixer, &AudioMixer::isPlayingChanged, this, &MusicProgressModel::follow));
        m_links.append(connect(mixer, &QObject::destroyed, this, [this] { setMixer(nullptr); }));
    }
    Q_EMIT mixerChanged();
    follow();
    refresh();
}

void MusicProgressModel::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    // The timer is bound to the clock it was made with. Deleting it empties the QPointer, which
    // makes follow() create one on the new clock when it is needed.
    delete m_timer;
    follow();
}

void MusicProgressModel::setSeekable(bool seekable)
{
    if (m_seekable == seekable)
        return;
    whileWatching([&] { m_seekable = seekable; });
    Q_EMIT seekableChanged();
}

void MusicProgressModel::setTrackWidth(double width)
{
    if (m_trackWidth == width)
        return;
    whileWatching([&] { m_trackWidth = width; });
    Q_EMIT trackWidthChanged();
}

void MusicProgressModel::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    whileWatching([&] { m_hovering = hovering; });
    Q_EMIT hoveringChanged();
}

bool MusicProgressModel::refreshing() const
{
    return m_timer && m_timer->isActive();
}

// The position is read on the clock only while the mixer plays.
void MusicProgressModel::follow()
{
    const bool was = refreshing();
    const bool wanted = m_mixer && m_clock && m_mixer->isPlaying();
    if (wanted && !m_timer) {
        // on the level indicators' beat (every other one, 0.52 s), so that
        // the position and the bars move in the same pictures
        m_timer = new MotionBeatTimer(*m_clock, this);
        connect(m_timer, &Platform::ClockTimer::timeout, this, &MusicProgressModel::refresh);
    }
    if (m_timer) {
        // Starting an active timer again would reset its beat count, so repeated calls leave it
        // running. The interval of 500 ms over a beat of 260 ms is 1.92, rounded to 2 beats.
        if (wanted && !m_timer->isActive())
            m_timer->start(refreshInterval);
        else if (!wanted)
            m_timer->stop();
    }
    if (was != refreshing())
        Q_EMIT refreshingChanged();
}

void MusicProgressModel::refresh()
{
    View view;
    if (m_mixer) {
        const auto &now = m_mixer->nowPlaying();
        const auto upcoming = m_mixer->upcoming();
        view.trackPlaying = now.has_value();
        view.upcoming = upcoming.has_value();
        // A playing track takes precedence even when it has no length; the lined-up track's length
        // is used only when nothing plays, and its elapsed time stays 0.
        view.length = now ? lengthOf(now) : lengthOf(upcoming);
        if (now) {
            const double played = m_mixer->musicElapsed().value_or(0);
            view.elapsed = std::isfinite(played) ? std::clamp(played, 0.0, view.length) : 0;
        }
    }
    whileWatching([&] { m_view = view; });
}

double MusicProgressModel::position() const
{
    // The drag is held as a fraction, so 0.25 of a 200 s track reads as 50 s whatever the mixer
    // reports meanwhile.
    return m_dragging ? *m_dragging * m_view.length : m_view.elapsed;
}

double MusicProgressModel::fraction() const
{
    return m_view.length > 0 ? position() / m_view.length : 0;
}

bool MusicProgressModel::interactive() const
{
    return m_seekable && m_view.trackPlaying;
}

bool MusicProgressModel::emphasised() const
{
    return interactive() && (m_hovering || m_dragging);
}

double MusicProgressModel::thickness() const
{
    return emphasised() ? 5 : 3.5;
}

double MusicProgressModel::usableWidth() const
{
    // The knob's left edge travels this far. The minimum of 1 keeps fractionAt() from dividing by
    // zero while the track area has no width yet.
    return std::max(1.0, m_trackWidth - knobSize);
}

double MusicProgressModel::knobOffset() const
{
    // With a track area of 210 the usable width is 200, so a fraction of 0.25 puts the knob's left
    // edge at 50 and the end of the played part at 55, its centre.
    return AudioControlSizes::rounded(std::clamp(fraction(), 0.0, 1.0) * usableWidth());
}

double MusicProgressModel::playedWidth() const
{
    return m_view.length > 0 ? std::max(thickness(), knobOffset() + knobSize / 2) : 0;
}

QString MusicProgressModel::positionLabel() const
{
    return m_view.length > 0 ? SoundStyle::duration(position()) : QStringLiteral("–");
}

QString MusicProgressModel::lengthLabel() const
{
    return m_view.length > 0 ? SoundStyle::duration(m_view.length) : QStringLiteral("–");
}

QString MusicProgressModel::accessibleValue() const
{
    //: the position in the track, then its length
    return QCoreApplication::translate("MusicProgress", "%1 sur %2").arg(positionLabel(), lengthLabel());
}

std::optional<double> MusicProgressModel::fractionAt(double x) const
{
    if (!interactive() || !std::isfinite(x))
        return std::nullopt;
    // This is the inverse of knobOffset(): x = 55 in an area of 210 gives (55 - 5) / 200 = 0.25.
    // Points beyond either end give 0 or 1.
    return std::clamp((x - knobSize / 2) / usableWidth(), 0.0, 1.0);
}

void MusicProgressModel::dragTo(double x)
{
    const auto at = fractionAt(x);
    if (!at)
        return;
    // Only the first move of a press takes a new number. From then on, an earlier drag's seek that
    // returns late no longer matches and leaves this drag's place alone.
    if (!m_pressed) {
        m_pressed = true;
        ++m_drag;
    }
    whileWatching([&] { m_dragging = at; });
}

void MusicProgressModel::endDrag(double x)
{
    const auto at = fractionAt(x);
    const bool fresh = !m_pressed;
    // Cleared before seek() is called, because seek() gives up the dragged place only when no
    // press is under way.
    m_pressed = false;
    if (!at) {
        // the track went away under the pointer: nothing to seek
        whileWatching([&] { m_dragging.reset(); });
        return;
    }
    // A release with no move before it is a drag of its own and needs its own number.
    if (fresh)
        ++m_drag;
    whileWatching([&] { m_dragging = at; });
    seek(*at * m_view.length, m_drag);
}

void MusicProgressModel::cancelDrag()
{
    // After a release the press is already over, so a late cancel leaves the shown place to the
    // seek in progress.
    if (!m_pressed)
        return;
    m_pressed = false;
    ++m_drag;
    whileWatching([&] { m_dragging.reset(); });
}

bool MusicProgressModel::key(int key)
{
    // The step starts from the track's elapsed time, not from a dragged place. The seek then
    // carries no drag number, so it cannot end a drag.
    const auto to = MusicSeek::target(key, m_view.elapsed, m_view.length, m_seekable);
    if (!to)
        return false;
    seek(*to, std::nullopt);
    return true;
}

void MusicProgressModel::increase()
{
    key(Qt::Key_Right);
}

void MusicProgressModel::decrease()
{
    key(Qt::Key_Left);
}

QCoro::Task<> MusicProgressModel::seek(double seconds, std::optional<quint64> drag)
{
    QPointer<AudioMixer> mixer = m_mixer;
    if (!mixer)
        co_return;
    // The model can be destroyed while the seek is awaited, so no member may be touched afterwards
    // until this pointer has been checked.
    QPointer<MusicProgressModel> self(this);
    co_await mixer->seek(seconds);
    if (!self)
        co_return;
    // a drag begun since keeps its own place
    if (drag && *drag == m_drag && !m_pressed)
        whileWatching([&] { m_dragging.reset(); });
    // While paused the timer is stopped, so the new position is read here.
    refresh();
}

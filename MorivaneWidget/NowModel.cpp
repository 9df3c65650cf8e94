/*
 * Turns one widget entry into the texts, flags and lists that the QML binds to, and runs the
 * buttons' actions. setEntry replaces the entry, decides whether the one-second tick is needed and
 * emits changed; the getters then compute their values afresh from the entry. Whether something
 * counts as live is judged against the entry's date, while the running texts use the clock, so a
 * tick alone moves the numbers. Actions are coroutines that go through run, which keeps the busy
 * count and announces the end.
 */
#include "NowModel.h"

#include "Shared/SoundArt.h"
#include "Shared/SystemSymbols.h"
#include "Shared/WidgetIntents.h"

#include "Clock.h"
#include "ClockSleep.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

QVariantMap stop(qreal position, qreal opacity)
{
    return {{QStringLiteral("position"), position}, {QStringLiteral("opacity"), opacity}};
}

QString capitalizedFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// The cap, 356400 s, also keeps the conversion to qint64 in range for huge or infinite values.
constexpr double maxClockSeconds = 99.0 * 3600;

} // namespace

QList<NowModel::TimerChoice> NowModel::timerChoiceList()
{
    // 0 minutes stands for no timer; timerChoices relies on it to highlight the first choice.
    return {{0, tr("Arrêt")}, {15, tr("15m")}, {25, tr("25m")}, {30, tr("30m")},
            {45, tr("45m")},  {60, tr("1 h")}, {120, tr("2 h")}};
}

NowModel::NowModel(WidgetFamily family, Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_family(family)
    , m_clock(clock)
    , m_tick(clock.createTimer(Platform::ClockTimer::Kind::Repeating, this))
{
    // A tick changes no data: it only makes the bindings read the live texts again.
    connect(m_tick, &Platform::ClockTimer::timeout, this, &NowModel::changed);
}

void NowModel::setEntry(WidgetEntry entry)
{
    // Copies of one image share a cache key, so the generation grows only when another image comes
    // in, not at each entry.
    if (entry.thumb.cacheKey() != m_entry.thumb.cacheKey())
        ++m_thumbGeneration;
    m_entry = std::move(entry);
    // Runs before changed is emitted, so that readers of the ticking property see the new state.
    updateTicking();
    Q_EMIT changed();
}

QString NowModel::shownFace() const
{
    if (!m_entry.snapshot)
        return QStringLiteral("empty");
    if (m_family == WidgetFamily::Small)
        return QStringLiteral("play");
    if (m_entry.face == QLatin1String("sounds") || m_entry.face == QLatin1String("timer"))
        return m_entry.face;
    // A face word other than the two above falls back to the play face.
    return QStringLiteral("play");
}

qreal NowModel::veilOpacity() const
{
    if (!hasThumb())
        return 0;
    const QString face = m_family == WidgetFamily::Small ? QStringLiteral("play") : m_entry.face;
    if (face == QLatin1String("sounds") || (face == QLatin1String("timer") && !isLarge()))
        return 0.77;
    return 0;
}

QVariantList NowModel::veilStops() const
{
    // The plain veil and the gradient exclude each other: a veil opacity above 0 leaves no stops.
    if (!hasThumb() || veilOpacity() > 0)
        return {};
    const bool timer = m_family != WidgetFamily::Small && m_entry.face == QLatin1String("timer");
    if (isLarge() && timer)
        return {stop(0, 0.53), stop(0.22, 0), stop(0.30, 0), stop(0.56, 0.80), stop(1, 0.94)};
    if (isLarge())
        return {stop(0, 0.53), stop(0.22, 0), stop(0.40, 0), stop(0.62, 0.67), stop(1, 0.88)};
    return {stop(0, 0.70), stop(0.38, 0), stop(0.42, 0), stop(0.70, 0.75), stop(1, 0.94)};
}

QString NowModel::pieceTitle() const
{
    const auto &s = m_entry.snapshot;
    return s && s->pieceTitle ? *s->pieceTitle : QStringLiteral("Morivane");
}

QString NowModel::momentLine() const
{
    const auto &s = m_entry.snapshot;
    return s && s->momentLine ? *s->momentLine : QString();
}

QString NowModel::musicLine() const
{
    const auto &s = m_entry.snapshot;
    if (s && s->musicTitle)
        return *s->musicTitle;
    if (s && s->ambianceTitle)
        return *s->ambianceTitle;
    return tr("Aucune musique");
}

QString NowModel::soundsLine() const
{
    const auto &s = m_entry.snapshot;
    return s && s->soundsLine ? capitalizedFirst(*s->soundsLine) : tr("Aucun son");
}

bool NowModel::isPlaying() const
{
    return m_entry.snapshot && m_entry.snapshot->isPlaying;
}

QString NowModel::playSymbol() const
{
    return isPlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString NowModel::playLabel() const
{
    return isPlaying() ? tr("Mettre en pause") : tr("Écouter");
}

bool NowModel::canGoBack() const
{
    // Without a snapshot, or when the snapshot does not say, the button stays enabled.
    return !m_entry.snapshot || m_entry.snapshot->canGoBack.value_or(true);
}

bool NowModel::canSkip() const
{
    return !m_entry.snapshot || m_entry.snapshot->canSkip.value_or(true);
}

double NowModel::liveNow() const
{
    return SharedDate::fromDateTime(m_clock.now()).seconds;
}

double NowModel::progressStartSeconds() const
{
    // The caller must have checked that there is a snapshot. Without a start date the start is
    // worked back from the last update: updated at 1000 with 30 s elapsed gives 970.
    const auto &s = *m_entry.snapshot;
    return s.startedAt ? s.startedAt->seconds : s.updated.seconds - s.elapsed;
}

bool NowModel::progressLive() const
{
    const auto &s = m_entry.snapshot;
    // Written as a negated comparison so that a NaN duration is refused as well as 0 or less.
    if (!s || !s->isPlaying || !(s->duration > 0))
        return false;
    // Compared with the entry's date, not the clock. A start of 970 and a length of 200 end at
    // 1170: an entry dated 1100 is live, one dated 1170 is not.
    return progressStartSeconds() + s->duration > m_entry.date.seconds;
}

QString NowModel::progressStart() const
{
    const auto &s = m_entry.snapshot;
    if (!s)
        return {};
    // The clock can run past the track's end before a new entry comes, so the position stops at
    // the length.
    if (progressLive())
        return liveText(std::clamp(liveNow() - progressStartSeconds(), 0.0, s->duration));
    // the engine's position never passes the track's length: an older snapshot
    // that says otherwise shows the length, as the bar does
    return s->duration > 0 ? clock(std::clamp(s->elapsed, 0.0, s->duration)) : QStringLiteral("–");
}

QString NowModel::progressEnd() const
{
    const auto &s = m_entry.snapshot;
    return s && s->duration > 0 ? clock(s->duration) : QStringLiteral("–");
}

qreal NowModel::progressValue() const
{
    const auto &s = m_entry.snapshot;
    if (!s || !(s->duration > 0))
        return 0;
    // With a start of 970, a clock at 1100 and a length of 200, the position is 130 and the bar
    // stands at 0.65.
    const double position = progressLive() ? liveNow() - progressStartSeconds() : s->elapsed;
    return std::clamp(position / s->duration, 0.0, 1.0);
}

qreal NowModel::progressOpacity() const
{
    const auto &s = m_entry.snapshot;
    return s && s->duration > 0 ? 1.0 : 0.5;
}

int NowModel::activeCount() const
{
    if (!m_entry.snapshot)
        return 0;
    const auto &sounds = m_entry.snapshot->sounds;
    return int(std::count_if(sounds.cbegin(), sounds.cend(), [](const WidgetSnapshot::Item &i) { return i.on; }));
}

QString NowModel::activeText() const
{
    return tr("%1 en marche").arg(activeCount());
}

QString NowModel::soundsDetail() const
{
    return activeCount() >= 1 ? activeText() : tr("Aucun en marche");
}

QString NowModel::musicTab() const
{
    const auto &s = m_entry.snapshot;
    // An absent musicOn is a third state, distinct from music that is switched off.
    if (!s || !s->musicOn)
        return QStringLiteral("inert");
    return *s->musicOn ? QStringLiteral("on") : QStringLiteral("off");
}

QString NowModel::musicTabValue() const
{
    const QString state = musicTab();
    if (state == QLatin1String("on"))
        return tr("activé");
    if (state == QLatin1String("off"))
        return tr("éteint");
    return {};
}

bool NowModel::timerSet() const
{
    return m_entry.snapshot && m_entry.snapshot->timerChoice.has_value();
}

QString NowModel::timerText() const
{
    const auto &s = m_entry.snapshot;
    if (!s)
        return {};
    // No end date means a paused timer, shown with its frozen remainder, or no timer at all, shown
    // as empty text.
    if (!s->timerEnds)
        return s->timerRemaining ? clock(*s->timerRemaining) : QString();
    // An end date at or before the entry's date gives empty text, which the tab getters replace
    // with their own words.
    if (s->timerEnds->seconds > m_entry.date.seconds)
        return liveText(s->timerEnds->seconds - liveNow());
    return {};
}

QString NowModel::timerTabText() const
{
    const QString text = timerText();
    return text.isEmpty() ? tr("Minuteur") : text;
}

QString NowModel::timerTabValue() const
{
    const QString text = timerText();
    return text.isEmpty() ? tr("Arrêt") : text;
}

QVariantList NowModel::soundTiles() const
{
    QVariantList tiles;
    if (!m_entry.snapshot)
        return tiles;
    QList<WidgetSnapshot::Item> ordered;
    // Two passes put the sounds that are on first and keep the snapshot's order within each group:
    // a off, b on, c off, d on becomes b, d, a, c.
    for (const bool on : {true, false}) {
        for (const auto &item : m_entry.snapshot->sounds) {
            if (item.on == on)
                ordered.append(item);
        }
    }
    // The limit is applied after the ordering, so sounds that are off are the first to be cut.
    for (const auto &item : ordered.mid(0, tileLimit())) {
        const QString symbol = SoundArt::symbol(item.id);
        tiles.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("on"), item.on},
                                 {QStringLiteral("symbol"), symbol},
                                 {QStringLiteral("icon"), SystemSymbols::materialIcon(symbol)}});
    }
    return tiles;
}

QVariantList NowModel::timerChoices() const
{
    // No timer counts as 0 and highlights the stop choice; a value outside the list, such as 20,
    // highlights none.
    const qint64 current = m_entry.snapshot ? m_entry.snapshot->timerChoice.value_or(0) : 0;
    QVariantList choices;
    for (const auto &choice : timerChoiceList()) {
        choices.append(QVariantMap{{QStringLiteral("minutes"), choice.minutes},
                                   {QStringLiteral("label"), choice.label},
                                   {QStringLiteral("highlighted"), choice.minutes == current}});
    }
    return choices;
}

QString NowModel::timerNoteBefore() const
{
    const auto &s = m_entry.snapshot;
    if (!s)
        return {};
    if (!s->timerEnds && !s->timerRemaining)
        return tr("Choisis quand l'ambiance s'arrête d'elle-même.");
    if (!s->timerEnds)
        return tr("En pause : il restera %1 à la reprise.").arg(clock(*s->timerRemaining));
    // The sentence is translated whole and then cut at its %1, so a translation may place the time
    // anywhere. timerNoteAfter must use the same source string, or the two halves would not match.
    if (s->timerEnds->seconds > m_entry.date.seconds)
        return tr("L'ambiance baisse puis s'arrête dans %1.").section(QStringLiteral("%1"), 0, 0);
    return tr("L'ambiance s'arrête.");
}

QString NowModel::timerNoteBold() const
{
    const auto &s = m_entry.snapshot;
    if (s && s->timerEnds && s->timerEnds->seconds > m_entry.date.seconds)
        return liveText(s->timerEnds->seconds - liveNow());
    return {};
}

QString NowModel::timerNoteAfter() const
{
    // liveText never returns an empty string, so an empty bold part means that no countdown is
    // running.
    if (timerNoteBold().isEmpty())
        return {};
    return tr("L'ambiance baisse puis s'arrête dans %1.").section(QStringLiteral("%1"), 1);
}

QString NowModel::timerNote() const
{
    return timerNoteBefore() + timerNoteBold() + timerNoteAfter();
}

bool NowModel::isTicking() const
{
    return m_tick->isActive();
}

void NowModel::updateTicking()
{
    const QString face = shownFace();
    const auto &s = m_entry.snapshot;
    const bool timerLive = s && s->timerEnds && s->timerEnds->seconds > m_entry.date.seconds;
    // The small widget never ticks. The play face ticks for the track only when large, and for a
    // live timer in the other sizes too; the timer face ticks only when large.
    const bool live = (face == QLatin1String("play") && isLarge() && progressLive())
                      || (face == QLatin1String("play") && m_family != WidgetFamily::Small && timerLive)
                      || (face == QLatin1String("timer") && isLarge() && timerLive);
    // A tick already running is left alone, so a new entry does not restart its current second.
    if (live && !m_tick->isActive())
        m_tick->start(std::chrono::seconds(1));
    else if (!live)
        m_tick->stop();
}

QString NowModel::clock(double seconds)
{
    if (!(seconds > 0)) // below 0 and NaN
        seconds = 0;
    // Fractions are dropped, not rounded. Minutes keep growing past the hour: 3725 s gives 62:05.
    const auto whole = qint64(std::min(seconds, maxClockSeconds));
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString NowModel::liveText(double seconds)
{
    if (!(seconds > 0))
        seconds = 0;
    const auto whole = qint64(std::min(seconds, maxClockSeconds));
    // From 3600 s on the hours are split off: 3725 s gives 1:02:05, while 3599 s still gives
    // 59:59.
    if (whole >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QCoro::Task<> NowModel::run(QCoro::Task<> action)
{
    // The model may be destroyed while the action is awaited; the guarded pointer tells so
    // afterwards.
    QPointer<NowModel> self(this);
    // A count rather than a flag, since actions can overlap: the model stays busy until the last
    // one ends.
    ++m_busy;
    Q_EMIT busyChanged();
    co_await std::move(action);
    // No member may be touched past this point once the model is gone.
    if (!self)
        co_return;
    --m_busy;
    Q_EMIT busyChanged();
    Q_EMIT actionFinished();
}

namespace {

WidgetCommand::Wait waitOn(Platform::Clock &clock)
{
    // The returned function holds the clock by reference, so the clock must outlive any action
    // still waiting on it.
    return [&clock](std::chrono::milliseconds interval) { return Platform::sleepFor(clock, interval); };
}

} // namespace

// The task is discarded on purpose: the call returns without waiting, and the end is reported by
// actionFinished. The date passed on is that of the press. The other track, music, sound and timer
// buttons work the same way.
void NowModel::playPause()
{
    (void)run(WidgetIntents::playPause(SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::previousTrack()
{
    (void)run(WidgetIntents::previousTrack(SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::nextTrack()
{
    (void)run(WidgetIntents::nextTrack(SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::toggleMusic()
{
    (void)run(WidgetIntents::toggleMusic(SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::toggleSound(const QString &soundID)
{
    (void)run(WidgetIntents::toggleSound(soundID, SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::setTimer(int minutes)
{
    (void)run(WidgetIntents::timer(minutes, SharedDate::fromDateTime(m_clock.now()), waitOn(m_clock)));
}

void NowModel::showFace(const QString &face)
{
    // This intent is called directly, without run, so busy does not change and actionFinished has
    // to be emitted here.
    WidgetIntents::face(face);
    Q_EMIT actionFinished();
}

QString NowModel::icon(const QString &symbol) const
{
    return SystemSymbols::materialIcon(symbol);
}

void NowModel::openApplication()
{
    QDesktopServices::openUrl(WidgetSnapshot::Link::sound());
}

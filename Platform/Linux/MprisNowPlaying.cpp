/*
 * Publishes the current item and its playback state on the session bus and passes remote commands
 * back as commandReceived. The constructor exports the object with its two adaptors and then asks
 * for a bus name in a coroutine; the destructor undoes both. publish stores a snapshot with the
 * time it was taken, and the position is computed from it at each read, so nothing has to tick
 * during playback. Property changes are gathered by scheduleAnnouncement and compared in announce
 * with the previous snapshot, while a jump in position is signalled at once through seeked.
 */
#include "Platform/Linux/MprisNowPlaying.h"
#include "Platform/Linux/MprisPlayerAdaptor.h"
#include "Platform/Linux/MprisRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPointer>

#include <QCoro/QCoroDBusPendingCall>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcNowPlaying, "com.corvalisstudio.Morivane.son")

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// Track identifiers may not live under /org/mpris.
const QString kTrackPrefix = QStringLiteral("/com/corvalisstudio/Morivane/Track/");

// With this flag the bus refuses a taken name at once instead of queueing us behind its owner, so
// requestName can go on to the next name.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;
constexpr int kCallTimeoutMs = 5000;

// Artwork, elapsed time and rate are left out, so a cover that comes later or a seek does not make
// a new track. Two absent items do not count as the same.
bool sameItem(const std::optional<Platform::NowPlayingInfo> &a, const std::optional<Platform::NowPlayingInfo> &b)
{
    return a && b && a->title == b->title && a->artist == b->artist && a->duration == b->duration;
}

} // namespace

namespace Platform {

MprisNowPlaying::MprisNowPlaying(Clock &clock, QString desktopEntry, QDBusConnection sessionBus, QObject *parent)
    : NowPlaying(parent)
    , m_clock(clock)
    , m_desktopEntry(std::move(desktopEntry))
    , m_bus(std::move(sessionBus))
{
    // The adaptors are children of this object, which deletes them. ExportAdaptors below exposes
    // these children and not the object's own slots.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    m_publishedAt = m_clock.now();
    // The starting state is the baseline, so the first announcement carries only what differs from
    // it.
    m_announced = announcedProperties();
    if (!m_bus.isConnected()) {
        qCInfo(lcNowPlaying, "lecture en cours non publiée : pas de bus de session");
        return;
    }
    m_registered = m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors);
    if (!m_registered) {
        qCWarning(lcNowPlaying, "lecture en cours non publiée : %s déjà pris", qUtf8Printable(kObjectPath));
        return;
    }
    // Comes after the registration, so a client that sees the name appear finds the object behind
    // it.
    requestName();
}

MprisNowPlaying::~MprisNowPlaying()
{
    if (!m_registered)
        return;
    m_bus.unregisterObject(kObjectPath);
    if (!m_serviceName.isEmpty()) {
        // sent without waiting for the answer
        auto release = QDBusMessage::createMethodCall(kBus, kBusPath, kBus, QStringLiteral("ReleaseName"));
        release << m_serviceName;
        m_bus.send(release);
    }
}

// Tries the plain name, then the one with the process id (for process 4321 it ends in
// ".instance4321"), and stops at the first one granted. A bus error or an empty reply ends the
// search without trying the next name.
QCoro::Task<> MprisNowPlaying::requestName()
{
    QPointer<MprisNowPlaying> self(this);
    const QStringList names = {kServiceName,
                               kServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())};
    for (const auto &name : names) {
        auto request = QDBusMessage::createMethodCall(kBus, kBusPath, kBus, QStringLiteral("RequestName"));
        request << name << kDoNotQueue;
        const QDBusPendingCall call = m_bus.asyncCall(request, kCallTimeoutMs);
        const QDBusMessage reply = co_await call;
        if (!self)
            co_return;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCWarning(lcNowPlaying, "lecture en cours non publiée : %s", qUtf8Printable(reply.errorMessage()));
            co_return;
        }
        const auto answer = reply.arguments().constFirst().toUInt();
        if (answer == kPrimaryOwner || answer == kAlreadyOwner) {
            m_serviceName = name;
            Q_EMIT serviceNameChanged();
            co_return;
        }
    }
    qCWarning(lcNowPlaying, "lecture en cours non publiée : nom %s indisponible", qUtf8Printable(kServiceName));
}

void MprisNowPlaying::publish(std::optional<NowPlayingInfo> info, PlaybackState state)
{
    const auto now = m_clock.now();
    // Must be read before the members change: it is where the old snapshot says playback would be
    // by now.
    const auto before = elapsedAt(now);
    const bool sameTrack = sameItem(m_info, info);
    // Clearing the item keeps the number; whatever is published after that gets a new one, even
    // the same title.
    if (info && !sameTrack)
        ++m_trackNumber;
    m_info = std::move(info);
    m_state = state;
    m_publishedAt = now;
    if (m_info && m_info->elapsed) {
        // A jump that the rate does not explain: another place in the track,
        // or a new track that does not start at its beginning.
        const auto after = position();
        const auto expected = sameTrack ? before : 0;
        // Microseconds, so the tolerance is one second. Playing at rate 1 from 10 s, five seconds
        // later 15 s is expected: a published 15.4 s stays silent, 40 s emits seeked(40000000).
        if (std::llabs(after - expected) > 1'000'000)
            Q_EMIT seeked(after);
    }
    scheduleAnnouncement();
}

void MprisNowPlaying::setCommandEnabled(RemoteCommand command, bool enabled)
{
    // The command's numeric value is the index into the five flags; at() throws for a value beyond
    // them.
    m_enabled.at(std::size_t(command)) = enabled;
    scheduleAnnouncement();
}

bool MprisNowPlaying::receive(RemoteCommand command)
{
    // A command switched off has no effect, as MPRIS asks; one that no part
    // of the application takes has failed.
    if (!isEnabled(command))
        return true;
    if (!isSignalConnected(QMetaMethod::fromSignal(&NowPlaying::commandReceived)))
        return false;
    Q_EMIT commandReceived(command);
    return true;
}

QString MprisNowPlaying::playbackStatus() const
{
    switch (m_state) {
    case PlaybackState::Playing:
        return QStringLiteral("Playing");
    case PlaybackState::Paused:
        return QStringLiteral("Paused");
    case PlaybackState::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisNowPlaying::metadata() const
{
    if (!m_info)
        return {};
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kTrackPrefix + QString::number(m_trackNumber))));
    if (m_info->title)
        map.insert(QStringLiteral("xesam:title"), *m_info->title);
    if (m_info->artist)
        map.insert(QStringLiteral("xesam:artist"), QStringList{*m_info->artist});
    // An unknown, zero or negative duration is left out of the map. 215.5 s becomes 215500000
    // microseconds.
    if (m_info->duration && *m_info->duration > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(*m_info->duration * 1e6)));
    if (m_info->artwork.isValid())
        map.insert(QStringLiteral("mpris:artUrl"), m_info->artwork.toString(QUrl::FullyEncoded));
    return map;
}

qlonglong MprisNowPlaying::position() const
{
    return elapsedAt(m_clock.now());
}

// Extrapolates from the last snapshot. Published at 60 s with rate 1.5 and read 10 s later, it
// gives 75 s, or 70 s if the duration is 70. When not playing, or with a rate of zero or less, the
// published time stands still.
qlonglong MprisNowPlaying::elapsedAt(const QDateTime &time) const
{
    if (!m_info || !m_info->elapsed)
        return 0;
    double seconds = *m_info->elapsed;
    if (m_state == PlaybackState::Playing && m_info->rate > 0)
        seconds += std::max<qint64>(0, m_publishedAt.msecsTo(time)) / 1000.0 * m_info->rate;
    if (m_info->duration && *m_info->duration > 0)
        seconds = std::min(seconds, *m_info->duration);
    return std::llround(std::max(0.0, seconds) * 1e6);
}

QVariantMap MprisNowPlaying::announcedProperties() const
{
    // Position is absent because MPRIS does not announce it this way: clients read it and follow
    // Seeked.
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanGoNext"), isEnabled(RemoteCommand::NextTrack)},
        {QStringLiteral("CanGoPrevious"), isEnabled(RemoteCommand::PreviousTrack)},
        {QStringLiteral("CanPlay"), isEnabled(RemoteCommand::Play)},
        {QStringLiteral("CanPause"), isEnabled(RemoteCommand::Pause)},
    };
}

void MprisNowPlaying::scheduleAnnouncement()
{
    // The changes of one turn of the event loop go out as one signal.
    if (m_announcementDue)
        return;
    m_announcementDue = true;
    QMetaObject::invokeMethod(this, &MprisNowPlaying::announce, Qt::QueuedConnection);
}

void MprisNowPlaying::announce()
{
    // Cleared first, so a change made from here on queues a new announcement.
    m_announcementDue = false;
    const auto current = announcedProperties();
    QVariantMap changed;
    // Both maps have the same fixed keys, so walking the current one finds each difference. A
    // value changed and changed back within one turn sends nothing.
    for (auto it = current.begin(); it != current.end(); ++it)
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    m_announced = current;
    if (changed.isEmpty() || !m_registered)
        return;
    auto signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("PropertiesChanged"));
    // The last list names properties invalidated without a value; here the new values travel with
    // the signal.
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

} // namespace Platform

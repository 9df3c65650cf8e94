#pragma once

#include "Platform/Clock.h"
#include "Platform/NowPlaying.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <array>

namespace Platform {

// The now-playing controls of Linux desktops: an MPRIS2 player on the session
// bus under "org.mpris.MediaPlayer2.morivane" (a second running copy takes
// "org.mpris.MediaPlayer2.morivane.instance<pid>"), object
// "/org/mpris/MediaPlayer2", with its root and player interfaces. Every change
// of a property is announced with PropertiesChanged, once per turn of the
// event loop. The player cannot be seeked, opened or quit from outside; Stop
// pauses, like the pause command. A command that no one in the application
// takes answers with a failure.
class MprisNowPlaying : public NowPlaying
{
    Q_OBJECT
public:
    static inline const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.morivane");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    // `desktopEntry` is the application's desktop file name without ".desktop".
    MprisNowPlaying(Clock &clock, QString desktopEntry, QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                    QObject *parent = nullptr);
    ~MprisNowPlaying() override;

    void publish(std::optional<NowPlayingInfo> info, PlaybackState state) override;
    void setCommandEnabled(RemoteCommand command, bool enabled) override;

    // The name owned on the bus, empty until the bus has granted one.
    QString serviceName() const { return m_serviceName; }

    // Read by the bus adaptors.
    QString desktopEntry() const { return m_desktopEntry; }
    QDBusConnection bus() const { return m_bus; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const; // microseconds
    bool isEnabled(RemoteCommand command) const { return m_enabled.at(std::size_t(command)); }
    // False when no one takes the command.
    bool receive(RemoteCommand command);

Q_SIGNALS:
    void serviceNameChanged();
    // The position jumped (another track, or a seek in this one): microseconds.
    void seeked(qlonglong position);

private:
    QCoro::Task<> requestName();
    QVariantMap announcedProperties() const;
    void scheduleAnnouncement();
    void announce();
    qlonglong elapsedAt(const QDateTime &time) const;

    Clock &m_clock;
    QString m_desktopEntry;
    QDBusConnection m_bus;
    QString m_serviceName;
    bool m_registered = false;

    std::optional<NowPlayingInfo> m_info;
    PlaybackState m_state = PlaybackState::Stopped;
    QDateTime m_publishedAt;
    std::array<bool, 5> m_enabled{true, true, true, true, true};
    quint64 m_trackNumber = 0;

    QVariantMap m_announced;
    bool m_announcementDue = false;
};

} // namespace Platform

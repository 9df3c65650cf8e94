/*
 * Forwards reads and calls on the player interface to MprisNowPlaying, so the adaptor keeps no
 * playback state of its own. The transport methods share deliver, which passes the command on and
 * sends an error when it is refused. A call that returns normally gets QtDBus's automatic empty
 * reply; one marked as delayed gets only the error sent by hand.
 */
#include "Platform/Linux/MprisPlayerAdaptor.h"
#include "Platform/Linux/MprisNowPlaying.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

namespace Platform {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisNowPlaying *player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
    // Signals of an adaptor are relayed to the bus, so emitting Seeked is enough to tell clients
    // of a jump.
    connect(player, &MprisNowPlaying::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_player->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_player->metadata();
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_player->position();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_player->isEnabled(RemoteCommand::NextTrack);
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_player->isEnabled(RemoteCommand::PreviousTrack);
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_player->isEnabled(RemoteCommand::Play);
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_player->isEnabled(RemoteCommand::Pause);
}

void MprisPlayerAdaptor::Next(const QDBusMessage &message)
{
    deliver(RemoteCommand::NextTrack, message);
}

void MprisPlayerAdaptor::Previous(const QDBusMessage &message)
{
    deliver(RemoteCommand::PreviousTrack, message);
}

void MprisPlayerAdaptor::Pause(const QDBusMessage &message)
{
    deliver(RemoteCommand::Pause, message);
}

void MprisPlayerAdaptor::PlayPause(const QDBusMessage &message)
{
    // The toggle has its own enabled flag, separate from the ones behind CanPlay and CanPause.
    deliver(RemoteCommand::TogglePlayPause, message);
}

void MprisPlayerAdaptor::Stop(const QDBusMessage &message)
{
    deliver(RemoteCommand::Pause, message);
}

void MprisPlayerAdaptor::Play(const QDBusMessage &message)
{
    deliver(RemoteCommand::Play, message);
}

void MprisPlayerAdaptor::deliver(RemoteCommand command, const QDBusMessage &message)
{
    // A command that is switched off also ends here, since receive returns true for it: the caller
    // sees success and nothing happens.
    if (m_player->receive(command))
        return;
    // Turns off the automatic reply; without it the caller would be answered twice.
    message.setDelayedReply(true);
    m_player->bus().send(message.createErrorReply(QStringLiteral("org.mpris.MediaPlayer2.Player.Error.Failed"),
                                                  QCoreApplication::translate("MprisPlayerAdaptor", "Morivane ne lit rien pour le moment")));
}

void MprisPlayerAdaptor::OpenUri(const QString &, const QDBusMessage &message)
{
    // Nothing from outside is opened here.
    message.setDelayedReply(true);
    m_player->bus().send(message.createErrorReply(QDBusError::NotSupported, tr("Morivane n'ouvre rien de l'extérieur.")));
}

} // namespace Platform

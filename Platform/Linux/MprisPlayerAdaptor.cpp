#include "Platform/Linux/MprisPlayerAdaptor.h"
#include "Platform/Linux/MprisNowPlaying.h"

#include <QDBusConnection>
#include <QDBusError>

namespace Platform {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisNowPlaying *player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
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

void MprisPlayerAdaptor::Next()
{
    m_player->receive(RemoteCommand::NextTrack);
}

void MprisPlayerAdaptor::Previous()
{
    m_player->receive(RemoteCommand::PreviousTrack);
}

void MprisPlayerAdaptor::Pause()
{
    m_player->receive(RemoteCommand::Pause);
}

void MprisPlayerAdaptor::PlayPause()
{
    m_player->receive(RemoteCommand::TogglePlayPause);
}

void MprisPlayerAdaptor::Stop()
{
    m_player->receive(RemoteCommand::Pause);
}

void MprisPlayerAdaptor::Play()
{
    m_player->receive(RemoteCommand::Play);
}

void MprisPlayerAdaptor::OpenUri(const QString &, const QDBusMessage &message)
{
    // Nothing from outside is opened here.
    message.setDelayedReply(true);
    m_player->bus().send(message.createErrorReply(QDBusError::NotSupported, QStringLiteral("Morivane n'ouvre rien de l'extérieur")));
}

} // namespace Platform

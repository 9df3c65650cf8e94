/*
 * Turns the platform's network reports into a stored state, a change signal and a call on return;
 * a report that repeats the state is dropped.
 */
#include "Services/System/Connectivity.h"

#include "Foundation/Log.h"

#include "Platform/NetworkStatus.h"

Connectivity::Connectivity(Platform::NetworkStatus &status, QObject *parent)
    : QObject(parent)
{
    connect(&status, &Platform::NetworkStatus::reported, this, &Connectivity::report);
}

void Connectivity::report(bool online)
{
    const bool wasOnline = m_online;
    if (online == wasOnline)
        return;
    // Stored before the signal, so slots and the handler read the new state.
    m_online = online;
    qCInfo(lcApp, online ? "réseau retrouvé" : "réseau perdu");
    Q_EMIT isOnlineChanged();
    if (online && !wasOnline && m_onBackOnline)
        m_onBackOnline();
}

/*
 * Takes the desktop entry from MprisNowPlaying; the interface's other answers are constants in the
 * header.
 */
#include "Platform/Linux/MprisRootAdaptor.h"
#include "Platform/Linux/MprisNowPlaying.h"

namespace Platform {

MprisRootAdaptor::MprisRootAdaptor(MprisNowPlaying *player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
}

QString MprisRootAdaptor::desktopEntry() const
{
    return m_player->desktopEntry();
}

} // namespace Platform

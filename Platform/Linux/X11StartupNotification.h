#pragma once

#include <QByteArray>

namespace Platform {

// Ends the launcher's busy cursor for a start that shows no window of its own
// (an action run from the command line, a start handed to the running
// instance): the "remove" message of the freedesktop startup notification for
// `id`, sent to the root window of `display`. False when there is no display
// to tell or `id` is empty.
bool completeStartup(const QByteArray &display, const QByteArray &id);

// The "remove" message for `id`, its value quoted as the protocol asks.
QByteArray startupRemoveMessage(const QByteArray &id);

} // namespace Platform

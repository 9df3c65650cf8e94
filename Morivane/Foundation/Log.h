#pragma once

#include <QLoggingCategory>

// One category per service, all under "com.corvalisstudio.Morivane.".
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // start-up, settings, shutdown
Q_DECLARE_LOGGING_CATEGORY(lcCatalog)  // catalogue, downloads, cache
Q_DECLARE_LOGGING_CATEGORY(lcFond)     // wallpaper engine
Q_DECLARE_LOGGING_CATEGORY(lcMeteo)    // sky context
Q_DECLARE_LOGGING_CATEGORY(lcRotation) // automatic rotation
Q_DECLARE_LOGGING_CATEGORY(lcSon)      // audio
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)  // global hot keys
Q_DECLARE_LOGGING_CATEGORY(lcBridge)   // widget and screen-saver files
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)  // update checks

namespace Log {
// Writes messages as "<category>: <message>" on standard error, with the
// category's name read as UTF-8 ("météo"), which Qt's own handler does not do.
void installHandler();
} // namespace Log

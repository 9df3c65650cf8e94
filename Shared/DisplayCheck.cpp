/*
 * Judges by environment variables alone: "offscreen" passes at once, while xcb, wayland or no
 * named platform needs a non-empty display variable.
 */
#include "Shared/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

namespace DisplayCheck {

bool canShowWindows()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) && !platform.startsWith(QLatin1String("wayland")))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace DisplayCheck

/*
 * Selects the FFmpeg back end through the process environment when QT_MEDIA_BACKEND is unset or
 * empty.
 */
#include "MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace Platform {

void chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

} // namespace Platform

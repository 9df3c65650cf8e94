#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"
#include "SerialCalls.h"

#include <QByteArray>

namespace Platform {

// The X11 root window's picture, for window managers without a desktop of
// their own: one root-sized pixmap composed of each display's picture,
// published with _XROOTPMAP_ID and ESETROOT_PMAP_ID and kept alive after we
// exit; the pixmap it replaces is freed. The root window cannot tell which
// file it shows, so the backend remembers what it set. Decoding, composing
// and talking to the X server happen on a worker thread, over a connection
// of its own.
class X11RootDesktopPictures : public DesktopPictures
{
public:
    // `displayName` as in $DISPLAY; empty means $DISPLAY.
    explicit X11RootDesktopPictures(QByteArray displayName = {});

    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) override;
    QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) override;
    QStringList systemPictureFolders() const override;

private:
    QByteArray m_displayName;
    SerialCalls m_calls;
    DesktopPictureMemory m_memory;
};

} // namespace Platform

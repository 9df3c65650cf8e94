#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"

#include <QByteArray>
#include <QMutex>

namespace Platform {

// The X11 root window's picture, for window managers without a desktop of
// their own: one root-sized pixmap composed of each display's picture,
// published with _XROOTPMAP_ID and ESETROOT_PMAP_ID and kept alive after we
// exit; the pixmap it replaces is freed. The root window cannot tell which
// file it shows, so the backend remembers what it set.
class X11RootDesktopPictures : public DesktopPictures
{
public:
    // `displayName` as in $DISPLAY; empty means $DISPLAY.
    explicit X11RootDesktopPictures(QByteArray displayName = {});

    std::optional<QUrl> currentPicture(const DisplayInfo &display) override;
    bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) override;
    QStringList systemPictureFolders() const override;

private:
    QByteArray m_displayName;
    QMutex m_mutex;
    DesktopPictureMemory m_memory;
};

} // namespace Platform

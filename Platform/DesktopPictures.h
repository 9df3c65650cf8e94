#pragma once

#include "Displays.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace Platform {

// The picture the desktop shows on each display. Every picture is set so that
// it fills its display, cropped rather than letter-boxed.
//
// `currentPicture` and `setPicture` may block (a bus round trip, a helper
// program, composing a picture); callers run them off the main thread, one at
// a time.
class DesktopPictures
{
public:
    virtual ~DesktopPictures() = default;

    // The file the desktop shows on that display, when it can tell.
    virtual std::optional<QUrl> currentPicture(const DisplayInfo &display) = 0;

    // Shows the picture file on that display. On failure returns false and
    // puts a short reason in `error`; the display keeps its picture.
    virtual bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) = 0;

    // Folders that hold the distribution's own desktop pictures, most specific first.
    virtual QStringList systemPictureFolders() const = 0;
};

} // namespace Platform

#pragma once

#include "Displays.h"

#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {

// The picture the desktop shows on each display. Every picture is set so that
// it fills its display, cropped rather than letter-boxed.
//
// Both calls are coroutines started on the main thread: they talk to the
// desktop without waiting for it (each exchange bounded by a time-out) and
// decode or compose pictures on a worker thread. A backend takes one call at
// a time; a call made while another runs starts when it has ended. The
// backend must outlive the calls made on it.
class DesktopPictures
{
public:
    // How a set ended: shown, or refused with a short reason (the display
    // keeps its picture).
    struct SetResult
    {
        bool shown = false;
        QString error;

        static SetResult done() { return {true, {}}; }
        static SetResult refused(QString reason) { return {false, std::move(reason)}; }
    };

    virtual ~DesktopPictures() = default;

    // The file the desktop shows on that display, when it can tell.
    virtual QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) = 0;

    // Shows the picture file on that display.
    virtual QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) = 0;

    // Folders that hold the distribution's own desktop pictures, most specific first.
    virtual QStringList systemPictureFolders() const = 0;
};

} // namespace Platform

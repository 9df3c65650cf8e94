#pragma once

#include <QString>

// What the wallpaper engine needs of the desktop try-on: whether one runs,
// and ending it when the user poses another scene.
class DesktopTryOn
{
public:
    virtual ~DesktopTryOn() = default;

    // A try-on is in progress.
    virtual bool isActive() const = 0;
    // Ends a running try-on of a scene other than `pieceID` at once, without
    // putting the desktop back; does nothing for a try-on of that scene.
    virtual void cancelForManualApply(const QString &pieceID) = 0;
};

#pragma once

#include "Services/Wallpaper/DesktopTryOn.h"

#include <QStringList>

// A try-on a test starts by hand; it records the cancellations it receives
// and ends only for another scene, as the real one does.
class TestDesktopTryOn : public DesktopTryOn
{
public:
    bool isActive() const override { return showing.has_value(); }
    void cancelForManualApply(const QString &pieceID) override
    {
        cancellations.append(pieceID);
        if (showing && *showing != pieceID)
            showing.reset();
    }

    std::optional<QString> showing; // the piece tried on, when one is
    QStringList cancellations;
};

#pragma once

#include "Shared/SharedDate.h"
#include "Shared/WidgetSnapshot.h"

#include <QImage>
#include <QString>

#include <optional>

// One state of the widget, rebuilt from the shared container's files: what
// the application wrote, the scene's thumbnail and the face word.
struct WidgetEntry
{
    SharedDate date;                         // when it was built; "now" of its countdowns
    std::optional<WidgetSnapshot> snapshot;  // none when "widget.json" cannot be read
    QImage thumb;                            // null when there is none
    QString face = QStringLiteral("play");
};

#pragma once

#include "WidgetFamily.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// Where the user put each widget, kept in the widget's own settings file
// ("$XDG_CONFIG_HOME/Morivane/MorivaneWidget.json"), and where a widget
// goes when its place is on no connected screen.
namespace WidgetPlaces {

QString defaultFile();

// The saved top-left corner of `family`; none when there is none or the file
// cannot be read.
std::optional<QPoint> load(WidgetFamily family, const QString &file = defaultFile());
// Keeps the other families' places; none on success, else why not.
std::optional<QString> save(WidgetFamily family, QPoint place, const QString &file = defaultFile());

// The window of `size` at `wanted`, brought whole onto the screen it overlaps
// most; on none of `screens`, the default corner of the first screen (the
// primary one): its top-right, one family below the other.
QRect placed(WidgetFamily family, const std::optional<QPoint> &wanted, const QList<QRect> &screens);

} // namespace WidgetPlaces

#pragma once

#include <QHash>
#include <QString>

// System-symbol names, the names the interface uses for its pictograms, drawn
// with the "Material Icons" font by ligature: the text of the icon's name set
// in that font shows the icon.
namespace SystemSymbols {

// The font family that draws the icons.
QString fontFamily();

// Every system-symbol name the project uses → its Material Icons name.
// Built once, on first use, from any thread.
const QHash<QString, QString> &materialIcons();

// The Material Icons name for `symbol`; a question mark in a circle,
// "help_outline", for a name the table lacks, so that it shows.
QString materialIcon(const QString &symbol);

} // namespace SystemSymbols

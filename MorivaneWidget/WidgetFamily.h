#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The three sizes of the widget.
enum class WidgetFamily { Small, Medium, Large };

namespace WidgetFamilies {

// "small", "medium", "large"
QString toRaw(WidgetFamily family);
std::optional<WidgetFamily> fromRaw(const QString &word);
// "Small", "Medium", "Large": the end of its bus name
QString busWord(WidgetFamily family);
// "Petit", "Moyen", "Grand"
QString title(WidgetFamily family);
// 170 × 170, 364 × 170, 364 × 382
QSize size(WidgetFamily family);

} // namespace WidgetFamilies

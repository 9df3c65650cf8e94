#pragma once

#include "Shared/WidgetSnapshot.h"

// A sample of what the widget shows: a scene in the rain with its music and
// two sounds, one of them on. The widget's pictures are drawn from it.
namespace WidgetPreview {

WidgetSnapshot snapshot();

} // namespace WidgetPreview

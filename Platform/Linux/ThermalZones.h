#pragma once

#include "PowerSource.h"

#include <QString>

namespace Platform {

// Thermal pressure read from the kernel's thermal zones: serious once a zone
// reaches its first passive trip point (where the kernel starts to slow the
// processor down), critical at a hot or critical trip point, fair within
// 10 °C under the passive one. The hottest zone decides.
namespace ThermalZones {

QString defaultRoot(); // /sys/class/thermal
ThermalState read(const QString &root);

} // namespace ThermalZones

} // namespace Platform

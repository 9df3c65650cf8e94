#pragma once

#include <QString>

#include <optional>

namespace Platform::DisplayIdentity {

// A name-based UUID (36 characters, upper case) made from what the monitor
// says about itself, so that it stays the same across restarts, reboots and
// re-plugging. The connector takes part only when the monitor gives no
// serial number, so that two identical monitors without one still differ.
// Nothing when the monitor tells nothing about itself.
std::optional<QString> uuid(const QString &manufacturer, const QString &model, const QString &serialNumber,
                            const QString &connector);

} // namespace Platform::DisplayIdentity

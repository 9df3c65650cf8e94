#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

// The facts a monitor tells about itself in its EDID block.
struct EdidFacts
{
    QString manufacturer;  // three-letter PNP identifier, e.g. "DEL"
    quint16 productCode = 0;
    QString model;         // the monitor's name descriptor; empty when it has none
    QString serialNumber;  // the serial descriptor, else the numeric serial; empty when neither

    friend bool operator==(const EdidFacts &, const EdidFacts &) = default;
};

namespace Edid {

// Reads the base block; nothing when the data is not an EDID.
std::optional<EdidFacts> parse(const QByteArray &data);

} // namespace Edid

} // namespace Platform

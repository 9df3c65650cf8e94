/*
 * Rates each thermal zone by comparing its temperature with its own trip points, then returns the
 * worst rating. Every call reads the files afresh and keeps no state. A missing root, or zones
 * that cannot be read, give the nominal state.
 */
#include "ThermalZones.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace Platform::ThermalZones {

namespace {

std::optional<qint64> number(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // An empty or non-numeric file gives nothing, which keeps it apart from a real 0.
    const qint64 value = file.read(64).trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QByteArray text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

ThermalState zoneState(const QDir &zone)
{
    const auto temp = number(zone.filePath(QStringLiteral("temp")));
    if (!temp)
        return ThermalState::Nominal;
    std::optional<qint64> passive;
    std::optional<qint64> hot;
    for (const QString &name : zone.entryList({QStringLiteral("trip_point_*_type")}, QDir::Files)) {
        // For example, "trip_point_0_type" loses its last four letters and leads to
        // "trip_point_0_temp".
        const QString prefix = name.chopped(int(qstrlen("type")));
        const auto trip = number(zone.filePath(prefix + QStringLiteral("temp")));
        if (!trip || *trip <= 0)
            continue; // an unset trip point
        const QByteArray type = text(zone.filePath(name));
        // A zone may have several trip points of a kind; the lowest counts, and the first one
        // found is compared with itself.
        if (type == "passive")
            passive = std::min(passive.value_or(*trip), *trip);
        else if (type == "hot" || type == "critical")
            hot = std::min(hot.value_or(*trip), *trip);
    }
    // The worst state is tested first, since a temperature past the hot point is usually past the
    // passive one too.
    if (hot && *temp >= *hot)
        return ThermalState::Critical;
    if (passive && *temp >= *passive)
        return ThermalState::Serious;
    // The kernel counts in thousandths of a degree: with a passive point of 95000, fair starts at
    // 85000, which is 85 °C.
    if (passive && *temp >= *passive - 10000)
        return ThermalState::Fair;
    return ThermalState::Nominal;
}

} // namespace

QString defaultRoot()
{
    return QStringLiteral("/sys/class/thermal");
}

ThermalState read(const QString &root)
{
    ThermalState worst = ThermalState::Nominal;
    const QDir dir(root);
    for (const QString &name : dir.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const ThermalState state = zoneState(QDir(dir.filePath(name)));
        // The comparison relies on ThermalState's values rising with severity.
        if (int(state) > int(worst))
            worst = state;
    }
    return worst;
}

} // namespace Platform::ThermalZones

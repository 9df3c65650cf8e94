/*
 * Lays out folders like Linux's thermal zones in a temporary directory and checks the single state
 * that read() draws from them. Temperatures are in thousandths of a degree, and each zone is
 * weighed against its own trip points.
 */
#include "Platform/Linux/ThermalZones.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::ThermalState;

namespace {


// A zone at `temp` m°C with trip points of (type, m°C).
void zone(const QString &root, int n, qint64 temp, const QList<std::pair<QByteArray, qint64>> &trips)
{
    const QString dir = QStringLiteral("%1/thermal_zone%2/").arg(root).arg(n);
    writeLine(dir + QStringLiteral("temp"), QByteArray::number(temp));
    for (qsizetype i = 0; i < trips.size(); ++i) {
        writeLine(dir + QStringLiteral("trip_point_%1_type").arg(i), trips.at(i).first);
        writeLine(dir + QStringLiteral("trip_point_%1_temp").arg(i), QByteArray::number(trips.at(i).second));
    }
}

} // namespace

TEST(ThermalZones, TheHottestZoneAgainstItsTripPointsDecides)
{
    struct Case
    {
        const char *name;
        qint64 temp;
        ThermalState state;
    };
    // passive at 90 °C, hot at 100 °C, critical at 105 °C, a fan at 50 °C
    const Case cases[] = {
        {"cool", 45000, ThermalState::Nominal},
        {"past the fan's trip", 70000, ThermalState::Nominal},
        {"near the passive trip", 80000, ThermalState::Fair},
        {"at the passive trip", 90000, ThermalState::Serious},
        {"at the hot trip", 100000, ThermalState::Critical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no file of the previous one is read again.
        QTemporaryDir root;
        // Zone 0 stays 90 °C below its only trip. A reader that stopped at it would call every
        // case Nominal and fail the last three.
        zone(root.path(), 0, 30000, {{"critical", 120000}});
        zone(root.path(), 1, c.temp, {{"active", 50000}, {"passive", 90000}, {"hot", 100000}, {"critical", 105000}});
        EXPECT_EQ(Platform::ThermalZones::read(root.path()), c.state);
    }
}

TEST(ThermalZones, ZonesWithoutReadingsOrWithUnsetTripsCountForNothing)
{
    QTemporaryDir root;
    EXPECT_EQ(Platform::ThermalZones::read(root.path()), ThermalState::Nominal);
    // 60 °C lies above both trips, so taking 0 or -273 °C as real limits would report a critical
    // state.
    zone(root.path(), 0, 60000, {{"passive", 0}, {"critical", -273000}});
    // Zone 1 has a trip but no temperature, zone 2 a temperature that is no number.
    writeLine(root.path() + QStringLiteral("/thermal_zone1/trip_point_0_type"), "passive");
    writeLine(root.path() + QStringLiteral("/thermal_zone2/temp"), "garbage");
    EXPECT_EQ(Platform::ThermalZones::read(root.path()), ThermalState::Nominal);
    EXPECT_EQ(Platform::ThermalZones::read(root.path() + QStringLiteral("/nowhere")), ThermalState::Nominal);
}

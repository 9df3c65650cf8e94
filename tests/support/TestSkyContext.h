#pragma once

#include "Model/SkyContext.h"

// A sky context whose state the test sets field by field. The derived values
// follow the same rules as the application's service: the forced sky wins over
// the live one, the forced position over the forced moment's position name,
// the forced season over the calendar season.
class TestSkyContext : public SkyContext
{
public:
    Sky live;
    QString livePosition = QStringLiteral("jour");
    Season calendar = Season::ete;
    std::optional<Sky> forced;
    std::optional<Season> forcedSeason;
    std::optional<QString> forcedPosition;
    std::optional<Coordinate> place;

    Sky effective() const override { return forced.value_or(live); }
    QString positionName() const override
    {
        if (forcedPosition)
            return *forcedPosition;
        if (forced)
            return ::positionName(forced->moment);
        return livePosition;
    }
    Season season() const override { return forcedSeason.value_or(calendar); }
    Season calendarSeason() const override { return calendar; }
    std::optional<Sky> override() const override { return forced; }
    std::optional<Season> seasonOverride() const override { return forcedSeason; }
    std::optional<QString> positionOverride() const override { return forcedPosition; }
    std::optional<Coordinate> coordinate() const override { return place; }
};

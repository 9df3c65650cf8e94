/*
 * Turns pointer positions and volumes into the levels, bar widths and texts of a sound tile,
 * without keeping any state.
 */
#include "UI/Ambiance/AcousticTileMath.h"

#include "Foundation/AppLanguage.h"

#include <algorithm>
#include <cmath>

namespace {
double tileWidth(double width)
{
    // At least one pixel, so that levelAt() never divides by zero before the tile is laid out.
    return std::max(width, 1.0);
}
} // namespace

double AcousticTileMath::levelAt(double x, double width)
{
    const double f = x / tileWidth(width);
    // Written as a negation so that NaN, which fails every comparison, also ends at the lowest
    // level.
    if (!(f >= 0.05))
        return 0.05;
    // For x = 87 on a width of 200, f is 0.435; times 20 is 8.7, rounded to 9, which gives 0.45.
    return std::round(std::min(f, 1.0) * 20) / 20;
}

int AcousticTileMath::percent(double volume)
{
    return std::isfinite(volume) ? int(std::round(volume * 100)) : 0;
}

QString AcousticTileMath::percentText(double volume)
{
    return AppLanguage::percent(percent(volume));
}

double AcousticTileMath::barWidth(double volume, double width)
{
    const double level = std::isfinite(volume) ? std::clamp(volume, 0.05, 1.0) : 0.05;
    return std::round(tileWidth(width) * level);
}

QString AcousticTileMath::help(bool on, const QString &title)
{
    return on ? tr("Cliquer pour couper · glisser pour doser le volume de « %1 »").arg(title)
              : tr("Cliquer pour ajouter « %1 » au mix").arg(title);
}

QString AcousticTileMath::accessibleValue(bool on, double volume)
{
    return on ? percentText(volume) : tr("coupé");
}

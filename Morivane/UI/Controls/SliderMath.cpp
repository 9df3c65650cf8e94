/*
 * Converts between a level and pixel positions along a slider, and steps and words the level;
 * thumbX and levelAt share the same travel, so a pointer on the thumb's centre reads back its
 * level to within the pixel rounding.
 */
#include "UI/Controls/SliderMath.h"

#include "Foundation/AppLanguage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

double SliderMath::travel(double width)
{
    // The floor keeps levelAt from dividing by zero when the slider is no wider than its thumb.
    return std::max(1.0, width - thumbDiameter);
}

double SliderMath::fraction(double level)
{
    // NaN compares false with 0, so it gives 0 like negative infinity; positive infinity gives 1.
    if (!std::isfinite(level))
        return level > 0 ? 1 : 0;
    return std::clamp(level, 0.0, 1.0);
}

double SliderMath::thumbX(double level, double width)
{
    return std::round(fraction(level) * travel(width));
}

double SliderMath::fillWidth(double level, double width)
{
    return thumbX(level, width) + thumbDiameter / 2;
}

double SliderMath::levelAt(double x, double width)
{
    // At width 111 the travel is 100, so x = 55.5 gives (55.5 - 5.5) / 100 = 0.5.
    return fraction((x - thumbDiameter / 2) / travel(width));
}

double SliderMath::arrowStep(double level, bool raise)
{
    if (!std::isfinite(level))
        level = 0;
    // Lowering from 1.2 gives 1.15 here, but 1 in accessibleStep, which clamps both ends.
    return raise ? std::min(1.0, level + stepValue) : std::max(0.0, level - stepValue);
}

double SliderMath::accessibleStep(double level, bool raise)
{
    if (!std::isfinite(level))
        level = 0;
    return std::clamp(level + (raise ? stepValue : -stepValue), 0.0, 1.0);
}

int SliderMath::percentValue(double level)
{
    if (!std::isfinite(level))
        return 0;
    return int(std::round(level * 100));
}

QString SliderMath::percentText(double level)
{
    return AppLanguage::percent(percentValue(level));
}

QString SliderMath::muteText(bool on, const QString &channel)
{
    return on ? QCoreApplication::translate("VolumeControl", "Couper %1").arg(channel)
              : QCoreApplication::translate("VolumeControl", "Rallumer %1").arg(channel);
}

QString SliderMath::volumeText(const QString &channel)
{
    return QCoreApplication::translate("VolumeControl", "Volume %1").arg(channel);
}

/*
 * Derives each control size as a fixed share of the play button's size; all but the glyph shift
 * pass through `rounded`.
 */
#include "UI/Audio/AudioControlSizes.h"

#include <cmath>

int AudioControlSizes::rounded(double value)
{
    // std::round takes halves away from zero
    return std::isfinite(value) ? int(std::round(value)) : 0;
}

int AudioControlSizes::disc(double playSize)
{
    return rounded(playSize);
}

int AudioControlSizes::playGlyph(double playSize)
{
    // A play size of 40 gives 20.8, so 21 pixels.
    return rounded(playSize * 0.52);
}

double AudioControlSizes::glyphShift(double playSize, bool playing)
{
    // Kept fractional: at 40 the shift is 1.32 pixels.
    return playing ? 0 : playSize * 0.033;
}

int AudioControlSizes::skipSquare(double playSize)
{
    return rounded(playSize * 0.8);
}

int AudioControlSizes::skipGlyph(double playSize)
{
    return rounded(playSize * 0.38);
}

int AudioControlSizes::spacing(double playSize)
{
    return rounded(playSize * 0.2);
}

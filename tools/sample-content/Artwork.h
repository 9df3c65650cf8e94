#pragma once

#include <QImage>
#include <QSize>

// Paints the sample scenes: every artwork is drawn from shapes and gradients
// in a 1600×900 design space, scaled to the requested size, so the same look
// gives a still, a thumbnail or a video frame. Randomness comes from fixed
// seeds, so a look always gives the same pixels.
namespace Artwork {

enum class Motif {
    Mountains, City, Coast, Forest, Temple, Dunes, Aurora, Nebula, Chalet,
    KoiGarden, SeaTorii, Matterhorn, Gion, FujiPagoda, LofiRoom, MilkyWay, Bamboo, Porch, Himalaya, BayWindow,
    Larches, Skyline, DesertSkyline
};
enum class Weather { Clear, Rain, Fog, Snow, Storm };
enum class Season { None, Spring, Summer, Autumn, Winter };

struct Look
{
    Motif motif = Motif::Mountains;
    double day = 0.5; // place in the day: 0 midnight, 0.5 noon
    Weather weather = Weather::Clear;
    Season season = Season::None;
    double phase = 0.0; // animation position in [0, 1); phase 1 looks like phase 0
};

// An opaque RGB32 image of `size` (16:9 expected).
QImage paint(const Look &look, QSize size);

} // namespace Artwork

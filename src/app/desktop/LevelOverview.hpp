#pragma once

#include <string>

#include "app/Options.hpp"

namespace bw {

class Engine;

// A plan of a whole level seen from above, for designing and documenting levels: floor, walls,
// pickups, doors, the gate, hiding boxes, smoke, buttons and laser gates, the thief's start, each
// guard's path as a line with its cone where it starts, the cameras' sweeps and the laser beams.
// Drawn in 2D from the loaded scene (no window needed); +X to the right, +Z up the picture.
class LevelOverview {
public:
    static constexpr double kPixelsPerMetre = 24.0;

    // Draws the active scene of `engine` into a PNG; false with `error` set when it cannot be written.
    static bool Draw(Engine& engine, const std::string& pngPath, std::string& error);

    // `--overview FILE.png --scene NAME|PATH`: 0 when written, 1 when the scene does not load or the
    // file cannot be written.
    static int Run(const Options& options);
};

}  // namespace bw

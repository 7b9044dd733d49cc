#pragma once

#include "app/Options.hpp"

namespace bw {

class Engine;

// What every run of the game sets up, headless or in a window.
class GameSetup {
public:
    GameSetup() = delete;
    // Once per process: the seeded generator, the content folders, every component type.
    static void PrepareProcess(const Options& options);
    // Per engine: its systems, in frame order, and the scenes of the content folder. Systems that
    // must see the input before it is latched (a script player) are added before this.
    static void PrepareEngine(Engine& engine, const Options& options);
};

}  // namespace bw

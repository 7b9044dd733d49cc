#pragma once

#include "app/Options.hpp"

namespace bw {

class Engine;

// What every run of the game sets up, headless or in a window.
class GameSetup {
public:
    GameSetup() = delete;
    // Once per process: the seeded generator, the content folders, every component type, the data
    // folder and how the platform stand-ins behave (--ads, --remote-settings).
    static void PrepareProcess(const Options& options);
    // Per engine: its systems, in frame order, the scenes of the content folder and the services.
    // Systems that must see the input before it is latched (a script player) are added before this.
    static void PrepareEngine(Engine& engine, const Options& options);
    // What the boot scene does before the first level: the persistent service object (ads,
    // analytics, social SDK), the ad network's start, the social SDK's start, and the analytics
    // start-up, waited for so that every run starts from the same state. A service that is already
    // live is kept.
    static void StartServices(Engine& engine);
};

}  // namespace bw

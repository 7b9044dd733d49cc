#pragma once

#include <string>

#include "app/Options.hpp"

namespace bw {

class Engine;

// What every run of the game sets up, headless or in a window.
class GameSetup {
public:
    GameSetup() = delete;
    // Once per process: the seeded generator, the content folders, every component type, the data
    // folder and how the platform stand-ins behave (--ads, --store, --remote-settings).
    static void PrepareProcess(const Options& options);
    // Per engine: its systems, in frame order, the scenes of the content folder and, unless the first
    // scene is the boot scene (whose objects do it), the services. Systems that must see the input
    // before it is latched (a script player) are added before this.
    static void PrepareEngine(Engine& engine, const Options& options);
    // For runs that start in another scene, what the boot scene does before the first level: the
    // persistent service objects (ads, analytics, social SDK, notification channel, character
    // catalogue), the progress and the ad network's start with the consent stored at an earlier
    // start (none: without consent). A service that is already live is kept.
    static void StartServices(Engine& engine);

    static constexpr const char* kBootScene = "boot";
    // The catalogue file the boot scene's ItemDatabase reads.
    static constexpr const char* kCatalogue = "characters";
    // "boot", "Scenes/boot" or a path to a boot.json.
    static bool IsBootScene(const std::string& scene);
};

}  // namespace bw

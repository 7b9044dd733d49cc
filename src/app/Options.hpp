#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bw {

// What the command line asked for.
struct Options {
    bool headless = false;
    std::string scene;
    int frames = -1;  // -1: until the script ends or the time limit
    std::string inputPath;
    double maxSeconds = -1;
    std::uint64_t seed = 1;
    std::string tracePath;
    bool report = false;
    std::string contentDir;
    // The sound clips and the sprite atlas; empty: the build's own folders.
    std::string soundsDir;
    std::string spritesDir;
    std::string screenshotPath;  // windowed: save the last of --frames frames as this PNG
    int windowWidth = 540;       // windowed: size of the window in points
    int windowHeight = 960;
    bool windowSizeGiven = false;  // --window: otherwise the remembered size is used
    bool fullscreen = false;       // windowed: start in full screen
    std::string ads;               // finish | close | unready | interactive; empty: by the kind of run
    std::string store;             // buy | cancel | fail | interactive; empty: by the kind of run
    std::string remoteSettingsPath;
    std::string dataDir;       // empty: the usual per-user folder
    bool debug = false;        // Config::debugMode for the run
    std::string checkLevel;    // --check-level: check this level and exit
    std::string overviewPath;  // --overview: draw --scene from above into this PNG and exit
    std::string now;           // --now YYYY-MM-DDTHH:MM: the local clock stands there for the run
    std::string antialias;     // windowed: on | off | auto for this run; empty: the stored setting
};

}  // namespace bw

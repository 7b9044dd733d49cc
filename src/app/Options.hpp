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
    std::string screenshotPath;  // windowed: save the last of --frames frames as this PNG
    int windowWidth = 540;       // windowed: size of the window in points
    int windowHeight = 960;
    std::string ads;  // finish | close | unready | interactive; empty: by the kind of run
    std::string remoteSettingsPath;
    std::string dataDir;  // empty: the usual per-user folder
};

}  // namespace bw

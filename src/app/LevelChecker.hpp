#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Options.hpp"

namespace bw {

class Engine;

// The authoring checks of a level: that it loads, that the thief can reach every pickup and the exit
// (opening doors whose keys it can reach and laser gates whose buttons it can reach), that guards
// patrol on the navigation mesh, that nothing stands inside a wall and that cameras and laser stands
// have guards to call. Scenes without a level director (boot, menus) are only loaded.
class LevelChecker {
public:
    // Loads `nameOrPath` into `engine` (its systems installed and its scene source set) and returns
    // the findings, one line each naming the object by its id in the file. Empty: the level is sound.
    static std::vector<std::string> Check(Engine& engine, std::string_view nameOrPath);

    // `--check-level NAME|PATH`: prints the findings; 0 when there are none, else 1.
    static int Run(const Options& options);

    // What the level tools need of a process and of an engine: the component types and content
    // folders, and an engine's systems and scenes. No services and no data folder: nothing is saved.
    static void PrepareProcess(const Options& options);
    static void PrepareEngine(Engine& engine, const Options& options);
};

}  // namespace bw

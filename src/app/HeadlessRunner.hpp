#pragma once

#include <nlohmann/json.hpp>

#include "app/Options.hpp"

namespace bw {

class Engine;

// Runs a scene without window or sound: fixed 1/60 s frames, the seeded generator, an optional
// trace. Returns the process exit code: 0 after the frames ran, 1 when the scene cannot be loaded or
// the game failed, with the message on stderr.
class HeadlessRunner {
public:
    static int Run(const Options& options);
    // The summary --report prints: the scene, frames and time, and the level attempt's counters.
    static nlohmann::ordered_json Report(Engine& engine);
};

}  // namespace bw

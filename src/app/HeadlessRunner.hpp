#pragma once

#include "app/Options.hpp"

namespace bw {

// Runs a scene without window or sound: fixed 1/60 s frames, the seeded generator, an optional
// trace. Returns the process exit code: 0 after the frames ran, 1 when the scene cannot be loaded or
// the game failed, with the message on stderr.
class HeadlessRunner {
public:
    static int Run(const Options& options);
};

}  // namespace bw

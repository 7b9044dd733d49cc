#pragma once

#include "app/Options.hpp"

namespace bw {

// Runs the game in a window: device clock, keyboard and mouse, until the window closes. With
// --screenshot it instead runs --frames fixed 1/60 s frames, saves the last one as a PNG and ends.
// Returns the process exit code (1 with a message on stderr when the window, the scene or the
// picture fails).
class DesktopRunner {
public:
    static int Run(const Options& options);
};

}  // namespace bw

#pragma once

#include <string>
#include <string_view>

#include "game/ui/Settings.hpp"

namespace bw {

// Whether the frame is drawn with anti-aliased edges, from the player's setting (or the command
// line's) and the OpenGL renderer's name, with the reason in words for the log. Auto turns them on
// except on a renderer that draws in software (Mesa's llvmpipe, softpipe and swrast), where the
// extra samples would cost more than the rest of the frame.
struct SmoothEdgesChoice {
    static constexpr int kSamples = 4;

    bool on = false;
    std::string reason;

    static SmoothEdgesChoice Make(Settings::SmoothEdges mode, std::string_view renderer, bool forced);
    static bool IsSoftwareRenderer(std::string_view renderer);
};

}  // namespace bw

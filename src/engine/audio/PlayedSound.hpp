#pragma once

#include <string>

#include "engine/audio/VoiceSettings.hpp"

namespace bw {

// A sound that was started: what, by which object, when (game time) and how.
struct PlayedSound {
    std::string clip;
    std::string objectName;
    double time = 0;
    VoiceSettings settings;
};

}  // namespace bw

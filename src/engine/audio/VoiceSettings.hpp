#pragma once

#include <glm/vec3.hpp>

namespace bw {

// How one playing sound is heard: world position, gain, pitch, loop, and the linear fall-off from
// full volume at minDistance to silence at maxDistance. A sound that is not spatial is heard at
// full volume wherever the listener is (menu and interface sounds).
struct VoiceSettings {
    glm::vec3 position{0.0f};
    float volume = 1;
    float pitch = 1;
    float minDistance = 1;
    float maxDistance = 500;
    bool loop = false;
    bool spatial = true;
};

}  // namespace bw

#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace bw {

class ParticleEffect;

// Where the particles of a ParticleEffect are at a moment, worked out from its state alone: each
// particle leaves the effect's origin in its own direction (fixed by its index and the play count,
// so a replay differs from the last one) at up to startSpeed, slows under a light gravity, and
// shrinks and fades over the burst's duration. A looping effect spreads the starts over the
// duration and restarts each particle when it ends.
class ParticleSwarm {
public:
    static constexpr float kGravity = 3.0f;

    struct Particle {
        glm::vec3 position;
        float size;
        float alpha;  // 0..1, times the effect's colour alpha
    };

    ParticleSwarm() = delete;
    // Replaces `out`: empty while stopped or once a burst is over.
    static void Build(const ParticleEffect& effect, const glm::vec3& origin, std::vector<Particle>& out);
};

}  // namespace bw

#include "app/desktop/ParticleSwarm.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/ParticleEffect.hpp"

namespace bw {

namespace {
// A repeatable number in 0..1 from a particle's index, its play and a channel.
float Hash(std::uint32_t a, std::uint32_t b, std::uint32_t channel) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ channel * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}
}  // namespace

void ParticleSwarm::Build(const ParticleEffect& effect, const glm::vec3& origin, std::vector<Particle>& out) {
    out.clear();
    const double age = effect.Age();
    const float life = effect.duration;
    if (age < 0 || life <= 0 || effect.maxParticles <= 0) return;
    const auto play = static_cast<std::uint32_t>(effect.PlayCount());
    const int count = effect.maxParticles;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        double t = age;
        std::uint32_t round = 0;
        if (effect.loop) {
            const double start = life * static_cast<double>(i) / count;
            if (age < start) continue;
            const double since = age - start;
            round = static_cast<std::uint32_t>(since / life);
            t = since - static_cast<double>(round) * life;
        } else if (age >= life) {
            return;
        }
        const float a = static_cast<float>(t);
        // Up and outwards: a direction in the upper half of the sphere.
        const float angle = Hash(index, play + round * 7919u, 0) * 6.2831853f;
        const float rise = 0.2f + 0.8f * Hash(index, play + round * 7919u, 1);
        const float across = std::sqrt(1 - rise * rise);
        const float speed = effect.startSpeed * (0.5f + 0.5f * Hash(index, play + round * 7919u, 2));
        const glm::vec3 velocity =
            speed * glm::vec3(across * std::cos(angle), rise, across * std::sin(angle));
        const float left = 1 - a / life;
        glm::vec3 position = origin + velocity * a - glm::vec3(0, 0.5f * kGravity * a * a, 0);
        // What falls back settles at the height it started from (the floor, for a pickup's sparkle).
        position.y = std::max(position.y, origin.y);
        out.push_back({position, effect.startSize * (0.4f + 0.6f * left), left});
    }
}

}  // namespace bw

#pragma once

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// A particle effect as the game sees it: it plays (a burst, or continuously while `loop`) and stops.
// The renderer draws the particles from this state; nothing here depends on drawing.
class ParticleEffect final : public Behaviour {
public:
    float duration = 1.0f;  // game seconds of one burst
    bool loop = false;
    bool playOnAwake = false;
    int maxParticles = 30;
    float startSize = 0.2f;
    float startSpeed = 2.0f;
    Color color{1, 1, 1, 1};

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Game time when the current (or last) play started.
    double StartTime() const { return startTime_; }
    // Seconds since the current play started, or -1 while stopped.
    double Age() const;
    int PlayCount() const { return playCount_; }

    void Awake() override;

    static void Register(ComponentRegistry& registry);

private:
    bool playing_ = false;
    double startTime_ = 0;
    int playCount_ = 0;
};

}  // namespace bw

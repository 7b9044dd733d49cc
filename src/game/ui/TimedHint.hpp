#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Graphic;

// A hint shown over the level at its start (what earns the stars): it stays `seconds` of game
// time, so it waits while an advertisement holds the game, then fades out over `fadeSeconds` and
// switches its object off. It never takes pointer input from the joystick below it.
class TimedHint final : public Behaviour {
public:
    float seconds = 4.0f;
    float fadeSeconds = 0.6f;

    void Start() override;
    void Update() override;

    static void Register(ComponentRegistry& registry);

private:
    double shownAt_ = 0;
    // The hint's graphics, found once at the start so the fade allocates nothing per frame, and
    // each one's colour and outline alpha at the start.
    std::vector<Ref<Graphic>> graphics_;
    std::vector<float> alphas_;
};

}  // namespace bw

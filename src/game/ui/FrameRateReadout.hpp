#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Text;

// The frame rate in a corner while the player's "show frame rate" setting is on: "FPS: N", from the
// unscaled frame time, refreshed once a second so it can be read.
class FrameRateReadout final : public Behaviour {
public:
    static constexpr double kRefresh = 1.0;

    Ref<Text> text;

    void Update() override;

    static void Register(ComponentRegistry& registry);

private:
    double next_ = 0;
    bool shown_ = true;
};

}  // namespace bw

#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class ComponentRegistry;
class Image;

// A soft light that breathes over a control while it wants a tap: `glow` (a white image over the
// control, not a raycast target) fades up to `strength` and back, kHalf seconds each way, while
// playing, and is hidden while stopped.
class UiShine final : public Behaviour {
public:
    static constexpr double kHalf = 0.6;

    Ref<Image> glow;
    float strength = 0.15f;

    void Awake() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    static void Register(ComponentRegistry& registry);

private:
    Tween tw_;
    bool playing_ = false;
};

}  // namespace bw

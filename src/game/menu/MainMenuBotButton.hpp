#pragma once

#include "engine/math/Color32.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class ComponentRegistry;
class Image;
class PanelHolder;
class Text;

// A button of the bottom bar: it opens its page, lifts its icon and shows its label while active.
class MainMenuBotButton final : public Behaviour {
public:
    static constexpr double kStateTime = 0.35;
    static constexpr float kLiftedIconY = 50.0f;

    Ref<PanelHolder> ph;
    Ref<Image> img;
    Ref<Text> text;
    Color32 selectedColor{0, 176, 255, 255};
    Color32 startColor{15, 86, 218, 255};
    Ref<Image> bgImage;
    Tween seqPos;
    Tween seqColor;

    void Awake() override;

    void SwitchScreen(int id);
    void SetActiveState();
    void SetInactiveState();

    static void Register(ComponentRegistry& registry);

private:
    void StopRunning();
};

}  // namespace bw

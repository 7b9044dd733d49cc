#pragma once

#include <string>

#include "engine/math/Color32.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MeshRenderer;

// Tints a guard's vision cone by colour name. The five names are shared by everything that shows a
// detector's state: guards colour their cone, security cameras their spot.
class ViewVisual final : public Behaviour {
public:
    static constexpr double kColorTime = 0.3;

    Ref<MeshRenderer> meshRenderer;  // the cone's renderer on the same object

    void Awake() override;

    // Tweens the cone's material colour to the named colour in 0.3 s. A running tween is left to
    // finish; since all last as long, the latest request is the colour that stays.
    void ChangeColor(const std::string& color);

    // "blue", "red", "yellow", "green" or "transparent"; anything else (also in upper case) throws
    // std::invalid_argument("This color is not available").
    static Color32 GetColorByName(const std::string& color);
    // The surface pattern that goes with a colour name, so that a detector's state reads by more
    // than its hue: searching yellow is striped, helping green dotted, alarm red pulses.
    static const char* PatternByName(const std::string& color);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

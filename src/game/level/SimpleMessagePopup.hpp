#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Text;

// A short message that pops up, drifts up to 200 canvas units and removes itself after 1.35 s.
class SimpleMessagePopup final : public Behaviour {
public:
    static constexpr float kRiseTo = 200.0f;
    static constexpr double kLifetime = 1.35;

    Ref<Text> textToChange;
    std::string text;  // set by the creator before the popup starts

    void Start() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

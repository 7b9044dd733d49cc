#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class ComponentRegistry;
class Image;
class Text;

// The coin counter at the top of the menu: the balance, pulsing whenever it changes.
class TopStats final : public Behaviour {
public:
    Ref<Text> goldText;
    Ref<Image> goldIcon;

    void Awake() override;
    void OnDestroy() override;

    void GoldAdded();

    static void Register(ComponentRegistry& registry);

private:
    Sequence pulse_;
};

}  // namespace bw

#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class ComponentRegistry;

// One flying coin or crystal: it hops away from where it was copied, fades out and removes itself.
class CrystalDropAnim final : public Behaviour {
public:
    Tween jumpTween;
    Sequence fadeTween;

    void Start() override;
    void OnDestroy() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

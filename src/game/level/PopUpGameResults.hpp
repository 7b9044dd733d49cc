#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MainCanvas;
class SceneDirector;

// The results popup of a level attempt, won or lost. The director sets its fields right after
// copying it; its start reports the result.
class PopUpGameResults final : public Behaviour {
public:
    Ref<SceneDirector> sceneDirector;
    int maxLvlCoins = 0;
    int coinsCollected = 0;
    int alarmsAffected = 0;
    bool levelCompleted = false;
    int starsRating = 0;
    Ref<MainCanvas> mainCanvas;

    void Start() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

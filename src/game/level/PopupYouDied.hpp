#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MainCanvas;
class SceneDirector;

// The death and revive popup. The director sets its fields right after copying it.
class PopupYouDied final : public Behaviour {
public:
    Ref<SceneDirector> sceneDirector;
    Ref<MainCanvas> mainCanvas;

    void Start() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

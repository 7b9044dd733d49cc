#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class RectTransform;

// The bar of page buttons at the bottom of the menu; it slides out while the hero selection shows.
class BottomMenu final : public Behaviour {
public:
    Ref<RectTransform> rt;
    glm::vec2 startedAncoredPos{0.0f};
    float easing = 0.5f;
    Ref<GameObject> heroPage;
    Ref<GameObject> battlePage;
    Ref<GameObject> shopPage;

    void Start() override;

    void HideMenu();
    void ShowMenu();

    static void Register(ComponentRegistry& registry);

private:
    void Slide(glm::vec2 from, glm::vec2 to);
};

}  // namespace bw

#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MenuTabletFix;
class RectTransform;

// The strip of menu pages on a tablet: whenever its rectangle changes size, the pages are laid out
// again one page width apart.
class MenuTabletFixParent final : public Behaviour {
public:
    // Screens at least this wide for their height are tablets.
    static constexpr float kTabletRatio = 0.61f;

    std::vector<Ref<MenuTabletFix>> menuTabletFixes;
    Ref<RectTransform> rt;
    bool tabletMode = false;

    void Start() override;
    void Update() override;

    static bool IsTabletShaped(float width, float height) {
        return height > 0 && width / height >= kTabletRatio;
    }

    static void Register(ComponentRegistry& registry);

private:
    glm::vec2 laidOutFor_{-1.0f, -1.0f};
};

}  // namespace bw

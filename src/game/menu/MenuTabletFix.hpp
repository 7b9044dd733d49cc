#pragma once

#include <cstdint>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class RectTransform;

// One page of the menu strip, placed by its index from the left when the screen is tablet-shaped.
class MenuTabletFix final : public Behaviour {
public:
    std::int32_t screenId = 0;
    Ref<RectTransform> objRect;

    // The page keeps the parent's size and is shifted right by `screenId` page widths of `size`.
    void Fix(float size);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

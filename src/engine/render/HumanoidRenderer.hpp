#pragma once

#include <string>

#include "engine/math/Color.hpp"
#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;

// A character figure built from primitives, standing on its object's origin and facing its
// forward (+Z). `part` says which pieces this object draws, so that a look can be split over two
// objects that are shown and hidden separately: "head" (head and hair or hat), "body" (torso, arms
// and legs) or "whole". `color` is the main colour of the part (skin for a head, clothes for a
// body); `secondaryColor` the hair or hat of a head, the trousers and sleeves of a body.
// A head may wear a `hat` ("none", "cap": a peaked cap with a badge, "beanie": a knitted cap
// pulled low) and an eye `mask`; a body may carry a `pack` (a sack slung on its back). These set
// kinds of character apart by their outline, not only their colours.
//
// The figure is animated by the front end from the nearest Animator on its object or above it:
// its booleans "run" and "walk" (running wins), otherwise idle.
class HumanoidRenderer final : public Renderer {
public:
    std::string part = "whole";
    Color secondaryColor{0.2f, 0.2f, 0.25f, 1.0f};
    float height = 1.7f;
    float width = 0.6f;
    std::string hat = "none";
    bool mask = false;
    bool pack = false;

    static bool IsKnownPart(const std::string& part);
    static bool IsKnownHat(const std::string& hat);
    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

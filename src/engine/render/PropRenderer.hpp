#pragma once

#include <string>

#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;

// A small procedural model standing on its object's origin, in its material colour: "coin" (an
// upright disc with a raised rim, turned by whatever turns the object) or "key" (a bow, a shank and
// a bit, lying tilted so it reads from above). The front end builds the pieces.
class PropRenderer final : public Renderer {
public:
    std::string model = "coin";
    // Metres across the model's largest side.
    float size = 0.6f;

    static bool IsKnownModel(const std::string& model);
    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

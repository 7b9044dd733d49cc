#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;

// A flat strip through its points (world space, or the object's local space when
// `useWorldSpace` is off), `width` × `widthMultiplier` wide, facing the camera.
class LineRenderer final : public Renderer {
public:
    std::vector<glm::vec3> positions;
    float width = 0.1f;
    float widthMultiplier = 1.0f;
    bool useWorldSpace = true;
    // What drives the line may dim it (0..1), and say at which width multiplier it is fully shown:
    // below that (when above 0) it narrows and dims in proportion, as a beam switching off.
    float brightness = 1.0f;
    float fullWidthMultiplier = 0.0f;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices throw std::out_of_range naming the index and the count.
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    float WidthMultiplier() const { return widthMultiplier; }
    void SetWidthMultiplier(float value) { widthMultiplier = value; }
    // Drawn width of the strip.
    float DrawnWidth() const { return width * widthMultiplier; }

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

/*
 * Gives a line's points bounds-checked access by index and registers the line component with its
 * fields. The points live in the public `positions` vector, so its size is the point count that
 * the accessors test against and that SetPositionCount changes.
 */
#include "engine/render/LineRenderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

// Shrinking drops points from the end and growing keeps those already there. A negative count
// empties the line, since casting it to size_t would ask for a huge vector.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("line renderer position " + std::to_string(index) + " of " +
                                std::to_string(PositionCount()));
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    // The test is made on the signed index, before the cast: with 3 points, 0 to 2 pass, while -1
    // and 3 throw.
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("line renderer position " + std::to_string(index) + " of " +
                                std::to_string(PositionCount()));
    positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::Register(ComponentRegistry& registry) {
    if (registry.Contains("LineRenderer")) return;
    Renderer::Register(registry);
    registry.Register<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("brightness", &LineRenderer::brightness)
        .Field("fullWidthMultiplier", &LineRenderer::fullWidthMultiplier);
}

}  // namespace bw

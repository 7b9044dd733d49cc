/*
 * Maps colour names to cone colours and surface patterns and applies them to a mesh renderer.
 * ChangeColor resolves the name through GetColorByName, sets the pattern and leaves the colour to
 * a tween on the material.
 */
#include "game/guards/ViewVisual.hpp"

#include <stdexcept>

#include <glm/vec4.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

namespace {

struct NamedColor {
    const char* name;
    Color32 color;
};

// The warm "red" is meant: an alarmed cone reads orange-brown, not signal red.
constexpr NamedColor kColors[] = {
    {"blue", Color32(81, 116, 173, 190)},       {"red", Color32(173, 114, 81, 190)},
    {"yellow", Color32(173, 171, 81, 190)},     {"green", Color32(80, 150, 40, 190)},
    {"transparent", Color32(255, 255, 255, 0)},
};

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Replaces whatever the registered field held with the renderer found on this object.
void ViewVisual::Awake() {
    meshRenderer = GetComponent<MeshRenderer>();
}

Color32 ViewVisual::GetColorByName(const std::string& color) {
    for (const NamedColor& entry : kColors)
        if (color == entry.name) return entry.color;
    throw std::invalid_argument("This color is not available");
}

// Does not throw: "blue", "transparent" and unknown names all give "plain". Names are rejected by
// GetColorByName only.
const char* ViewVisual::PatternByName(const std::string& color) {
    if (color == "yellow") return "stripes";
    if (color == "green") return "dots";
    if (color == "red") return "pulse";
    return "plain";
}

void ViewVisual::ChangeColor(const std::string& color) {
    // Resolved before the renderer is checked, so a wrong name throws even when there is no cone
    // to tint.
    const glm::vec4 end = ToVec(GetColorByName(color).ToColor());
    MeshRenderer* renderer = meshRenderer.Get();
    if (renderer == nullptr) return;
    // The pattern changes at once, while the colour takes kColorTime to follow.
    renderer->pattern = PatternByName(color);
    Ref<MeshRenderer> target(renderer);
    // The callbacks hold a Ref and test it on each call, so they do not depend on the raw pointer
    // staying valid.
    GetGameObject().GetEngine().Tweens().To(
        [target] {
            const MeshRenderer* r = target.Get();
            return r != nullptr ? ToVec(r->MaterialColor()) : glm::vec4(0.0f);
        },
        [target](const glm::vec4& v) {
            if (MeshRenderer* r = target.Get()) r->SetMaterialColor(Color(v.r, v.g, v.b, v.a));
        },
        end, kColorTime, Ref<Object>(&renderer->GetGameObject()));
}

void ViewVisual::Register(ComponentRegistry& registry) {
    if (registry.Contains("ViewVisual")) return;
    registry.Register<ViewVisual>("ViewVisual")
        .Field("meshRenderer", &ViewVisual::meshRenderer)
        .Operation("ChangeColor", &ViewVisual::ChangeColor);
}

}  // namespace bw

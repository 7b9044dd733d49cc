#pragma once

#include <array>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/UiFieldCodecs.hpp"

namespace bw {

class Camera;
class ComponentRegistry;

// Turns its object (an emote bubble, a label) to face the camera after the camera has moved.
class FaceCamera_Late final : public Behaviour {
public:
    enum class Axis : int { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

    // Scene; the main camera when not set.
    Ref<Camera> referenceCamera;
    // Turn the back to the camera instead of the front.
    bool reverseFace = false;
    // Which camera axis is the object's up.
    Axis axis = Axis::up;

    // The unit vector of `refAxis`; a value outside the enumeration counts as up.
    static glm::vec3 GetAxis(Axis refAxis);

    void Start() override;
    void LateUpdate() override;

    static void Register(ComponentRegistry& registry);
};

inline constexpr std::array<std::pair<std::string_view, FaceCamera_Late::Axis>, 6> kFaceCameraAxisNames{{
    {"up", FaceCamera_Late::Axis::up},
    {"down", FaceCamera_Late::Axis::down},
    {"left", FaceCamera_Late::Axis::left},
    {"right", FaceCamera_Late::Axis::right},
    {"forward", FaceCamera_Late::Axis::forward},
    {"back", FaceCamera_Late::Axis::back},
}};

// In scene files: "axis": "up" (or "down", "left", "right", "forward", "back").
template <>
struct FieldCodec<FaceCamera_Late::Axis> : EnumFieldCodec<FaceCamera_Late::Axis, kFaceCameraAxisNames> {};

}  // namespace bw

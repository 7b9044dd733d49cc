#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Color.hpp"

namespace bw {

class GameObject;
class HumanoidRenderer;

// The pieces of a character figure drawn for a HumanoidRenderer, posed for a moment of its gait.
// The figure stands on its object's origin facing +Z: legs, torso and arms for the body, head and
// hair (or hood) for the head, all scaled to the renderer's height and width. Walking and running
// swing the legs and the opposite arms about the hips and shoulders; running swings further and
// faster and leans forward; standing still breathes. A cap (peaked, with a badge) or a beanie, an
// eye mask and a sack on the back change the outline.
class HumanoidFigure {
public:
    enum class Gait { Idle, Walk, Run };
    enum class Shape { Box, Sphere, Capsule, Cylinder };

    // What a HumanoidRenderer says about the figure (the renderer's fields).
    struct Look {
        std::string part = "whole";
        Color color;
        Color secondaryColor;
        float height = 1.7f;
        float width = 0.6f;
        std::string hat = "none";
        bool mask = false;
        bool pack = false;
    };
    static Look LookOf(const HumanoidRenderer& renderer);

    struct Piece {
        Shape shape = Shape::Box;
        float capsuleHeight = 1;  // end to end over width, for capsules
        glm::mat4 local{1.0f};    // unit shape → figure space (object space before its transform)
        Color color;
    };

    // Skin of the head; the figure's own colours are the renderer's.
    static constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
    static constexpr Color kCapBadge{0.95f, 0.78f, 0.25f, 1.0f};
    static constexpr Color kMask{0.05f, 0.05f, 0.06f, 1.0f};
    static constexpr Color kSack{0.80f, 0.66f, 0.42f, 1.0f};
    // Swing amplitude in degrees and strides per second.
    static constexpr float kWalkSwing = 28, kWalkRate = 1.6f;
    static constexpr float kRunSwing = 50, kRunRate = 2.6f;

    HumanoidFigure() = delete;

    // From the nearest Animator on the object or above it: "run" wins over "walk"; idle otherwise
    // (also when the animator has neither boolean).
    static Gait GaitOf(const GameObject& object);
    // Swing of the left leg in degrees at `time` seconds (positive: forward); the right leg and the
    // left arm swing the other way.
    static float LegSwing(Gait gait, double time);
    // Appends the pieces of the look's part at `time` seconds.
    static void Build(const Look& look, Gait gait, double time, std::vector<Piece>& out);
};

}  // namespace bw

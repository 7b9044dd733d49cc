/*
 * Builds a simple figure out of boxes, spheres, capsules and cylinders, each with its own matrix
 * and colour, from a look, a gait and a moment in time. GaitOf reads the gait from the nearest
 * animator, LookOf copies the renderer's settings, and Build places the pieces, with LegSwing
 * driving legs, arms and bounce. No pose is stored between calls, so the same input gives the same
 * figure. It faces +Z with y up, and its sizes are fractions of its height and width.
 */
#include "app/desktop/HumanoidFigure.hpp"

#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/HumanoidRenderer.hpp"

namespace bw {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// GaitOf asks this before GetBool, so that a controller without the parameter counts as neither
// running nor walking.
bool HasBool(const Animator& animator, const char* name) {
    const AnimatorController* controller = animator.Controller();
    if (controller == nullptr) return false;
    for (const auto& p : controller->Parameters())
        if (p.name == name) return true;
    return false;
}

// Factors below 1 darken and those above 1 lighten, with no clamping here; alpha stays as it is.
Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A limb hanging from `joint`, swung by `degrees` about the x axis (positive: forward, +Z).
glm::mat4 Limb(glm::vec3 joint, float length, float thickness, float degrees) {
    // Read from the last step back: the capsule is scaled, dropped by half its length so that its
    // top sits at the origin, swung there, and moved to the joint. Turning it before the drop
    // would swing it about its middle. The angle is negated because a positive turn about x
    // carries a hanging limb towards -Z.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), joint);
    m = glm::rotate(m, glm::radians(-degrees), glm::vec3(1, 0, 0));
    m = glm::translate(m, glm::vec3(0, -length / 2, 0));
    // The capsule is made `length / thickness` high for a width of 1.
    return glm::scale(m, glm::vec3(thickness));
}

}  // namespace

HumanoidFigure::Gait HumanoidFigure::GaitOf(const GameObject& object) {
    // The nearest animator going up the parents decides, even if neither of its parameters is set;
    // those above it are not asked. Run wins when both are true.
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const Animator* animator = t->GetGameObject().GetComponent<Animator>();
        if (animator == nullptr) continue;
        if (HasBool(*animator, "run") && animator->GetBool("run")) return Gait::Run;
        if (HasBool(*animator, "walk") && animator->GetBool("walk")) return Gait::Walk;
        return Gait::Idle;
    }
    return Gait::Idle;
}

float HumanoidFigure::LegSwing(Gait gait, double time) {
    if (gait == Gait::Idle) return 0;
    const bool run = gait == Gait::Run;
    // The rate counts full cycles per unit of time: a quarter cycle in, the sine is 1 and the leg
    // is at its full swing, and half a cycle in it is back at 0.
    const double phase = time * (run ? kRunRate : kWalkRate) * kTwoPi;
    return (run ? kRunSwing : kWalkSwing) * static_cast<float>(std::sin(phase));
}

HumanoidFigure::Look HumanoidFigure::LookOf(const HumanoidRenderer& renderer) {
    return {renderer.part,  renderer.color, renderer.secondaryColor, renderer.height,
            renderer.width, renderer.hat,   renderer.mask,           renderer.pack};
}

// Appends to `out` without clearing it: torso and limbs for "body", head and headgear for "head",
// both for "whole". Any other part adds nothing.
void HumanoidFigure::Build(const Look& r, Gait gait, double time, std::vector<Piece>& out) {
    const float h = r.height, w = r.width;
    const bool head = r.part == "head" || r.part == "whole";
    const bool body = r.part == "body" || r.part == "whole";
    // The swing reaches both extremes in one cycle, so its absolute value, used for the bounce
    // below, peaks twice, once per step. At full run swing the bounce is 0.015 h, or 0.027 for a
    // height of 1.8.
    const float swing = LegSwing(gait, time);
    const float lean = gait == Gait::Run ? 10.0f : gait == Gait::Walk ? 3.0f : 0.0f;
    // Breathing while idle; a small bounce with each step otherwise.
    const float bob = gait == Gait::Idle ? 0.006f * h * static_cast<float>(std::sin(time * kTwoPi * 0.5))
                                         : 0.015f * h * std::abs(swing) / kRunSwing;
    const float hip = 0.47f * h;
    const float legLength = 0.45f * h, legThickness = 0.3f * w;
    // Everything above the hips leans forward about them.
    glm::mat4 upper = glm::translate(glm::mat4(1.0f), glm::vec3(0, hip + bob, 0));
    // The finished matrix lowers the hips to the origin, leans there, and lifts them back with the
    // bob added. The legs skip it and take only the bob, so they do not tilt with the body.
    upper = glm::rotate(upper, glm::radians(lean), glm::vec3(1, 0, 0));
    upper = glm::translate(upper, glm::vec3(0, -hip, 0));

    if (body) {
        const Color trousers = r.secondaryColor;
        for (int side : {-1, 1}) {
            // The legs move in opposite phase, and each arm further down goes against the leg on
            // its own side: a swing of 30 gives legs at 30 and -30 and arms at -24 and 24.
            const float legSwing = side < 0 ? swing : -swing;
            // For h = 1.8 and w = 0.5 the leg is 0.81 long and 0.15 thick, so the capsule is 5.4
            // high for a width of 1, and Limb's scale of 0.15 brings it back to 0.81.
            Piece leg{Shape::Capsule, legLength / legThickness,
                      Limb({side * 0.2f * w, hip + bob, 0}, legLength, legThickness, legSwing), trousers};
            out.push_back(leg);
        }
        Piece torso{Shape::Box, 1,
                    upper * glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.625f * h, 0}),
                                       {0.8f * w, 0.32f * h, 0.45f * w}),
                    r.color};
        out.push_back(torso);
        const float armLength = 0.36f * h, armThickness = 0.22f * w;
        for (int side : {-1, 1}) {
            const float armSwing = side < 0 ? -swing * 0.8f : swing * 0.8f;
            Piece arm{Shape::Capsule, armLength / armThickness,
                      upper * Limb({side * 0.52f * w, 0.77f * h, 0}, armLength, armThickness, armSwing),
                      Shade(r.secondaryColor, 1.1f)};
            out.push_back(arm);
        }
        if (r.pack) {
            // A sack slung over the back, its neck tied above the shoulder.
            glm::mat4 sack = upper * glm::translate(glm::mat4(1.0f), {0.1f * w, 0.64f * h, -0.42f * w});
            out.push_back({Shape::Sphere, 1, glm::scale(sack, {0.75f * w, 0.3f * h, 0.5f * w}), kSack});
            glm::mat4 neck = upper * glm::translate(glm::mat4(1.0f), {0.16f * w, 0.8f * h, -0.4f * w});
            out.push_back({Shape::Sphere, 1, glm::scale(neck, glm::vec3(0.18f * w)), Shade(kSack, 0.8f)});
        }
    }
    if (head) {
        // With shapes one unit across, the head reaches from its centre at 0.885 h down to 0.785
        // h, which is just the top of the torso: 0.625 h plus half of 0.32 h.
        const float size = 0.2f * h;
        const glm::vec3 centre{0, 0.885f * h, 0};
        out.push_back({Shape::Sphere, 1,
                       upper * glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(size)), kSkin});
        // Hair or hood over the crown and the back of the head, so the face shows which way it looks.
        glm::mat4 hair = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.03f * h, -0.02f * h));
        out.push_back({Shape::Sphere, 1, upper * glm::scale(hair, {size * 1.08f, size * 0.8f, size * 1.05f}),
                       r.secondaryColor});
        // The nose points the way the figure faces.
        glm::mat4 nose = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, -0.01f * h, 0.5f * size));
        out.push_back({Shape::Box, 1, upper * glm::scale(nose, glm::vec3(0.18f * size)), Shade(kSkin, 0.9f)});
        if (r.mask) {
            // A band across the eyes, wrapping round the head.
            glm::mat4 band = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.012f * h, 0.01f * h));
            out.push_back(
                {Shape::Box, 1, upper * glm::scale(band, {size * 1.06f, size * 0.26f, size * 1.0f}), kMask});
        }
        // A hat name other than the two tested here adds no piece, leaving just the hair.
        if (r.hat == "cap") {
            // A flat crown, a brim over the face and a badge on the front: a guard's peaked cap.
            glm::mat4 crown = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.085f * h, 0));
            out.push_back({Shape::Cylinder, 1,
                           upper * glm::scale(crown, {size * 1.2f, size * 0.32f, size * 1.2f}),
                           r.secondaryColor});
            glm::mat4 brim = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.055f * h, 0.5f * size));
            out.push_back({Shape::Box, 1, upper * glm::scale(brim, {size * 0.9f, size * 0.06f, size * 0.55f}),
                           Shade(r.secondaryColor, 0.6f)});
            glm::mat4 badge = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.09f * h, 0.6f * size));
            out.push_back({Shape::Box, 1, upper * glm::scale(badge, glm::vec3(size * 0.22f)), kCapBadge});
        } else if (r.hat == "beanie") {
            // A knitted cap pulled low, with a bobble on top.
            glm::mat4 cap = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.045f * h, -0.005f * h));
            out.push_back({Shape::Sphere, 1,
                           upper * glm::scale(cap, {size * 1.12f, size * 0.85f, size * 1.12f}),
                           r.secondaryColor});
            glm::mat4 bobble = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 0.135f * h, 0));
            out.push_back({Shape::Sphere, 1, upper * glm::scale(bobble, glm::vec3(size * 0.32f)),
                           Shade(r.secondaryColor, 1.3f)});
        }
    }
}

}  // namespace bw

/*
 * Builds tweens that move, scale and turn a transform. Each method wraps a pair of the transform's
 * accessors in lambdas and hands them, with the end value, to the manager, which owns the tween
 * and returns a handle. The start value is read at the tween's first step, not in the call, so it
 * is whatever the pose has become by then.
 */
#include "engine/tween/TransformTweens.hpp"

#include "engine/object/Transform.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

// The lambdas hold a raw pointer: the transform is the tween's target, and a tween whose target has
// been destroyed is killed before it reads or writes anything.

Tween TransformTweens::Move(TweenManager& tweens, Transform& transform, const glm::vec3& end,
                            double duration) {
    // Passing t as the target as well lets the manager check it before each step; with no target,
    // nothing would stop the lambdas from using a dead pointer. A duration of 0 still waits for a
    // step, which then writes the end.
    Transform* t = &transform;
    return tweens.To([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end,
                     duration, t);
}

Tween TransformTweens::LocalMove(TweenManager& tweens, Transform& transform, const glm::vec3& end,
                                 double duration) {
    Transform* t = &transform;
    return tweens.To([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); },
                     end, duration, t);
}

Tween TransformTweens::MoveY(TweenManager& tweens, Transform& transform, float endY, double duration) {
    Transform* t = &transform;
    return tweens.To([t] { return t->Position().y; },
                     [t](const float& y) {
                         // Reads the position afresh at each step, so x and z set elsewhere since
                         // the last one survive: at (2, 0, 5), a y of 1 writes (2, 1, 5).
                         glm::vec3 p = t->Position();
                         p.y = y;
                         t->SetPosition(p);
                     },
                     endY, duration, t);
}

Tween TransformTweens::LocalMoveY(TweenManager& tweens, Transform& transform, float endY, double duration) {
    Transform* t = &transform;
    return tweens.To([t] { return t->LocalPosition().y; },
                     [t](const float& y) {
                         // Same fresh read as in MoveY, here in local space.
                         glm::vec3 p = t->LocalPosition();
                         p.y = y;
                         t->SetLocalPosition(p);
                     },
                     endY, duration, t);
}

Tween TransformTweens::Scale(TweenManager& tweens, Transform& transform, const glm::vec3& end,
                             double duration) {
    Transform* t = &transform;
    return tweens.To([t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, end,
                     duration, t);
}

// Fills all three axes with the end, so a scale of (1, 2, 1) sent to 3 finishes at (3, 3, 3).
Tween TransformTweens::ScaleUniform(TweenManager& tweens, Transform& transform, float end, double duration) {
    return Scale(tweens, transform, glm::vec3(end), duration);
}

Tween TransformTweens::Rotate(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                              double duration) {
    Transform* t = &transform;
    return tweens.RotateTo([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); },
                           endDegrees, duration, t);
}

Tween TransformTweens::LocalRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                                   double duration) {
    Transform* t = &transform;
    return tweens.RotateTo([t] { return t->LocalRotation(); },
                           [t](const glm::quat& q) { t->SetLocalRotation(q); }, endDegrees, duration, t);
}

// The eye goes in as a getter, so moving the transform before the tween starts changes the
// direction it turns to.
Tween TransformTweens::LookAt(TweenManager& tweens, Transform& transform, const glm::vec3& point,
                              double duration) {
    Transform* t = &transform;
    return tweens.LookAt([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); },
                         [t] { return t->Position(); }, point, duration, t);
}

// Writes the whole position at each step, so a MoveY running alongside would compete for y.
Tween TransformTweens::Jump(TweenManager& tweens, Transform& transform, const glm::vec3& end, float height,
                            int hops, double duration) {
    Transform* t = &transform;
    return tweens.Jump([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end,
                       height, hops, duration, t);
}

}  // namespace bw

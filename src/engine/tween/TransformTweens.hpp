#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Tween.hpp"

namespace bw {

class Transform;
class TweenManager;

// Tweens of a transform's pose, each with the transform as its target, so that they die with it.
class TransformTweens {
public:
    static Tween Move(TweenManager& tweens, Transform& transform, const glm::vec3& end, double duration);
    static Tween LocalMove(TweenManager& tweens, Transform& transform, const glm::vec3& end, double duration);
    // World height only; x and z stay free for other tweens or code.
    static Tween MoveY(TweenManager& tweens, Transform& transform, float endY, double duration);
    static Tween LocalMoveY(TweenManager& tweens, Transform& transform, float endY, double duration);
    static Tween Scale(TweenManager& tweens, Transform& transform, const glm::vec3& end, double duration);
    static Tween ScaleUniform(TweenManager& tweens, Transform& transform, float end, double duration);
    // To world Euler angles in degrees, each axis the short way.
    static Tween Rotate(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                        double duration);
    static Tween LocalRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                             double duration);
    // Turns to face a world point, as seen from where the transform is when the tween starts.
    static Tween LookAt(TweenManager& tweens, Transform& transform, const glm::vec3& point, double duration);
    // Hops to a world position.
    static Tween Jump(TweenManager& tweens, Transform& transform, const glm::vec3& end, float height,
                      int hops, double duration);
};

}  // namespace bw

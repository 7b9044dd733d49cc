#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/ValueTweenDriver.hpp"

namespace bw {

// Turns a rotation to face a point. The end rotation is worked out when the tween starts, from the
// position the rotation belongs to at that moment, and reached along the shorter arc.
class LookAtTweenDriver {
public:
    using Getter = std::function<glm::quat()>;
    using Setter = std::function<void(const glm::quat&)>;
    using EyeGetter = std::function<glm::vec3()>;

    LookAtTweenDriver() = default;
    LookAtTweenDriver(Getter get, Setter set, EyeGetter eye, const glm::vec3& point);

    void Capture();
    void Apply(double raw, double eased, double cycle) { rotation_.Apply(raw, eased, cycle); }

    // Rotation whose forward (+Z) points along `direction`, keeping world up where it can; the
    // current rotation when there is no direction to face.
    static glm::quat Facing(const glm::vec3& direction, const glm::quat& current);

private:
    ValueTweenDriver<glm::quat> rotation_;
    EyeGetter eye_;
    glm::vec3 point_{0.0f};
};

}  // namespace bw

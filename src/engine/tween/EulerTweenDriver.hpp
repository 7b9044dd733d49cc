#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bw {

// Turns a rotation to the given Euler angles (degrees) by interpolating the angles, each axis the
// short way round from where it was at the start. A half turn goes the positive way, so turning to
// yaw 180 and then to yaw 360 makes one continuous full turn.
class EulerTweenDriver {
public:
    using Getter = std::function<glm::quat()>;
    using Setter = std::function<void(const glm::quat&)>;

    EulerTweenDriver() = default;
    EulerTweenDriver(Getter get, Setter set, const glm::vec3& endDegrees);

    void Capture();
    void Apply(double raw, double eased, double cycle);

    // The per-axis turn from `from` to `to` in degrees, in (-180, 180]. Angles read back from a
    // quaternion can sit a hair past a half turn, so anything that close to -180 counts as +180.
    static glm::vec3 ShortestTurn(const glm::vec3& from, const glm::vec3& to);

private:
    Getter get_;
    Setter set_;
    glm::vec3 end_{0.0f};
    glm::quat fromRotation_{1, 0, 0, 0};
    glm::vec3 from_{0.0f};
    glm::vec3 turn_{0.0f};
};

}  // namespace bw

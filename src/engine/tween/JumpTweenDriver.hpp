#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace bw {

// Moves a position to an end point in a number of hops. The ground track (and any change of base
// height) follows the tween's ease over the whole jump; each hop adds a parabola of the given height
// over its own equal share of the time, so hops land exactly and the jump ends on the end point.
class JumpTweenDriver {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    JumpTweenDriver() = default;
    JumpTweenDriver(Getter get, Setter set, const glm::vec3& end, float height, int hops);

    void Capture() { from_ = get_(); }
    void Apply(double raw, double eased, double cycle);

private:
    Getter get_;
    Setter set_;
    glm::vec3 end_{0.0f};
    glm::vec3 from_{0.0f};
    float height_ = 0;
    int hops_ = 1;
};

}  // namespace bw

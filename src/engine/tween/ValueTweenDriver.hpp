#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bw {

// Drives one value from where it was when the tween started to an end value: floats and vectors
// blend linearly, rotations along the shorter arc. Both ends are hit exactly.
template <class T>
class ValueTweenDriver {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweenDriver() = default;
    ValueTweenDriver(Getter get, Setter set, const T& end)
        : get_(std::move(get)), set_(std::move(set)), end_(Keep(end)), from_(end_) {}

    void Capture() { from_ = Keep(get_()); }
    // For drivers that work out the end value only when the tween starts.
    void SetEnd(const T& end) { end_ = Keep(end); }
    T From() const { return T(from_); }

    // `cycle` counts completed incremental loops; each one starts where the previous ended.
    [[gnu::always_inline]] void Apply(double /*raw*/, double eased, double cycle) {
        if (cycle == 0) {
            set_(T(Blend(from_, end_, eased)));
            return;
        }
        const Stored start = Advance(from_, end_, cycle);
        set_(T(Blend(start, Advance(from_, end_, cycle + 1), eased)));
    }

private:
    // A vector of three is kept and worked on as four, the last one unused: the arithmetic per
    // component is the same, and the compiler can work on the components together.
    using Stored = std::conditional_t<std::is_same_v<T, glm::vec3>, glm::vec4, T>;
    static Stored Keep(const T& value) {
        if constexpr (std::is_same_v<T, glm::vec3>)
            return Stored(value, 0.0f);
        else
            return value;
    }

    // a * (1 - t) + b * t, which returns a at 0 and b at 1 exactly: glm::mix's formula, written out,
    // since for vectors glm leaves it to a call the compiler does not put in line (and a vector
    // returned from a call comes back in halves).
    template <class V>
    static V Blend(const V& a, const V& b, double t) {
        const float f = static_cast<float>(t);
        return a * (1.0f - f) + b * f;
    }
    static glm::quat Blend(const glm::quat& a, const glm::quat& b, double t) {
        if (t == 0) return a;
        if (t == 1) return b;
        return glm::slerp(a, b, static_cast<float>(t));
    }
    // The value `cycles` whole changes past the start.
    template <class V>
    static V Advance(const V& from, const V& end, double cycles) {
        return from + (end - from) * static_cast<float>(cycles);
    }
    static glm::quat Advance(const glm::quat& from, const glm::quat& end, double cycles) {
        glm::quat step = glm::inverse(from) * end;
        if (step.w < 0) step = -step;
        return from * glm::angleAxis(glm::angle(step) * static_cast<float>(cycles), glm::axis(step));
    }

    Getter get_;
    Setter set_;
    Stored end_{};
    Stored from_{};
};

}  // namespace bw

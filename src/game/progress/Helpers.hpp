#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace bw {

// Small shared functions with no state: the launch velocity of things thrown in an arc, the short
// form of big coin amounts, and the text encoding of the progress record.
class Helpers {
public:
    Helpers() = delete;

    // The velocity that carries a body launched at `origin` to `target` in `time` seconds under
    // `gravity` (only |gravity.y| counts): straight across at constant speed, up and down by the
    // fall. A target straight above or below gives no sideways speed.
    static glm::vec3 CalculateVelocity(const glm::vec3& target, const glm::vec3& origin, float time,
                                       const glm::vec3& gravity);
    // The same under the current engine's physics gravity.
    static glm::vec3 CalculateVelocity(const glm::vec3& target, const glm::vec3& origin, float time);

    // Below 100000 the number as it is; from there whole thousands with a "k" (123456 → "123k").
    static std::string KFormatDigit(std::int32_t d);

    // Standard Base64 with "=" padding and no line breaks of the text's UTF-8 bytes.
    static std::string Base64Encode(std::string_view plainText);
    // The reverse. Throws Base64FormatError for anything that is not padded standard Base64.
    static std::string Base64Decode(std::string_view base64EncodedData);
};

}  // namespace bw

/*
 * Computes launch velocities, shortens large numbers for display and converts text to and from
 * Base64 with OpenSSL. Decoding runs a strict check of its own before the library call, and the
 * padding count from that check is needed afterwards to trim the result.
 */
#include "game/progress/Helpers.hpp"

#include <cmath>
#include <string>

#include <openssl/evp.h>
#include <glm/geometric.hpp>

#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/progress/Base64FormatError.hpp"

namespace bw {

namespace {

constexpr std::int32_t kShortFormFrom = 100000;

// The "=" sign is left out on purpose, so padding in the middle of the text is refused like any
// other foreign character.
bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// OpenSSL's block decoder skips blanks and does not check where padding sits, so the text is
// checked here first: whole groups of four, the alphabet only, at most two "=" and only at the end.
int PaddingOf(std::string_view text) {
    if (text.size() % 4 != 0) throw Base64FormatError("Base64 text length is not a multiple of 4");
    int padding = 0;
    // Looking two characters back is within bounds, since a non-empty text has at least four
    // characters by now.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // Skips just the counted padding. For "T===" padding is 2, so the "=" at index 1 is still
    // examined and refused.
    for (std::size_t i = 0; i + padding < text.size(); ++i)
        if (!IsBase64Letter(text[i])) throw Base64FormatError("Base64 text holds an invalid character");
    return padding;
}

}  // namespace

// The time must not be zero, as it divides both parts. For a target (3, 2, 4) from the origin in 2
// seconds with gravity.y = -10, dist is 5 and across is (1.5, 0, 2). The upward part is 2 / 2 +
// 0.5 * 10 * 2 = 11, and 11 * 2 - 20 = 2 gives the height wanted.
glm::vec3 Helpers::CalculateVelocity(const glm::vec3& target, const glm::vec3& origin, float time,
                                     const glm::vec3& gravity) {
    const glm::vec3 d = target - origin;
    const glm::vec3 h(d.x, 0.0f, d.z);
    const float dist = glm::length(h);
    // Without the test a zero distance would divide zero by zero and give NaN.
    const glm::vec3 across = dist > 0.0f ? h / dist * (dist / time) : glm::vec3(0.0f);
    const float up = d.y / time + 0.5f * std::fabs(gravity.y) * time;
    return {across.x, up, across.z};
}

glm::vec3 Helpers::CalculateVelocity(const glm::vec3& target, const glm::vec3& origin, float time) {
    return CalculateVelocity(target, origin, time, PhysicsWorld::Of(Engine::Current()).Gravity());
}

std::string Helpers::KFormatDigit(std::int32_t d) {
    if (d < kShortFormFrom) return std::to_string(d);
    // Integer division cuts rather than rounds: 199999 becomes "199k".
    return std::to_string(d / 1000) + "k";
}

std::string Helpers::Base64Encode(std::string_view plainText) {
    // Four characters for each started group of three bytes: 5 bytes give 8. The encoder also
    // writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((plainText.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(plainText.data()),
                                        static_cast<int>(plainText.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Helpers::Base64Decode(std::string_view base64EncodedData) {
    const int padding = PaddingOf(base64EncodedData);
    if (base64EncodedData.empty()) return {};
    // Room for three bytes per group, padding included. "TQ==" gives 3 bytes, and taking off its
    // padding of 2 leaves the single byte "M".
    std::string out(base64EncodedData.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(base64EncodedData.data()),
                                        static_cast<int>(base64EncodedData.size()));
    if (written < 0) throw Base64FormatError("Base64 text could not be decoded");
    // The block decoder counts the padding as zero bytes.
    out.resize(static_cast<std::size_t>(written - padding));
    return out;
}

}  // namespace bw

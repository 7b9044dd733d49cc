/*
 * Stores a 32-bit value as two entries, the salted value and a mixed check, and believes the value
 * only when the two agree. SetInt writes the pair, DeleteKey removes it, and the readers share
 * Read, which turns a missing or mismatched entry into an empty optional. The overloads without a
 * store forward to the default one, and floats travel as their bit pattern.
 */
#include "game/services/SafePrefs.hpp"

#include <openssl/evp.h>

#include <array>
#include <bit>
#include <optional>

#include "platform/KeyValueStore.hpp"

#if !defined(BW_SAFEPREFS_SALT) || !defined(BW_SAFEPREFS_MULTIPLIER)
#error "BW_SAFEPREFS_SALT and BW_SAFEPREFS_MULTIPLIER are build settings"
#endif

namespace bw {

const std::int32_t SafePrefs::kSalt = static_cast<std::int32_t>(BW_SAFEPREFS_SALT);
const std::uint32_t SafePrefs::kMultiplier = static_cast<std::uint32_t>(BW_SAFEPREFS_MULTIPLIER);
// An odd factor has an inverse modulo 2^32, so the multiplication step keeps distinct inputs
// distinct; an even factor would push the top bit out.
static_assert((static_cast<std::uint32_t>(BW_SAFEPREFS_MULTIPLIER) & 1u) == 1u,
              "the mix's multiplier must be odd");

std::string SafePrefs::StoreKey(std::string_view key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(key.data(), key.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xA7 becomes "A7"; the 32 digest bytes give 64 characters.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

std::string SafePrefs::CheckKey(std::string_view key) {
    std::string prefixed = "_";
    prefixed.append(key);
    return StoreKey(prefixed);
}

std::int32_t SafePrefs::Mix(std::int32_t x) {
    auto times = [](std::int32_t v) {
        // Multiplied as unsigned because signed overflow is undefined in C++, while unsigned
        // wraps.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * kMultiplier);
    };
    // With x = 65536 the shift gives 1 and x becomes 65537, so high bits reach the low half before
    // the multiplication.
    x ^= x >> 16;
    x = times(x);
    x ^= x >> 16;
    x = times(x);
    x ^= x >> 16;
    return x;
}

namespace {

// The value when its entry exists and its check entry matches.
std::optional<std::int32_t> Read(const KeyValueStore& store, std::string_view key) {
    const std::optional<std::int32_t> stored = store.FindInt(SafePrefs::StoreKey(key));
    if (!stored) return std::nullopt;
    // XOR with the same salt undoes the one in SetInt. The check is computed from this plain
    // value, not from the salted word.
    const std::int32_t value = *stored ^ SafePrefs::kSalt;
    const std::int32_t check = store.GetInt(SafePrefs::CheckKey(key), 0);
    if (check != SafePrefs::Mix(value)) return std::nullopt;
    return value;
}

}  // namespace

void SafePrefs::SetInt(KeyValueStore& store, std::string_view key, std::int32_t value) {
    // Both entries have to change together: a new value beside the previous value's check would in
    // general read as absent.
    store.SetInt(StoreKey(key), value ^ kSalt);
    store.SetInt(CheckKey(key), Mix(value));
}

std::int32_t SafePrefs::GetInt(const KeyValueStore& store, std::string_view key, std::int32_t defaultValue) {
    return Read(store, key).value_or(defaultValue);
}

bool SafePrefs::HasKey(const KeyValueStore& store, std::string_view key) {
    return Read(store, key).has_value();
}

void SafePrefs::DeleteKey(KeyValueStore& store, std::string_view key) {
    store.DeleteKey(StoreKey(key));
    store.DeleteKey(CheckKey(key));
}

void SafePrefs::SetInt(std::string_view key, std::int32_t value) {
    SetInt(KeyValueStore::Default(), key, value);
}

std::int32_t SafePrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return GetInt(KeyValueStore::Default(), key, defaultValue);
}

bool SafePrefs::HasKey(std::string_view key) {
    return HasKey(KeyValueStore::Default(), key);
}

void SafePrefs::DeleteKey(std::string_view key) {
    DeleteKey(KeyValueStore::Default(), key);
}

void SafePrefs::SetFloat(std::string_view key, float value) {
    // The bits are kept, not a rounded number: 1.0f goes in as 0x3F800000 and comes back exactly.
    SetInt(key, std::bit_cast<std::int32_t>(value));
}

float SafePrefs::GetFloat(std::string_view key, float defaultValue) {
    // Read is used directly because GetInt's integer default could not be told from stored bits.
    const std::optional<std::int32_t> bits = Read(KeyValueStore::Default(), key);
    return bits ? std::bit_cast<float>(*bits) : defaultValue;
}

}  // namespace bw

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

class KeyValueStore;

// Integers (and floats by their bits) in the persistent store under hashed keys, each with a check
// entry, so that a value edited by hand reads as absent. For logical key k:
//   H(k)        = SHA-256 of k's UTF-8 bytes as 64 uppercase hex digits  ->  value XOR kSalt
//   H("_" + k)                                                            ->  Mix(value)
// Keys are case-sensitive. A missing check entry reads as 0, so a stored 0 reads back without one.
// The salt and the mix's multiplier are build settings; changing either makes earlier values read
// as absent. Uses KeyValueStore::Default() unless told otherwise. Main thread.
class SafePrefs {
public:
    static const std::int32_t kSalt;
    static const std::uint32_t kMultiplier;

    SafePrefs() = delete;

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    // The same on a given store.
    static void SetInt(KeyValueStore& store, std::string_view key, std::int32_t value);
    static std::int32_t GetInt(const KeyValueStore& store, std::string_view key, std::int32_t defaultValue);
    static bool HasKey(const KeyValueStore& store, std::string_view key);
    static void DeleteKey(KeyValueStore& store, std::string_view key);

    // The store key of a logical key: H(key).
    static std::string StoreKey(std::string_view key);
    // The check-entry key: H("_" + key).
    static std::string CheckKey(std::string_view key);
    // M(x): x ^= x >> 16; x *= K; x ^= x >> 16; x *= K; x ^= x >> 16 on signed 32 bits with
    // wrap-around multiplication and arithmetic shifts. Mix(0) == 0.
    static std::int32_t Mix(std::int32_t x);
};

}  // namespace bw

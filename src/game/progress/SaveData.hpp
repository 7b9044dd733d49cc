#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {

// The saved progress record: everything of PlayerStats that outlives the process, stored as one
// text value. Stored form: compact JSON with exactly these members in this order, as UTF-8, then
// standard Base64 with padding.
struct SaveData {
    // When the record was written, in the general date-and-time form of the user's locale. Only
    // for people looking at the store; never read back.
    std::string saveDate;
    std::int32_t gold = 0;
    bool premiumPurchased = false;
    std::int32_t choosedHeroId = 0;
    std::vector<std::int32_t> purchasedHeroesIds;
    std::int32_t maxCompletedLvlId = 0;
    std::int32_t rewardedWatched = 0;
    std::int32_t interstitialWatched = 0;
    std::int32_t x2coinsWatched = 0;
    std::int32_t x2coinsNotWatched = 0;
    std::vector<std::int32_t> lastPlayedLvlvIds;

    // Stored text that is not a whole record: not Base64, not UTF-8 JSON, a member missing or of
    // another type. The message names what is wrong.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    nlohmann::ordered_json ToJson() const;
    // Members beyond the known ones are ignored; every known one must be there with its type.
    static SaveData FromJson(const nlohmann::json& json);

    // JSON text, then Base64.
    std::string Encode() const;
    // Throws FormatError.
    static SaveData Decode(std::string_view stored);

    // The current local date and time as saveDate text.
    static std::string LocalDateTimeNow();

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

}  // namespace bw

/*
 * Turns a progress record into one piece of Base64 text and back. Writing goes through ToJson, a
 * compact dump and the Base64 encoder; reading takes the same steps in reverse through Decode and
 * FromJson. The helpers in the unnamed namespace check presence and type as the members are read.
 * Stored text that fails a check ends in a FormatError, so a caller gets a complete record or an
 * exception, not a half-filled record.
 */
#include "game/progress/SaveData.hpp"

#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "game/progress/Base64FormatError.hpp"
#include "game/progress/Helpers.hpp"

namespace bw {
namespace {

// Returns a reference into json, so the result is valid only as long as the caller's document. A
// member that is present but null passes here and is refused by the caller's type check.
const nlohmann::json& Member(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end()) throw SaveData::FormatError(std::string("the record has no \"") + name + "\"");
    return *found;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
// has its own range check. 2147483647 passes the first test; 2147483648 fails it, skips the signed
// branch and reaches the throw. 1.0 is a floating-point value to the library and is refused as
// well.
std::int32_t Int32(const nlohmann::json& value, const char* name) {
    const bool whole = value.is_number_integer();
    if (whole && value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    // A value built in code from a signed integer is signed even when positive, which is why the
    // upper bound is tested here too.
    if (whole && !value.is_number_unsigned()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    }
    throw SaveData::FormatError(std::string("\"") + name +
                                "\" is not a 32-bit whole number: " + value.dump());
}

std::int32_t IntMember(const nlohmann::json& json, const char* name) {
    return Int32(Member(json, name), name);
}

// An empty array is valid and gives an empty vector. One bad element refuses the whole array; the
// message then carries the array's name and the element's value.
std::vector<std::int32_t> IntsMember(const nlohmann::json& json, const char* name) {
    const nlohmann::json& value = Member(json, name);
    if (!value.is_array()) throw SaveData::FormatError(std::string("\"") + name + "\" is not an array");
    std::vector<std::int32_t> out;
    out.reserve(value.size());
    for (const auto& item : value) out.push_back(Int32(item, name));
    return out;
}

}  // namespace

// ordered_json keeps the order of insertion, while plain json sorts its keys, so the order of
// these assignments is the order in the stored text.
nlohmann::ordered_json SaveData::ToJson() const {
    nlohmann::ordered_json json;
    json["saveDate"] = saveDate;
    json["gold"] = gold;
    json["premiumPurchased"] = premiumPurchased;
    json["choosedHeroId"] = choosedHeroId;
    json["purchasedHeroesIds"] = purchasedHeroesIds;
    json["maxCompletedLvlId"] = maxCompletedLvlId;
    json["rewardedWatched"] = rewardedWatched;
    json["interstitialWatched"] = interstitialWatched;
    json["x2coinsWatched"] = x2coinsWatched;
    json["x2coinsNotWatched"] = x2coinsNotWatched;
    json["lastPlayedLvlvIds"] = lastPlayedLvlvIds;
    return json;
}

// Members are looked up by name, so their order in the input does not matter. The first missing or
// mistyped one, in the order read here, decides the message.
SaveData SaveData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw FormatError("the record is not a JSON object");
    SaveData data;
    const nlohmann::json& date = Member(json, "saveDate");
    if (!date.is_string()) throw FormatError("\"saveDate\" is not a string");
    data.saveDate = date.get<std::string>();
    data.gold = IntMember(json, "gold");
    const nlohmann::json& premium = Member(json, "premiumPurchased");
    if (!premium.is_boolean()) throw FormatError("\"premiumPurchased\" is not true or false");
    data.premiumPurchased = premium.get<bool>();
    data.choosedHeroId = IntMember(json, "choosedHeroId");
    data.purchasedHeroesIds = IntsMember(json, "purchasedHeroesIds");
    data.maxCompletedLvlId = IntMember(json, "maxCompletedLvlId");
    data.rewardedWatched = IntMember(json, "rewardedWatched");
    data.interstitialWatched = IntMember(json, "interstitialWatched");
    data.x2coinsWatched = IntMember(json, "x2coinsWatched");
    data.x2coinsNotWatched = IntMember(json, "x2coinsNotWatched");
    data.lastPlayedLvlvIds = IntsMember(json, "lastPlayedLvlvIds");
    return data;
}

// saveDate has to be valid UTF-8: dump() throws the library's type_error on other bytes.
std::string SaveData::Encode() const {
    return Helpers::Base64Encode(ToJson().dump());
}

SaveData SaveData::Decode(std::string_view stored) {
    std::string text;
    try {
        text = Helpers::Base64Decode(stored);
    } catch (const Base64FormatError& e) {
        throw FormatError(std::string("not Base64: ") + e.what());
    }
    nlohmann::json json;
    try {
        // The parser also refuses text that is not UTF-8.
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number beyond a double ("1e388") is the library's out_of_range.
        throw FormatError(std::string("not JSON: ") + e.what());
    }
    // Stays outside the try blocks because FromJson already throws FormatError with its own
    // message.
    return FromJson(json);
}

std::string SaveData::LocalDateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would return a buffer shared by
    // the whole process.
    localtime_r(&now, &local);
    // The user's locale, looked up once: building it reads the system's locale files.
    static const std::locale userLocale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            // A locale named in the environment but not installed: the neutral form will do.
            return std::locale::classic();
        }
    }();
    std::ostringstream out;
    // Has to come before the output: put_time takes its formatting facet from the stream's locale.
    out.imbue(userLocale);
    // Short date and long time, the locale's general form.
    out << std::put_time(&local, "%x %X");
    return out.str();
}

}  // namespace bw

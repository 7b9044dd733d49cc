/*
 * Turns the JSON text of a catalogue into a list of constant character records, or throws
 * CharacterCatalogueError at the first fault. Load joins the shared folder and the name into a
 * path, reads the text and hands it to Parse, which checks the outer shape and then builds one
 * record per entry with the small readers above it. Those readers report through Fail with the
 * place of the entry. The list is returned only after the last entry has passed, so a caller never
 * gets half a catalogue.
 */
#include "game/items/CharacterCatalogueFile.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/util/StrictJson.hpp"
#include "engine/util/TextFile.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// The path is created on the first call, so it can be used however early that call comes.
// SetFolder, Folder and Load all share this one object.
std::filesystem::path& FolderSlot() {
    static std::filesystem::path folder = "content/items";
    return folder;
}

// Parse refuses a key that is not listed here, so a new member needs its name in this list as well
// as a read in Parse.
constexpr std::array<std::string_view, 8> kMembers = {"id",     "name",      "gender",     "description",
                                                      "avatar", "priceGold", "priceMoney", "isPremiumChar"};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw CharacterCatalogueError(where + ": " + what);
}

// The result points into `entry` and lasts only as long as the parsed document. Fail does not
// return, so the end iterator is never dereferenced.
const Json& Member(const Json& entry, std::string_view key, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) Fail(where, "missing \"" + std::string(key) + "\"");
    return *it;
}

// Ids index the skin list and prices are amounts: neither may be negative, and both must fit.
std::int32_t ReadCount(const Json& entry, std::string_view key, const std::string& where) {
    const Json& v = Member(entry, key, where);
    // A number written with a fraction part, such as 3.0, is held as floating point and refused
    // here, even though its value is whole.
    if (!v.is_number_integer()) Fail(where, "\"" + std::string(key) + "\" must be a whole number");
    // The JSON library parses non-negative integers as unsigned and negative ones as signed, so
    // each branch has one bound left to test: 2147483648 fails the first and -1 the second.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > INT32_MAX : v.get<std::int64_t>() < 0)
        Fail(where,
             "\"" + std::string(key) + "\" is " + v.dump() + "; expected 0 to " + std::to_string(INT32_MAX));
    return v.get<std::int32_t>();
}

std::string ReadText(const Json& entry, std::string_view key, const std::string& where) {
    const Json& v = Member(entry, key, where);
    if (!v.is_string()) Fail(where, "\"" + std::string(key) + "\" must be a string");
    return v.get<std::string>();
}

}  // namespace

// Applies from the next Load on; a reference obtained earlier from Folder shows the new path too.
void CharacterCatalogueFile::SetFolder(std::filesystem::path folder) {
    FolderSlot() = std::move(folder);
}

const std::filesystem::path& CharacterCatalogueFile::Folder() {
    return FolderSlot();
}

CharacterList CharacterCatalogueFile::Load(std::string_view name) {
    const std::filesystem::path path = FolderSlot() / (std::string(name) + ".json");
    std::string text;
    try {
        text = TextFile::Read(path);
    } catch (const TextFile::Error& e) {
        // Read failures change type here, so callers of Load have a single exception type to catch
        // for a bad or unreadable file.
        throw CharacterCatalogueError(e.what());
    }
    return Parse(text, path.string());
}

CharacterList CharacterCatalogueFile::Parse(std::string_view text, const std::string& label) {
    Json root;
    try {
        root = StrictJson::Parse(text);
    } catch (const StrictJson::Error& e) {
        Fail(label, std::string("not JSON: ") + e.what());
    }
    // The order of the tests matters: indexing a non-const object with an absent key would insert
    // a null member, so contains comes first.
    if (!root.is_object() || !root.contains("characters") || !root["characters"].is_array())
        Fail(label, "expected an object with a \"characters\" array");
    CharacterList out;
    const Json& list = root["characters"];
    // The game always needs a character to play.
    if (list.empty()) Fail(label, "\"characters\" is empty; the game needs at least the character with id 0");
    std::unordered_map<std::int32_t, std::size_t> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": characters[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        if (!entry.is_object()) Fail(where, "expected an object");
        // Runs before the members are read, so a misspelt key is reported by its own spelling and
        // not as a missing member.
        for (const auto& [key, value] : entry.items()) {
            bool known = false;
            for (std::string_view member : kMembers) known = known || key == member;
            if (!known) Fail(where, "unknown member \"" + key + "\"");
        }
        CharacterDataScriptAble::Values values;
        values.id = ReadCount(entry, "id", where);
        // emplace leaves an existing entry alone, so `at` still holds the index of the first user.
        // With the ids 0, 1, 0 the third entry fails and names characters[0].
        if (auto [at, fresh] = ids.emplace(values.id, i); !fresh)
            Fail(where, "the id " + std::to_string(values.id) + " is used twice (first by characters[" +
                            std::to_string(at->second) + "])");
        values.name = ReadText(entry, "name", where);
        values.gender = ReadText(entry, "gender", where);
        values.description = ReadText(entry, "description", where);
        values.avatar = ReadText(entry, "avatar", where);
        values.priceGold = ReadCount(entry, "priceGold", where);
        const Json& money = Member(entry, "priceMoney", where);
        if (!money.is_number()) Fail(where, "\"priceMoney\" must be a number");
        // The negated comparison would refuse a NaN as well as a negative number. The second test
        // is made on the float because that is what gets stored: 1e39 is a valid double but too
        // large for a float.
        if (!(money.get<double>() >= 0) || !std::isfinite(money.get<float>()))
            Fail(where, "\"priceMoney\" is " + money.dump() + "; expected 0 or more");
        values.priceMoney = money.get<float>();
        const Json& premium = Member(entry, "isPremiumChar", where);
        if (!premium.is_boolean()) Fail(where, "\"isPremiumChar\" must be true or false");
        values.isPremiumChar = premium.get<bool>();
        out.push_back(std::make_shared<const CharacterDataScriptAble>(std::move(values)));
    }
    return out;
}

}  // namespace bw

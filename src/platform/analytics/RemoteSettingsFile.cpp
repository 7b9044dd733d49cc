/*
 * Turns a JSON settings text into a RemoteSettingsFile, rejecting unknown fields and wrong types
 * instead of skipping them. Load reads the file and hands its text to Parse, with the path as the
 * source named in messages. JSON syntax and file-reading errors are rethrown as
 * RemoteSettingsFile::Error, so callers can handle one type for both.
 */
#include "platform/analytics/RemoteSettingsFile.hpp"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/util/StrictJson.hpp"
#include "engine/util/TextFile.hpp"

namespace bw {
namespace {

using Json = nlohmann::ordered_json;

RemoteSettingsFile::Outcome ParseOutcome(const Json& value, std::string_view source) {
    static const std::pair<std::string_view, RemoteSettingsFile::Outcome> kNames[] = {
        {"ok", RemoteSettingsFile::Outcome::Ok},
        {"fail", RemoteSettingsFile::Outcome::Fail},
        {"throttled", RemoteSettingsFile::Outcome::Throttled},
        {"invalid", RemoteSettingsFile::Outcome::Invalid},
        {"pending", RemoteSettingsFile::Outcome::Pending},
    };
    // The type check comes first because get_ref throws the JSON library's own exception on a
    // non-string. A number or null instead falls through to the error below, as an unknown word
    // does.
    if (value.is_string())
        for (const auto& [name, outcome] : kNames)
            if (value.get_ref<const std::string&>() == name) return outcome;
    throw RemoteSettingsFile::Error(fmt::format(
        "{}: \"fetch\" is {}; expected one of \"ok\", \"fail\", \"throttled\", \"invalid\", \"pending\"",
        source, value.dump()));
}

std::int64_t ParseTime(const Json& value, std::string_view key, std::string_view source) {
    // A number written with a fraction is refused even when it is whole: 5 passes, 5.0 does not.
    if (!value.is_number_integer())
        throw RemoteSettingsFile::Error(
            fmt::format("{}: \"{}\" is {}; expected a whole number", source, key, value.dump()));
    return value.get<std::int64_t>();
}

}  // namespace

RemoteSettingsFile RemoteSettingsFile::Parse(std::string_view text, std::string_view source) {
    Json root;
    try {
        root = StrictJson::Parse(text);
    } catch (const StrictJson::Error& e) {
        throw Error(fmt::format("{}: not valid JSON ({})", source, e.what()));
    }
    if (!root.is_object()) throw Error(fmt::format("{}: expected a JSON object", source));

    RemoteSettingsFile file;
    // Absent fields keep the struct's defaults, so {} parses as a successful fetch with no values.
    for (const auto& [key, value] : root.items()) {
        if (key == "fetch") {
            file.outcome = ParseOutcome(value, source);
        } else if (key == "fetch_time") {
            file.fetchTime = ParseTime(value, key, source);
        } else if (key == "throttled_until") {
            file.throttledUntil = ParseTime(value, key, source);
        } else if (key == "values") {
            if (!value.is_object()) throw Error(fmt::format("{}: \"values\" must be an object", source));
            for (const auto& [name, v] : value.items()) {
                if (v.is_string()) {
                    file.values.emplace(name, v.get<std::string>());
                } else if (v.is_number() || v.is_boolean()) {
                    // dump keeps the JSON form: true becomes "true" and 45.0 becomes "45.0".
                    // GetInt64 finds no whole number in the latter, although a default of 45.0 is
                    // stored as "45". Null, arrays and objects are refused below.
                    file.values.emplace(name, v.dump());
                } else {
                    throw Error(fmt::format("{}: value \"{}\" is {}; expected a string, number or boolean",
                                            source, name, v.dump()));
                }
            }
        } else {
            throw Error(
                fmt::format("{}: unknown field \"{}\" (known: \"fetch\", \"values\", \"fetch_time\", "
                            "\"throttled_until\")",
                            source, key));
        }
    }
    return file;
}

RemoteSettingsFile RemoteSettingsFile::Load(const std::filesystem::path& path) {
    std::string text;
    try {
        text = TextFile::Read(path, kMaxBytes);
    } catch (const TextFile::Error& e) {
        throw Error(e.what());
    }
    return Parse(text, path.string());
}

}  // namespace bw

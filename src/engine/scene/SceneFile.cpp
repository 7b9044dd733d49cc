/*
 * Turns the text of a scene file into a read-only description and later builds that description
 * into the engine's active scene. Parse goes from text to JSON, then through the top-level keys
 * one after another, and the first problem throws through ObjectListReader::Fail, which drops the
 * half-filled scene. Build repeats none of those checks: it copies the navigation settings and
 * hands the object list to ObjectBuilder.
 */
#include "engine/scene/SceneFile.hpp"

#include <cassert>
#include <climits>

#include <fmt/format.h>

#include "engine/object/Engine.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/ObjectBuilder.hpp"
#include "engine/scene/ObjectListReader.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

float ReadPositive(const Json& value, const std::string& label, const std::string& key, float most) {
    // The type test comes first because get<double>() throws its own JSON error on, say, a string.
    // The limit is compared as a double, before narrowing, so 1e300 is refused here instead of
    // overflowing the float. Zero is refused, `most` itself is accepted.
    if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > most)
        ObjectListReader::Fail(
            label, ObjectListReader::FieldSite("navigation") + ", " + ObjectListReader::FieldSite(key),
            fmt::format("expected a positive number up to {}, got {}", most, JsonText(value)));
    return value.get<float>();
}

}  // namespace

std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, const std::string& label,
                                                  TemplateLibrary& templates) {
    const Json file = ObjectListReader::ParseText(text, label);
    ObjectListReader::CheckTopLevel(file, label, {"name", "buildIndex", "navigation", "objects"});
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<SceneFile> scene(new SceneFile());

    auto name = file.find("name");
    if (name == file.end()) ObjectListReader::Fail(label, {}, "missing key \"name\"");
    if (!name->is_string() || name->get_ref<const std::string&>().empty())
        ObjectListReader::Fail(label, ObjectListReader::FieldSite("name"),
                               "expected a non-empty string, got " + JsonText(*name));
    scene->name_ = name->get<std::string>();

    // Without this key buildIndex_ keeps its -1, a value no file can set, since negatives are
    // refused.
    if (auto index = file.find("buildIndex"); index != file.end()) {
        // 3.0 is refused as it is not an integer in JSON, and 2147483648 as it is one above
        // INT_MAX. Comparing as long long keeps the later get<int>() from truncating.
        if (!index->is_number_integer() || index->get<long long>() < 0 || index->get<long long>() > INT_MAX)
            ObjectListReader::Fail(label, ObjectListReader::FieldSite("buildIndex"),
                                   "expected an integer 0 or more, got " + JsonText(*index));
        scene->buildIndex_ = index->get<int>();
    }

    if (auto navigation = file.find("navigation"); navigation != file.end()) {
        const std::string site = ObjectListReader::FieldSite("navigation");
        if (!navigation->is_object())
            ObjectListReader::Fail(label, site, "expected an object, got " + JsonKind(*navigation));
        // Both keys are optional; one that is left out keeps the default from NavigationSettings.
        for (const auto& [key, value] : navigation->items()) {
            if (key == "agentRadius") {
                scene->navigation_.agentRadius =
                    ReadPositive(value, label, key, NavigationSettings::kMaxAgentRadius);
            } else if (key == "agentHeight") {
                scene->navigation_.agentHeight =
                    ReadPositive(value, label, key, NavigationSettings::kMaxAgentHeight);
            } else {
                ObjectListReader::Fail(label, site,
                                       "unknown key " + ObjectListReader::Quote(key) +
                                           " (the keys are agentRadius, agentHeight)");
            }
        }
    }

    // A scene without "objects" is an empty scene. A named constant lets the conditional below
    // yield a reference, so the file's array is not copied.
    static const Json kNoObjects = Json::array();
    auto objects = file.find("objects");
    scene->objects_ = ObjectListReader::Read(objects == file.end() ? kNoObjects : *objects, label, templates);
    return scene;
}

void SceneFile::Build(Engine& engine, Scene& scene) const {
    // The builder receives the engine but not `scene`; with another scene active, the settings and
    // the objects would part ways.
    assert(&engine.ActiveScene() == &scene && "scenes are built as the engine's active scene");
    scene.Navigation() = navigation_;
    ObjectBuilder::Build(engine, objects_, nullptr);
}

}  // namespace bw

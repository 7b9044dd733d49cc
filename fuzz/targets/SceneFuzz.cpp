// The scene and template loader, and a loaded scene run with the real services.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzGame.hpp"
#include "FuzzTargets.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw::fuzz {

namespace {

// "scene\n---\ntemplate t0\n---\ntemplate t1...": templates named t0, t1, ... come from the input,
// every other name from the content folder.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    constexpr std::string_view kSeparator = "\n---\n";
    for (;;) {
        // With no separator left, at is npos and substr takes the rest, so even an empty input
        // yields one part. The parts are views into text's buffer and must not outlive it.
        const auto at = text.find(kSeparator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + kSeparator.size());
    }
}

std::shared_ptr<const SceneFile> ParseScene(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = Split(text);
    TemplateLibrary templates([&parts](const std::string& name) -> TemplateLibrary::Source {
        // Takes t and one to four digits, t0 to t9999; the length limit also keeps stoul far from
        // overflow. Index 0 is the scene, so t0 is part 1 and t2 is part 3.
        if (name.size() >= 2 && name[0] == 't' &&
            name.find_first_not_of("0123456789", 1) == std::string::npos && name.size() < 6) {
            const std::size_t index = std::stoul(name.substr(1)) + 1;
            if (index < parts.size()) return {name + ".json", std::string(parts[index])};
            // A numbered template the input does not carry has no text, and the content folder is
            // not tried for it.
            return {name + ".json", std::nullopt};
        }
        return {"content/templates/" + name + ".json", FuzzGame::ContentTemplate(name)};
    });
    return SceneFile::Parse(parts.front(), "fuzz.json", templates);
}

}  // namespace

int FuzzSceneLoader(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    try {
        // The parsed scene is dropped, since only the outcome counts: success or a SceneLoadError.
        ParseScene(data, size);
    } catch (const SceneLoadError&) {
    }
    return 0;
}

int FuzzSceneRun(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    std::shared_ptr<const SceneFile> scene;
    try {
        scene = ParseScene(data, size);
    } catch (const SceneLoadError&) {
        return 0;
    }
    // Built only for a scene that parsed; input refused by the loader never costs an engine.
    Engine engine;
    FuzzGame::Run(engine, scene, 30);
    return 0;
}

}  // namespace bw::fuzz

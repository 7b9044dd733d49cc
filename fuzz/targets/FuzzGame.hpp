#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bw {
class Engine;
class PreparedScene;
}  // namespace bw

namespace bw::fuzz {

// What the targets share: the game set up once per process as a headless run sets it up, with a
// data folder of its own, and the content folder's templates.
class FuzzGame {
public:
    FuzzGame() = delete;

    // Once: component types, content folders, the seeded generator, a private data folder, ads that
    // play to their end. Later calls put the process-wide tunables and progress back to their start.
    static void Prepare();
    // The text of content/templates/NAME.json (none when there is no such template), read once.
    static std::optional<std::string> ContentTemplate(const std::string& name);
    // A scratch file in the private data folder.
    static std::filesystem::path ScratchFile(std::string_view name);
    // Gives `engine` the game's systems, the content folder as scene source and the services, then
    // runs `scene` (when given) for up to `frames` headless frames (or until `done`). Errors of the game's
    // own rules end the run, as they end a headless run.
    static void Run(Engine& engine, std::shared_ptr<const PreparedScene> scene, int frames,
                    bool (*done)(const void*) = nullptr, const void* context = nullptr);
};

}  // namespace bw::fuzz

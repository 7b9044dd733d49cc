#include "app/GameSetup.hpp"

#include <filesystem>
#include <memory>

#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/items/CharacterCatalogueFile.hpp"

namespace bw {

void GameSetup::PrepareProcess(const Options& options) {
    Random::Global().Seed(options.seed);
    AnimationFiles::SetFolder(std::filesystem::path(options.contentDir) / "animators");
    CharacterCatalogueFile::SetFolder(std::filesystem::path(options.contentDir) / "items");
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
}

void GameSetup::PrepareEngine(Engine& engine, const Options& options) {
    InstallEngineSystems(engine);
    engine.SetSceneSource(std::make_shared<FileSceneSource>(options.contentDir));
}

}  // namespace bw

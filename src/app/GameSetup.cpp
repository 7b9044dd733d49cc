#include "app/GameSetup.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/navigation/NavMeshCache.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/core/Config.hpp"
#include "game/items/CharacterCatalogueFile.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/menu/StoreCatalogue.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/InitScript.hpp"
#include "game/services/Notificator.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/DataFolder.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/LocalClock.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/notifications/NotificationCenter.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/OwnedProductsFile.hpp"
#include "platform/store/Store.hpp"

namespace bw {

namespace {

// Built navigation meshes: with a data folder given (tests, tools), inside it, so that such a run
// leaves nothing elsewhere; otherwise in the per-user cache folder ($XDG_CACHE_HOME/brindlewick,
// else ~/.cache/brindlewick). No home at all: no cache, levels are built at every load.
std::optional<std::filesystem::path> NavigationCacheFolder(const Options& options) {
    if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir) / "cache" / "navmesh";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / std::string(DataFolder::kAppFolder) / "navmesh";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".cache" / std::string(DataFolder::kAppFolder) / "navmesh";
    return std::nullopt;
}

}  // namespace

void GameSetup::PrepareProcess(const Options& options) {
    Random::Global().Seed(options.seed);
    AnimationFiles::SetFolder(std::filesystem::path(options.contentDir) / "animators");
    CharacterCatalogueFile::SetFolder(std::filesystem::path(options.contentDir) / "items");
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());

    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    if (options.debug) Config::debugMode = true;
    if (const auto now = LocalClock::Parse(options.now)) LocalClock::StandAt(*now);
    // A headless run or a picture run (tests, replays, benchmarks, screenshots) leaves the player's
    // own data folder alone: without --data-dir its store lives in memory and the service records
    // are not written.
    const bool leavePlayersFolder =
        (options.headless || !options.screenshotPath.empty()) && options.dataDir.empty();
    if (leavePlayersFolder) {
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
    } else {
        // Open the store now: a folder held by another running game stops the start with a message
        // (KeyValueStore::FolderInUse, not caught here) before anything is shown.
        try {
            KeyValueStore::Default();
        } catch (const KeyValueStore::OpenFailed& e) {
            // Playing on beats not playing at all, as long as the player is told.
            DebugLog::Error("{}; this run's progress will not be kept", e.what());
            KeyValueStore::SetDefault(KeyValueStore::InMemory());
        }
    }
    // Nobody taps a headless ad: unless told otherwise it plays to its end.
    const std::string ads =
        !options.ads.empty() ? options.ads : (options.headless ? "finish" : "interactive");
    AdNetwork::Instance().SetOutcome(ParseAdOutcome(ads).value_or(AdOutcome::Interactive));

    // Nobody decides a headless purchase either: unless told otherwise it is bought.
    const std::string store =
        !options.store.empty() ? options.store : (options.headless ? "buy" : "interactive");
    Store::Instance().SetOutcome(ParseStoreOutcome(store).value_or(StoreOutcome::Interactive));
    StoreCatalogue::Install();

    if (leavePlayersFolder) {
        if (!options.remoteSettingsPath.empty())
            AnalyticsController::Service().SetRemoteSettingsPath(options.remoteSettingsPath);
        return;
    }

    // Analytics events, social SDK calls and notification channels share one record in the data
    // folder.
    try {
        const std::filesystem::path record =
            DataFolder::Ensure() / std::string(AnalyticsService::kLogFileName);
        AnalyticsController::Service().SetLogPath(record);
        SocialManager::Sdk().SetLogPath(record);
        NotificationCenter::Instance().SetLogPath(record);
        // The store remembers premium on its own, beside the save record.
        Store::Instance().SetMemoryPath(DataFolder::Ensure() / OwnedProductsFile::kFileName);
    } catch (const std::filesystem::filesystem_error& e) {
        DebugLog::Warning("No data folder ({}); analytics and social calls are not written to a file",
                          e.what());
    }
    if (!options.remoteSettingsPath.empty())
        AnalyticsController::Service().SetRemoteSettingsPath(options.remoteSettingsPath);
    NavMeshCache::SetFolder(NavigationCacheFolder(options));
}

bool GameSetup::IsBootScene(const std::string& scene) {
    if (scene == kBootScene || scene == std::string("Scenes/") + kBootScene) return true;
    const std::filesystem::path path(scene);
    return path.extension() == ".json" && path.stem() == kBootScene;
}

void GameSetup::PrepareEngine(Engine& engine, const Options& options) {
    InstallEngineSystems(engine);
    if (!options.soundsDir.empty()) AudioSystem::Of(engine).SetClipFolder(options.soundsDir);
    engine.SetSceneSource(std::make_shared<FileSceneSource>(options.contentDir));
    // The boot scene's own objects start the services; any other first scene gets the same start.
    if (!IsBootScene(options.scene)) StartServices(engine);
    // The analytics start-up runs on a worker: wait for it once the first scene is up, so that every
    // run starts from the same state.
    auto settled = std::make_shared<bool>(false);
    engine.SceneLoaded.Add([settled](Scene&) {
        if (*settled) return;
        *settled = true;
        if (AnalyticsController* analytics = AnalyticsController::Instance()) {
            analytics->StartUp();
            // A fetch the settings file keeps pending has no worker and stays pending.
            AnalyticsController::Service().WaitForWorkers();
        }
    });
}

void GameSetup::StartServices(Engine& engine) {
    // The boot scene's persistent objects, each single-instance (a live one is kept).
    engine.BeginConstruction();
    if (AdsStatic::Instance() == nullptr) engine.CreateGameObject("AdsStatic").AddComponent<AdsStatic>();
    if (AnalyticsController::Instance() == nullptr)
        engine.CreateGameObject("AnalyticsController").AddComponent<AnalyticsController>();
    if (SocialManager::Instance() == nullptr)
        engine.CreateGameObject("SocialManager").AddComponent<SocialManager>();
    if (Notificator::Instance() == nullptr)
        engine.CreateGameObject("Notificator").AddComponent<Notificator>();
    if (ItemDatabase::Instance() == nullptr) {
        engine.CreateGameObject("ItemDatabase").AddComponent<ItemDatabase>().catalogue =
            std::string(kCatalogue);
    }
    engine.EndConstruction();

    // The boot script's steps that need no player: the progress, and the ads with the answer given
    // at an earlier start (none yet: without consent, and the question stays open for the boot).
    InitScript::PrepareProgress();
    if (AdsStatic* ads = AdsStatic::Instance(); ads && !AdsStatic::Network().IsInitialized())
        ads->InitAds(InitScript::ConsentAnswered() && InitScript::StoredConsent());
    SocialManager::Callbacks().Pump();
}

}  // namespace bw

#include "app/GameSetup.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/items/CharacterCatalogueFile.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/DataFolder.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/social/SocialSdk.hpp"

namespace bw {

void GameSetup::PrepareProcess(const Options& options) {
    Random::Global().Seed(options.seed);
    AnimationFiles::SetFolder(std::filesystem::path(options.contentDir) / "animators");
    CharacterCatalogueFile::SetFolder(std::filesystem::path(options.contentDir) / "items");
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());

    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    // Nobody taps a headless ad: unless told otherwise it plays to its end.
    const std::string ads =
        !options.ads.empty() ? options.ads : (options.headless ? "finish" : "interactive");
    AdNetwork::Instance().SetOutcome(ParseAdOutcome(ads).value_or(AdOutcome::Interactive));

    // Analytics events and social SDK calls share one record in the data folder.
    try {
        const std::filesystem::path record =
            DataFolder::Ensure() / std::string(AnalyticsService::kLogFileName);
        AnalyticsController::Service().SetLogPath(record);
        SocialManager::Sdk().SetLogPath(record);
    } catch (const std::filesystem::filesystem_error& e) {
        DebugLog::Warning("No data folder ({}); analytics and social calls are not written to a file",
                          e.what());
    }
    if (!options.remoteSettingsPath.empty())
        AnalyticsController::Service().SetRemoteSettingsPath(options.remoteSettingsPath);
}

void GameSetup::PrepareEngine(Engine& engine, const Options& options) {
    InstallEngineSystems(engine);
    engine.SetSceneSource(std::make_shared<FileSceneSource>(options.contentDir));
    StartServices(engine);
}

void GameSetup::StartServices(Engine& engine) {
    engine.BeginConstruction();
    GameObject& services = engine.CreateGameObject("Services");
    if (AdsStatic::Instance() == nullptr) services.AddComponent<AdsStatic>();
    if (AnalyticsController::Instance() == nullptr) services.AddComponent<AnalyticsController>();
    if (SocialManager::Instance() == nullptr) services.AddComponent<SocialManager>();
    engine.EndConstruction();
    if (services.GetComponent<Behaviour>() == nullptr) {
        engine.Destroy(services);
    } else {
        engine.DontDestroyOnLoad(services);
    }

    if (AdsStatic* ads = AdsStatic::Instance(); ads && !AdsStatic::Network().IsInitialized())
        ads->InitAds(false);
    SocialSdk& social = SocialManager::Sdk();
    if (!social.IsInitialized())
        social.Initialize([] {
            if (SocialManager::Sdk().IsInitialized()) SocialManager::Sdk().ActivateApp();
        });
    SocialManager::Callbacks().Pump();
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->StartUp();
        // The worker's part (dependency check, fetch) ends before the first frame; a fetch the
        // settings file keeps pending has no worker and stays pending.
        AnalyticsController::Service().WaitForWorkers();
    }
}

}  // namespace bw

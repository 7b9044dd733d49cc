#include "game/services/SocialManager.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Config.hpp"
#include "platform/MainThreadQueue.hpp"
#include "platform/social/SocialSdk.hpp"

namespace bw {

Ref<SocialManager> SocialManager::instance_;

MainThreadQueue& SocialManager::Callbacks() {
    static MainThreadQueue queue;
    return queue;
}

SocialSdk& SocialManager::Sdk() {
    // Process-wide, like the SDK itself; its callbacks wait in the queue until the game pumps it.
    static SocialSdk sdk(Callbacks());
    return sdk;
}

void SocialManager::Update() {
    Callbacks().Pump();
}

void SocialManager::Awake() {
    if (!instance_) {
        instance_ = this;
        GetGameObject().GetEngine().DontDestroyOnLoad(GetGameObject());
    } else if (instance_.Get() != this) {
        // Given way to the live one, but the start-up below still runs for this object.
        GetGameObject().GetEngine().Destroy(GetGameObject());
    }
    SocialSdk& sdk = Sdk();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    sdk.Initialize(
        [] {
            if (Sdk().IsInitialized()) {
                Sdk().ActivateApp();
            } else {
                DebugLog::Log("Failed to initialize the social SDK");
            }
        },
        [](bool) {});
}

void SocialManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void SocialManager::LogAppEvent(const std::string& name) {
    if (Config::debugMode || !Sdk().IsInitialized()) return;
    Sdk().LogAppEvent(name);
}

void SocialManager::Register(ComponentRegistry& registry) {
    if (registry.Contains("SocialManager")) return;
    registry.Register<SocialManager>("SocialManager");
}

}  // namespace bw

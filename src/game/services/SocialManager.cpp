#include "game/services/SocialManager.hpp"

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
    if (instance_ && instance_.Get() != this) {
        GetGameObject().GetEngine().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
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

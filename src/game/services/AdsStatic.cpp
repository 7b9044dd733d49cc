#include "game/services/AdsStatic.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"

namespace bw {

Ref<AdsStatic> AdsStatic::instance_;

void AdsStatic::Awake() {
    if (instance_ && instance_.Get() != this) {
        GetGameObject().GetEngine().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    GetGameObject().GetEngine().DontDestroyOnLoad(GetGameObject());
}

void AdsStatic::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void AdsStatic::ShowTopBanner() {
    showingBanner = true;
    DebugLog::Log("banner requested");
}

bool AdsStatic::ShowInterstitial() {
    DebugLog::Log("interstitial requested; none is ready");
    return false;
}

void AdsStatic::Register(ComponentRegistry& registry) {
    if (registry.Contains("AdsStatic")) return;
    registry.Register<AdsStatic>("AdsStatic").Field("nextInterstitial", &AdsStatic::nextInterstitial);
}

}  // namespace bw

#include "game/services/AnalyticsController.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace bw {

Ref<AnalyticsController> AnalyticsController::instance_;

AnalyticsService& AnalyticsController::Service() {
    static AnalyticsService service;
    return service;
}

void AnalyticsController::Awake() {
    // A second controller (the boot scene loaded again) gives way to the live one.
    if (instance_ && instance_.Get() != this) {
        GetGameObject().GetEngine().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
}

void AnalyticsController::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

bool AnalyticsController::Ready() {
    const AnalyticsController* c = Instance();
    return c != nullptr && c->analyticsLoaded.load();
}

void AnalyticsController::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
    if (Ready()) Service().LogEvent(name, std::move(params));
}

void AnalyticsController::LogLevelStart(int levelId) {
    if (Ready()) Service().LogLevelStart(levelId);
}

void AnalyticsController::LogLevelEnd(int levelId, const std::string& type) {
    if (Ready()) Service().LogLevelEnd(levelId, type);
}

void AnalyticsController::Register(ComponentRegistry& registry) {
    if (registry.Contains("AnalyticsController")) return;
    registry.Register<AnalyticsController>("AnalyticsController");
}

}  // namespace bw

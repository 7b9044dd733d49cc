#include "game/guards/CameraPoint.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

const StatusSet& CameraPoint::Statuses() {
    static const StatusSet set({"patrol", "followPlayer", "backToPatrol"});
    return set;
}

void CameraPoint::Awake() { SetStatus("patrol"); }

void CameraPoint::SetStatus(const std::string& newStatus) {
    status_.Set(newStatus);
    TraceHook::Emit("status", {{"object", GetGameObject().Name()}, {"status", newStatus}});
}

void CameraPoint::StopAggro() {
    if (AlarmStatus()) BackToPatrol();
}

void CameraPoint::BackToPatrol() { SetStatus("backToPatrol"); }

void CameraPoint::Register(ComponentRegistry& registry) {
    if (registry.Contains("CameraPoint")) return;
    registry.Register<CameraPoint>("CameraPoint").Operation("StopAggro", &CameraPoint::StopAggro);
}

}  // namespace bw

#include "game/guards/EnemyControl.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "game/actors/HideSkin.hpp"

namespace bw {

const StatusSet& EnemyControl::Statuses() {
    static const StatusSet set({"walk", "dead", "follow", "beforeFollow", "startSeekTarget", "seekRotations",
                                "seekTarget", "fight", "seeking", "restBeforeBack", "backToLastPatrolPoint"},
                               "Not Allowed STATUS");
    return set;
}

void EnemyControl::Awake() { hideSkin = GetComponent<HideSkin>(); }

void EnemyControl::ChangeStatus(const std::string& newStatus) {
    status_.Set(newStatus);
    TraceHook::Emit("status", {{"object", GetGameObject().Name()}, {"status", newStatus}});
}

bool EnemyControl::AlarmStatus() const {
    return status_.Is("follow") || status_.Is("beforeFollow") || status_.Is("fight");
}

void EnemyControl::StopAggro() {
    if (AlarmStatus()) BackToToLastPatrolPoint();
}

void EnemyControl::BackToToLastPatrolPoint() { ChangeStatus("backToLastPatrolPoint"); }

void EnemyControl::ShowMeshModel() {
    if (HideSkin* skin = hideSkin.Get()) skin->ChangeVisibility(true);
}

void EnemyControl::Register(ComponentRegistry& registry) {
    if (registry.Contains("EnemyControl")) return;
    registry.Register<EnemyControl>("EnemyControl")
        .Operation("StopAggro", &EnemyControl::StopAggro)
        .Operation("ShowMeshModel", &EnemyControl::ShowMeshModel);
}

}  // namespace bw

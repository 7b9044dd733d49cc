#include "game/guards/LaserStand.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

namespace {
constexpr float kSirenDownHeight = 1.05f;
constexpr double kSirenMoveTime = 0.5;
}  // namespace

void LaserStand::StopAlarm() {
    GameObject* s = siren.Get();
    if (s == nullptr) {
        alarm = false;
        return;
    }
    Ref<LaserStand> self(this);
    TransformTweens::LocalMoveY(GetGameObject().GetEngine().Tweens(), s->GetTransform(), kSirenDownHeight,
                                kSirenMoveTime)
        .OnComplete([self] {
            if (self) self->alarm = false;
        });
}

void LaserStand::Register(ComponentRegistry& registry) {
    if (registry.Contains("LaserStand")) return;
    registry.Register<LaserStand>("LaserStand")
        .Field("siren", &LaserStand::siren)
        .Operation("StopAlarm", &LaserStand::StopAlarm);
}

}  // namespace bw

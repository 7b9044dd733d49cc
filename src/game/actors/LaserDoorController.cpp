/*
 * Fades a laser gate's beams out and in, and blocks or frees the passage to match. Open and Close
 * both drop the running animation, start a new one through AnimateBeams and attach the state
 * change to its end, so opened and the wall follow the finished animation and not the call. While
 * the gate is not opened, Update fires sparks from random muzzles at random intervals.
 */
#include "game/actors/LaserDoorController.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/util/Random.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

void LaserDoorController::Awake() {
    ScheduleSpark();
}

void LaserDoorController::ScheduleSpark() {
    nextRandonMuzzle = Time() + Random::Global().Range(kSparkGapMin, kSparkGapMaxExclusive);
}

void LaserDoorController::PlayRandomMuzzle() {
    // An empty list has no valid index to pick. With three muzzles the pick is 0, 1 or 2, as the
    // upper bound is excluded.
    if (muzzles.empty()) return;
    const int pick = Random::Global().Range(0, static_cast<int>(muzzles.size()));
    if (ParticleEffect* spark = muzzles[static_cast<std::size_t>(pick)].Get()) spark->Play();
}

void LaserDoorController::Update() {
    // As opened changes only when the fade has finished, random sparks can still appear while the
    // beams are shrinking.
    if (opened || Time() <= nextRandonMuzzle) return;
    ScheduleSpark();
    PlayRandomMuzzle();
}

// One shared lineSize drives all the beams, where 1 is the full width multiplier and 0 leaves no
// width.
void LaserDoorController::ApplyWidth() {
    for (const Ref<LineRenderer>& beam : lineRenderer)
        if (LineRenderer* line = beam.Get()) line->SetWidthMultiplier(lineSize);
}

void LaserDoorController::AnimateBeams(float to) {
    TweenManager& tweens = Engine::Current().Tweens();
    dotSequence = tweens.CreateSequence(&GetGameObject());
    Ref<LaserDoorController> self = this;
    // The tween reads its start from the current lineSize, so an interrupted change carries on
    // without a jump: closing at 0.4 grows from 0.4 to 1. The duration is the same for a part of
    // the way as for the whole.
    dotSequence.Append(tweens.To(
        [self] {
            const LaserDoorController* gate = self.Get();
            return gate != nullptr ? gate->lineSize : 0.0f;
        },
        [self](const float& value) {
            if (LaserDoorController* gate = self.Get()) {
                gate->lineSize = value;
                gate->ApplyWidth();
            }
        },
        to, kAnimationSeconds, &GetGameObject()));
}

void LaserDoorController::Open() {
    // The previous animation must go together with its completion step; a Close left running would
    // put the wall back after this Open.
    dotSequence.Kill();
    // Each spark is picked independently, so the same muzzle can be chosen more than once.
    for (int i = 0; i < kOpenSparks; ++i) PlayRandomMuzzle();
    if (AudioSource* sound = offSound.Get()) sound->Play();
    AnimateBeams(0.0f);
    Ref<LaserDoorController> self = this;
    // Attached after AnimateBeams because that call replaces dotSequence. The wall stays up until
    // the beams have gone, so the thief cannot pass during the fade.
    dotSequence.OnComplete([self] {
        LaserDoorController* gate = self.Get();
        if (gate == nullptr) return;
        gate->opened = true;
        TraceHook::Emit("laser_gate", [&] {
            return nlohmann::ordered_json{{"object", gate->GetGameObject().Name()}, {"opened", true}};
        });
        if (GameObject* wall = gate->invisibleWall.Get()) wall->SetActive(false);
        if (SmileController* smile = gate->smileController.Get()) smile->Hide();
    });
}

void LaserDoorController::Close() {
    dotSequence.Kill();
    if (AudioSource* sound = onSound.Get()) sound->Play();
    AnimateBeams(1.0f);
    Ref<LaserDoorController> self = this;
    // The wall returns only once the beams are at full width; until then opened is still true and
    // the passage stays free.
    dotSequence.OnComplete([self] {
        LaserDoorController* gate = self.Get();
        if (gate == nullptr) return;
        gate->opened = false;
        TraceHook::Emit("laser_gate", [&] {
            return nlohmann::ordered_json{{"object", gate->GetGameObject().Name()}, {"opened", false}};
        });
        if (GameObject* wall = gate->invisibleWall.Get()) wall->SetActive(true);
    });
    // The old spark time has usually passed while the gate stood open, and would set off a spark
    // as soon as it closed.
    ScheduleSpark();
}

void LaserDoorController::OnTriggerEnter(Collider& other) {
    if (opened || !other.CompareTag("Player")) return;
    if (SmileController* smile = smileController.Get()) smile->ShowSmile("button");
}

void LaserDoorController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // There is no test of opened here, so a hint shown before the gate opened is still cleared
    // when the thief leaves.
    if (SmileController* smile = smileController.Get()) smile->Hide();
}

void LaserDoorController::Register(ComponentRegistry& registry) {
    if (registry.Contains("LaserDoorController")) return;
    registry.Register<LaserDoorController>("LaserDoorController")
        .Field("invisibleWall", &LaserDoorController::invisibleWall)
        .Field("lineRenderer", &LaserDoorController::lineRenderer)
        .Field("smileController", &LaserDoorController::smileController)
        .Field("muzzles", &LaserDoorController::muzzles)
        .Field("offSound", &LaserDoorController::offSound)
        .Field("onSound", &LaserDoorController::onSound)
        .Operation("Open", &LaserDoorController::Open)
        .Operation("Close", &LaserDoorController::Close);
}

}  // namespace bw

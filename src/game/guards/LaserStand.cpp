/*
 * Runs a beam that switches on and off by deadlines, and the alarm that crossing it sets off. Each
 * Update lets Switch settle the on/off state before Beam casts the ray, which may call Alarm;
 * LateUpdate then hands width and brightness to the line. `enabled` and the next* deadlines carry
 * the rhythm, `alarm` and the `rotation` sequence the siren. Awake has to run first, since it
 * builds that sequence and records the full width.
 */
#include "game/guards/LaserStand.hpp"

#include <cmath>

#include <glm/vec4.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

namespace {

constexpr Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
constexpr glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);

void PlaySound(const Ref<AudioSource>& sound) {
    if (AudioSource* source = sound.Get()) source->Play();
}

// Multiplies what the source already has: volume 0.8 with a coefficient of 0.5 is set to 0.4. A
// second call would scale it again, so Awake does this once per sound.
void ScaleSound(const Ref<AudioSource>& sound, float volume, float radius) {
    AudioSource* source = sound.Get();
    if (source == nullptr) return;
    source->SetVolume(source->Volume() * volume);
    source->maxDistance *= radius;
}

Tween FadeTo(TweenManager& tweens, LineRenderer& light, const glm::vec4& end, double duration) {
    Ref<LineRenderer> target(light);
    return tweens.To(
        [target] {
            const LineRenderer* line = target.Get();
            const Color c = line != nullptr ? line->MaterialColor() : Color();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [target](const glm::vec4& v) {
            if (LineRenderer* l = target.Get()) l->SetMaterialColor(Color(v.r, v.g, v.b, v.a));
        },
        end, duration, Ref<Object>(&light.GetGameObject()));
}

}  // namespace

void LaserStand::Awake() {
    hits_.reserve(kHitsReserved);
    Engine& engine = GetGameObject().GetEngine();
    TweenManager& tweens = engine.Tweens();
    sceneDirector = engine.FindObjectOfType<SceneDirector>();

    // The siren's spin and flash: a full turn in two halves, the lights fading to blue during the
    // second; it loops while an alarm is on and rests paused otherwise.
    rotation = tweens.CreateSequence(&GetGameObject());
    if (GameObject* s = siren.Get()) {
        rotation.Append(
            TransformTweens::Rotate(tweens, s->GetTransform(), {0.0f, 180.0f, 0.0f}, kSirenHalfTurnTime));
        rotation.Append(
            TransformTweens::Rotate(tweens, s->GetTransform(), {0.0f, 360.0f, 0.0f}, kSirenHalfTurnTime));
    }
    // Join runs a fade alongside the last appended step, so this loop has to follow both turns.
    // Lights after the second do not fade but are still switched on and off.
    for (std::size_t i = 0; i < 2 && i < lights.size(); ++i)
        if (LineRenderer* light = lights[i].Get())
            rotation.Join(FadeTo(tweens, *light, kBlue, kSirenHalfTurnTime));
    rotation.SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear).Pause();

    for (const Ref<LineRenderer>& light : lights) {
        if (LineRenderer* l = light.Get()) {
            l->SetMaterialColor(kRed);
            l->SetEnabled(false);
        }
    }
    if (LineRenderer* line = lineRenderer.Get()) line->SetMaterialColor(lineColor.ToColor());

    player = engine.FindObjectOfType<PlayerControls>();
    nextDisable = Time() + enableTime;
    if (const LineRenderer* line = lineRenderer.Get()) originLineSize = line->WidthMultiplier();
    waypointsTraveler = GetComponent<WaypointTraveller>();

    if (attentionTargets.empty()) {
        // The stand still works, with its sounds unscaled, and alerts nobody.
        DebugLog::Error("Add Enemies to LaserStand " + GetGameObject().Name());
        return;
    }
    for (const Ref<AudioSource>* sound : {&turnOnSound, &turnOffSound, &preTurnSound})
        ScaleSound(*sound, volumeCoeff, radiusCoeff);
}

void LaserStand::Update() {
    Switch();
    Beam();
    // Zero means that no warning is pending. Clearing it before the effects play gives one warning
    // per scheduled time, not one per frame.
    if (!enabled && nextPreEnableParticle != 0 && Time() > nextPreEnableParticle) {
        nextPreEnableParticle = 0;
        if (ParticleEffect* particle = preStartParticle.Get()) particle->Play();
        PlaySound(preTurnSound);
    }
}

void LaserStand::LateUpdate() {
    LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) return;
    line->fullWidthMultiplier = originLineSize;
    float brightness = 1.0f;
    const double left = nextDisable - Time();
    // With 0.6 s or less left the beam flickers eight times a second, between a floor of 0.35 and
    // a peak that sinks as time runs out: 0.89 at 0.5 s left, 0.62 at 0.25 s. Once Switch starts
    // the shrinking, nowEnablingDisabling ends the flicker.
    if (enabled && !nowEnablingDisabling && left >= 0 && left < kBeamWarningSeconds) {
        const double flicker = 0.5 + 0.5 * std::cos(left * 2.0 * 3.14159265358979 * 8.0);
        brightness = static_cast<float>(0.35 + 0.65 * (left / kBeamWarningSeconds) * flicker);
    }
    line->brightness = brightness;
}

void LaserStand::SetWidth(float width) {
    lineSize = width;
    if (LineRenderer* line = lineRenderer.Get()) line->SetWidthMultiplier(width);
}

// Changes the beam's state when a deadline has passed; nowEnablingDisabling blocks a new change
// while the width tween runs. With enableTime 3 and disableTime 2, a beam started at 0 shrinks at
// 3, is off at 3.3, warns at 4.8, grows at 5.3 and is full at 5.6; its next shrink is due at 8.6.
void LaserStand::Switch() {
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    const Ref<Object> target(&GetGameObject());
    if (enabled) {
        if (nowEnablingDisabling || !(Time() > nextDisable)) return;
        nowEnablingDisabling = true;
        // kSwitchTime is added so that the shrinking does not eat into disableTime. While locked,
        // the deadline lies so far ahead that neither warning nor beam comes until Close sets new
        // times.
        nextEnable = locked ? kLockedForever : Time() + disableTime + kSwitchTime;
        nextPreEnableParticle = nextEnable - kWarningLead;
        // The tween starts from lineSize, which is 0 until the first switch, so it needs the full
        // width here.
        lineSize = originLineSize;
        PlaySound(turnOnSound);
        TraceHook::Emit("laser_switch", [&] {
            return nlohmann::ordered_json{{"object", GetGameObject().Name()}, {"on", false}};
        });
        // `enabled` stays true until the width reaches 0, so the shrinking beam is still cast and
        // can still raise the alarm.
        tweens
            .To([this] { return lineSize; }, [this](const float& v) { SetWidth(v); }, 0.0f, kSwitchTime,
                target)
            .OnComplete([this] {
                enabled = false;
                nowEnablingDisabling = false;
            });
    } else {
        if (nowEnablingDisabling || !(Time() > nextEnable)) return;
        // Set at once, not on completion: the beam detects from the first frame of its growth.
        enabled = true;
        nowEnablingDisabling = true;
        nextDisable = Time() + enableTime + kSwitchTime;
        PlaySound(turnOffSound);
        TraceHook::Emit("laser_switch", [&] {
            return nlohmann::ordered_json{{"object", GetGameObject().Name()}, {"on", true}};
        });
        tweens
            .To([this] { return lineSize; }, [this](const float& v) { SetWidth(v); }, originLineSize,
                kSwitchTime, target)
            .OnComplete([this] { nowEnablingDisabling = false; });
    }
}

// Casts the ray and draws it up to the first wall, player or box. The loop relies on hits_ being
// ordered nearest first, because it ends at the first of these.
void LaserStand::Beam() {
    LineRenderer* line = lineRenderer.Get();
    const GameObject* emitter = laserStart.Get();
    if (emitter == nullptr) return;
    const glm::vec3 start = emitter->GetTransform().Position();
    if (line != nullptr && line->PositionCount() < 2) line->SetPositionCount(2);
    if (!enabled) {
        if (line != nullptr) {
            // Both points on the emitter leave a line of no length. guardInBeam_ is kept, so a
            // guard who stands there through an off phase is not reported again.
            line->SetPosition(0, start);
            line->SetPosition(1, start);
        }
        return;
    }
    PhysicsWorld::Of(GetGameObject().GetEngine())
        .RaycastAll(start, emitter->GetTransform().Forward(), kBeamLength, hits_,
                    PhysicsWorld::kDefaultRaycastLayers);
    glm::vec3 end = start;  // nothing to stop it: a zero-length beam
    GameObject* guardInBeam = nullptr;
    for (const RaycastHit& hit : hits_) {
        if (hit.object == nullptr) continue;
        const bool wall = hit.object->CompareTag("Wall");
        const bool thief = hit.object->CompareTag("Player");
        const bool box = hit.object->CompareTag("MovingBox");
        if (!wall && !thief && !box) {  // guards and the rest let the beam through
            if (guardInBeam == nullptr && hit.object->CompareTag("Enemy")) guardInBeam = hit.object;
            continue;
        }
        end = hit.point;
        // `alarm` stays set until the siren is down, so one crossing does not raise a new alarm
        // every frame. A box needs no further test; a player must also pass CanFind(false), yet
        // stops the beam either way.
        if (!alarm) {
            const PlayerControls* p = player.Get();
            if (box || (thief && p != nullptr && p->CanFind(false))) {
                // After the level's end Alarm raises nothing, so there is nothing to write either.
                const SceneDirector* director = sceneDirector.Get();
                if (director == nullptr || !director->levelFinished)
                    TraceHook::Emit("laser_alarm", [&] {
                        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                                      {"by", box ? "MovingBox" : "Player"}};
                    });
                Alarm();
            }
        }
        break;
    }
    // For replays: the moment a guard walks into the beam (it raises nothing).
    if (guardInBeam != nullptr && !guardInBeam_.SameAs(guardInBeam))
        TraceHook::Emit("laser_pass", [&] {
            return nlohmann::ordered_json{{"object", GetGameObject().Name()}, {"guard", guardInBeam->Name()}};
        });
    guardInBeam_ = guardInBeam;
    if (line != nullptr) {
        line->SetPosition(0, start);
        line->SetPosition(1, end);
    }
}

// Lights and guards wait until the siren is up, so a stand without a siren alerts no guards.
// Without a director the alarm still runs but is not counted.
void LaserStand::Alarm() {
    SceneDirector* director = sceneDirector.Get();
    if (director != nullptr) {
        if (director->levelFinished) return;
        director->AlarmCounter();
    }
    alarm = true;
    // The timer starts with the rise, so kSirenMoveTime is added to leave alarmTime at full
    // height: with 12 s, lowering begins at 12.5 and the alarm ends at 13.
    Invoke(&LaserStand::StopAlarm, alarmTime + kSirenMoveTime);
    GameObject* s = siren.Get();
    if (s == nullptr) return;
    TransformTweens::LocalMoveY(GetGameObject().GetEngine().Tweens(), s->GetTransform(), kSirenUpHeight,
                                kSirenMoveTime)
        .OnComplete([this] {
            rotation.Play();
            for (const Ref<LineRenderer>& light : lights)
                if (LineRenderer* l = light.Get()) l->SetEnabled(true);
            PlayerControls* p = player.Get();
            if (p == nullptr) return;
            for (const Ref<EnemyControl>& guard : attentionTargets)
                if (EnemyControl* g = guard.Get()) g->FoundTarget(*p, false);
        });
}

// The spin is paused, not rewound, so the next alarm resumes it where it stopped. `alarm` is
// cleared only after the descent, which keeps Beam from raising a new one meanwhile; without a
// siren it is cleared at once.
void LaserStand::StopAlarm() {
    rotation.Pause();
    for (const Ref<LineRenderer>& light : lights)
        if (LineRenderer* l = light.Get()) l->SetEnabled(false);
    GameObject* s = siren.Get();
    if (s == nullptr) {
        alarm = false;
        return;
    }
    TransformTweens::LocalMoveY(GetGameObject().GetEngine().Tweens(), s->GetTransform(), kSirenDownHeight,
                                kSirenMoveTime)
        .OnComplete([this] { alarm = false; });
}

void LaserStand::StopAggro() {
    if (alarm) StopAlarm();
}

// Switches nothing itself: it makes the off time due and clears the transition flag, so that, with
// the beam on, a following Switch shrinks it and takes the locked branch.
void LaserStand::Open() {
    nextDisable = Time();
    locked = true;
    nowEnablingDisabling = false;
}

// The warning falls due at once and the beam half a second later, the same lead that Switch gives
// with kWarningLead.
void LaserStand::Close() {
    locked = false;
    nextEnable = Time() + kCloseDelay;
    nextPreEnableParticle = Time();
    nowEnablingDisabling = false;
}

// Run-time state is not registered, and neither is alarmTime, which keeps its default of 12 s
// unless code changes it.
void LaserStand::Register(ComponentRegistry& registry) {
    if (registry.Contains("LaserStand")) return;
    registry.Register<LaserStand>("LaserStand")
        .Field("moving", &LaserStand::moving)
        .Field("disableStartTimer", &LaserStand::disableStartTimer)
        .Field("disableTime", &LaserStand::disableTime)
        .Field("enableTime", &LaserStand::enableTime)
        .Field("attentionTargets", &LaserStand::attentionTargets)
        .Field("lineColor", &LaserStand::lineColor)
        .Field("laserStart", &LaserStand::laserStart)
        .Field("lineRenderer", &LaserStand::lineRenderer)
        .Field("siren", &LaserStand::siren)
        .Field("lights", &LaserStand::lights)
        .Field("moveRoadLine", &LaserStand::moveRoadLine)
        .Field("preStartParticle", &LaserStand::preStartParticle)
        .Field("volumeCoeff", &LaserStand::volumeCoeff)
        .Field("radiusCoeff", &LaserStand::radiusCoeff)
        .Field("turnOnSound", &LaserStand::turnOnSound)
        .Field("turnOffSound", &LaserStand::turnOffSound)
        .Field("preTurnSound", &LaserStand::preTurnSound)
        .Field("alarmSound", &LaserStand::alarmSound)
        .Operation("StopAlarm", &LaserStand::StopAlarm)
        .Operation("StopAggro", &LaserStand::StopAggro)
        .Operation("Open", &LaserStand::Open)
        .Operation("Close", &LaserStand::Close)
        .Operation("Alarm", &LaserStand::Alarm);
}

}  // namespace bw

/*
 * Turns trigger contacts into a pressed state and passes changes of that state to a gate and a
 * laser stand. Entries and exits keep a count of the occupants, and only the first entry and the
 * last exit switch the plate. Each switch updates the state first, then ButtonAction animates and
 * sounds it, and then the linked objects are opened or closed.
 */
#include "game/actors/FloorButton.hpp"

#include <glm/vec4.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/LaserDoorController.hpp"
#include "game/guards/LaserStand.hpp"

namespace bw {

namespace {

// Entry and exit must share this filter; if they differed, the occupant count would drift and the
// plate could stick or release early.
bool Counts(const Collider& other) {
    return other.CompareTag("Player") || other.CompareTag("MovingBox") || other.CompareTag("Enemy");
}

void Play(const Ref<AudioSource>& sound) {
    if (AudioSource* s = sound.Get()) s->Play();
}

void Stop(const Ref<AudioSource>& sound) {
    if (AudioSource* s = sound.Get()) s->Stop();
}

}  // namespace

void FloorButton::Awake() {
    // The tint is saved before any press can change it, because the release animation returns to
    // this colour.
    if (const SpriteRenderer* marking = imageRenderer.Get()) originalImageColor = Color32(marking->Tint());
    if (needPressOnce)
        if (GameObject* cap = innerButton.Get())
            if (Renderer* look = cap->GetComponent<Renderer>())
                look->SetMaterialColor(oncePressTopButMaterial);
}

void FloorButton::OnTriggerEnter(Collider& other) {
    if (!Counts(other)) return;
    // Counting comes before the pressed test so that later arrivals are included. With the thief
    // and a box on the plate the count is 2; when the thief leaves it is 1 and the plate stays
    // down, and when the box leaves it is 0 and the plate releases.
    ++objectsOnButton;
    if (pressed) return;
    pressed = true;
    ButtonAction();
    if (LaserDoorController* gate = gateToOpen.Get()) gate->Open();
    if (LaserStand* laser = laserStand.Get()) laser->Open();
}

void FloorButton::OnTriggerExit(Collider& other) {
    if (!Counts(other)) return;
    --objectsOnButton;
    // On a latching button the count still falls, but pressed stays true, so later entries do not
    // repeat the action either.
    if (!pressed || objectsOnButton > 0 || needPressOnce) return;
    pressed = false;
    ButtonAction();
    if (LaserDoorController* gate = gateToOpen.Get()) gate->Close();
    if (LaserStand* laser = laserStand.Get()) laser->Close();
}

void FloorButton::ButtonAction() {
    TraceHook::Emit("button", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()}, {"pressed", pressed}};
    });
    // A quick press and release would otherwise leave two sequences moving the same cap and tint
    // towards different ends.
    dotSequence.Pause();
    dotSequence.Kill();
    TweenManager& tweens = Engine::Current().Tweens();
    dotSequence = tweens.CreateSequence(&GetGameObject());
    // Without a cap an empty interval takes its place, so the marking starts to change after 0.3 s
    // in both cases.
    if (GameObject* cap = innerButton.Get())
        dotSequence.Append(TransformTweens::LocalMoveY(tweens, cap->GetTransform(),
                                                       pressed ? kPressedCapY : 0.0f, kCapSeconds));
    else
        dotSequence.AppendInterval(kCapSeconds);
    if (SpriteRenderer* marking = imageRenderer.Get()) {
        const Color end = (pressed ? pressedImageColor : originalImageColor).ToColor();
        // The two callbacks run on later frames, so they share a Ref and check it each time
        // instead of keeping the raw sprite pointer.
        Ref<SpriteRenderer> target = marking;
        dotSequence.Append(tweens.To(
            [target] {
                const SpriteRenderer* sprite = target.Get();
                const Color c = sprite != nullptr ? sprite->Tint() : Color{};
                return glm::vec4(c.r, c.g, c.b, c.a);
            },
            [target](const glm::vec4& v) {
                if (SpriteRenderer* s = target.Get()) s->SetTint(Color(v.r, v.g, v.b, v.a));
            },
            glm::vec4(end.r, end.g, end.b, end.a), kMarkingSeconds, &marking->GetGameObject()));
    }
    // The opposite sound is cut first, so a fast change does not play both over each other.
    if (pressed) {
        Stop(buttonUnPressSound);
        Play(buttonPressSound);
    } else {
        Stop(buttonPressSound);
        Play(buttonUnPressSound);
    }
}

// The occupant count and the pressed flag are not bound as scene fields, so a plate starts
// released with a count of zero.
void FloorButton::Register(ComponentRegistry& registry) {
    if (registry.Contains("FloorButton")) return;
    registry.Register<FloorButton>("FloorButton")
        .Field("gateToOpen", &FloorButton::gateToOpen)
        .Field("laserStand", &FloorButton::laserStand)
        .Field("needPressOnce", &FloorButton::needPressOnce)
        .Field("innerButton", &FloorButton::innerButton)
        .Field("imageRenderer", &FloorButton::imageRenderer)
        .Field("oncePressTopButMaterial", &FloorButton::oncePressTopButMaterial)
        .Field("buttonPressSound", &FloorButton::buttonPressSound)
        .Field("buttonUnPressSound", &FloorButton::buttonUnPressSound)
        .Field("pressedImageColor", &FloorButton::pressedImageColor)
        .Operation("ButtonAction", &FloorButton::ButtonAction);
}

}  // namespace bw

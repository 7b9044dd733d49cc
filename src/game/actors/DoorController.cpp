/*
 * Opens a key door for good once the thief brings the right key. Awake shows the matching key
 * model, colours the emote and finds the player; the hint zone then calls HelpSmileZoneEnter and
 * HelpSmileZoneExit. Entering with the key sets isOpened, starts Open and spends the key, while
 * entering without it only shows the emote. Open sinks the leaf with a tween, and the tween's
 * completion clears the way.
 */
#include "game/actors/DoorController.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

// "key_blue" gives 2; an empty or unknown name gives -1.
int DoorController::KeyIndex(std::string_view key) {
    const auto it = std::find(kKeyNames.begin(), kKeyNames.end(), key);
    return it == kKeyNames.end() ? -1 : static_cast<int>(it - kKeyNames.begin());
}

void DoorController::Awake() {
    const int index = KeyIndex(needKey);
    // The scene may list fewer models than there are colours: with two models, index 2 shows none.
    if (index >= 0 && static_cast<std::size_t>(index) < keys.size())
        if (GameObject* model = keys[static_cast<std::size_t>(index)].Get()) model->SetActive(true);
    if (SmileController* smile = smileController.Get()) smile->SetupKeySmileColor(needKey);
    playerControls = GetGameObject().GetEngine().FindObjectOfType<PlayerControls>();
}

void DoorController::HelpSmileZoneEnter(const std::vector<std::string>& keysInventory) {
    if (isOpened) return;
    SmileController* smile = smileController.Get();
    // The list may be the thief's own, passed by reference, so it is searched before UseKey is
    // called.
    if (std::find(keysInventory.begin(), keysInventory.end(), needKey) == keysInventory.end()) {
        if (smile != nullptr) smile->ShowSmile("key");
        return;
    }
    // Set before anything else happens, so later visits return at the top and neither replay the
    // opening nor spend another key.
    isOpened = true;
    if (smile != nullptr) smile->Hide();
    Open();
    PlayerControls* thief = playerControls.Get();
    if (thief != nullptr) thief->UseKey(needKey);
    // Emitted after UseKey, so "keys" is the count once the key has been used.
    TraceHook::Emit("door_open", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                      {"key", needKey},
                                      {"keys", thief != nullptr ? thief->keysInventory.size() : 0}};
    });
}

void DoorController::HelpSmileZoneExit() {
    if (SmileController* smile = smileController.Get()) smile->Hide();
}

void DoorController::Open() {
    if (AudioSource* sound = openSound.Get()) sound->Play();
    if (ParticleEffect* burst = openParticle.Get()) burst->Play();
    BoxCollider* leafCollider = movableObjectsToOpen.Get();
    if (leafCollider == nullptr) return;
    // The tween ends 0.8 seconds later, when the leaf may be gone, so the callback keeps a Ref and
    // checks it again instead of holding the raw pointer.
    Ref<BoxCollider> leaf = leafCollider;
    TransformTweens::MoveY(Engine::Current().Tweens(), leafCollider->GetTransform(), kSunkY, kSinkSeconds)
        .OnComplete([leaf] {
            BoxCollider* collider = leaf.Get();
            if (collider == nullptr) return;
            // Collider and obstacle stay on while the leaf is still sinking, so the doorway clears
            // only at the end.
            collider->SetEnabled(false);
            if (NavMeshObstacle* obstacle = collider->GetComponent<NavMeshObstacle>())
                obstacle->SetEnabled(false);
        });
}

void DoorController::Register(ComponentRegistry& registry) {
    if (registry.Contains("DoorController")) return;
    registry.Register<DoorController>("DoorController")
        .Field("needKey", &DoorController::needKey)
        .Field("keys", &DoorController::keys)
        .Field("openParticle", &DoorController::openParticle)
        .Field("movableObjectsToOpen", &DoorController::movableObjectsToOpen)
        .Field("smileController", &DoorController::smileController)
        .Field("openSound", &DoorController::openSound)
        .Operation("HelpSmileZoneExit", &DoorController::HelpSmileZoneExit)
        .Operation("Open", &DoorController::Open);
}

}  // namespace bw

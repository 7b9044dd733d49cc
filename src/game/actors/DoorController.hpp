#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class AudioSource;
class BoxCollider;
class ComponentRegistry;
class GameObject;
class ParticleEffect;
class PlayerControls;
class SmileController;

// A door that needs one coloured key. When the thief comes near with the key the door sinks into the
// floor for good and the key is spent; without it the door shows the "key" emote.
class DoorController final : public Behaviour {
public:
    // The key colours in the order of the door's key models (and of every per-key array).
    static constexpr std::array<std::string_view, 4> kKeyNames = {"key_yellow", "key_silver", "key_blue",
                                                                  "key_green"};
    static constexpr float kSunkY = -1.0f;
    static constexpr double kSinkSeconds = 0.8;

    // Scene.
    std::string needKey;
    std::vector<Ref<GameObject>> keys;
    Ref<ParticleEffect> openParticle;
    // The leaf's collider; its object is what sinks.
    Ref<BoxCollider> movableObjectsToOpen;
    Ref<SmileController> smileController;
    Ref<AudioSource> openSound;

    bool isOpened = false;
    Ref<PlayerControls> playerControls;

    // Index of a key colour in kKeyNames, or -1.
    static int KeyIndex(std::string_view key);

    void Awake() override;

    // The thief entered the hint zone carrying `keysInventory`.
    void HelpSmileZoneEnter(const std::vector<std::string>& keysInventory);
    void HelpSmileZoneExit();
    // Sinks the leaf; once down, guards can path through the doorway.
    void Open();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

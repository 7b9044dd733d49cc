#pragma once

#include <string>

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class ParticleEffect;
class Rigidbody;

// A loot box thrown out in an arc: it lands, shows a shine in the colour of its rarity, waits 0.7 s
// and shrinks away.
class DropBoxDrop final : public Behaviour {
public:
    static constexpr double kWaitBeforeDissolve = 0.7;
    static constexpr double kDissolveSeconds = 0.3;
    static constexpr float kDissolvedScale = 0.01f;
    static constexpr float kSpinMin = 20.0f;
    static constexpr float kSpinMax = 150.0f;

    // Scene.
    TemplateRef dropDust;
    Ref<GameObject> itemModel;
    Ref<GameObject> partsModel;
    Ref<ParticleEffect> shining;
    // "gray", "green", "blue", "purple" or "orange"; anything else keeps the shine's own colour.
    std::string colorGrade;
    Color grayColor{0.6f, 0.6f, 0.6f, 1.0f};
    Color greenColor{0.3f, 0.85f, 0.3f, 1.0f};
    Color blueColor{0.25f, 0.55f, 1.0f, 1.0f};
    Color purpleColor{0.65f, 0.3f, 0.95f, 1.0f};
    Color orangeColor{1.0f, 0.6f, 0.1f, 1.0f};
    // "item" or "parts": which look stays on; anything else keeps both. "dropType" in scene files.
    std::string type = "item";
    float healthKitDropRadius = 1.7f;
    float healthKitDropTime = 1.2f;

    Ref<Rigidbody> rb;
    bool isFalled = false;
    Tween t2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GoUpAndDissolve();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

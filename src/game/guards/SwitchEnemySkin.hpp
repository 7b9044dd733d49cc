#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "game/guards/EnemySkin.hpp"

namespace bw {

class ComponentRegistry;
class EnemyControl;
class GameObject;
class HideSkin;

// Gives a guard one of its looks at random when the level starts, and tells its model hider which
// parts a fight must switch off.
class SwitchEnemySkin final : public Behaviour {
public:
    Ref<EnemyControl> enemyControl;
    Ref<GameObject> maleBp;        // scene; not used
    std::vector<enemySkin> skins;  // scene; look 0 is the one shown as placed
    Ref<GameObject> activeHead;
    Ref<GameObject> activeBody;
    Ref<HideSkin> hideSkin;

    void Awake() override;

    // Shows look `skinId`; an index outside `skins` throws std::out_of_range. Look 0 hides nothing,
    // so the other looks keep the visibility they were placed with.
    void SwitchSkin(int skinId);
    void RebindAnim();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

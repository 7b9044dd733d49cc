/*
 * Picks a random look on Awake and shows its head and body. SwitchSkin records the visible parts
 * in activeHead and activeBody, so that a later switch can hide them, and passes them on to
 * HideSkin.
 */
#include "game/guards/SwitchEnemySkin.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/guards/EnemyControl.hpp"

namespace bw {

namespace {

void SetActive(const Ref<GameObject>& part, bool active) {
    if (GameObject* o = part.Get()) o->SetActive(active);
}

}  // namespace

void SwitchEnemySkin::Awake() {
    enemyControl = GetComponent<EnemyControl>();
    hideSkin = GetComponent<HideSkin>();
    // Comes after the lookups because SwitchSkin needs hideSkin to hand over the parts. An empty
    // list would make its at() throw, hence the minimum of one item in Register.
    SwitchSkin(Random::Global().Range(0, static_cast<int>(skins.size())));
}

void SwitchEnemySkin::SwitchSkin(int skinId) {
    const enemySkin& chosen = skins.at(static_cast<std::size_t>(skinId));
    if (skinId != 0) {
        SetActive(skins.front().head, false);
        SetActive(skins.front().body, false);
        // Both are empty on the first call, which SetActive ignores. Hiding before showing keeps a
        // look visible when it is chosen twice.
        SetActive(activeHead, false);
        SetActive(activeBody, false);
    }
    SetActive(chosen.head, true);
    SetActive(chosen.body, true);
    activeHead = chosen.head;
    activeBody = chosen.body;
    RebindAnim();
    if (HideSkin* hider = hideSkin.Get()) hider->skinsToHide = {activeHead, activeBody};
}

void SwitchEnemySkin::RebindAnim() {
    if (Animator* animator = GetComponent<Animator>()) animator->Rebind();
}

void SwitchEnemySkin::Register(ComponentRegistry& registry) {
    if (registry.Contains("SwitchEnemySkin")) return;
    registry.Register<SwitchEnemySkin>("SwitchEnemySkin")
        .Field("maleBp", &SwitchEnemySkin::maleBp)
        .Field("skins", &SwitchEnemySkin::skins)
        // A guard wears one of its skins from the start.
        .MinItems("skins", 1)
        .Operation("SwitchSkin", &SwitchEnemySkin::SwitchSkin)
        .Operation("RebindAnim", &SwitchEnemySkin::RebindAnim);
}

}  // namespace bw

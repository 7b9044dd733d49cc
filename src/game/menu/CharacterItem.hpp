#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/Graphic.hpp"

namespace bw {

class ChangeHero;
class ComponentRegistry;
class GameObject;
class Image;
struct HeroItem;

// One character tile of the hero selection.
class CharacterItem final : public Behaviour {
public:
    Ref<Image> avatar;
    // Set by the page when it creates the tile; the entry lives in PlayerStats::heroesList.
    HeroItem* heroItem = nullptr;
    Ref<GameObject> purchasedBg;
    Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color notSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    ChangeHero* parent = nullptr;
    bool selected = false;

    void Start() override;

    // The tile's tap.
    void Select();
    void UnSelect();
    void SetPurchasedState();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/FieldCodec.hpp"

namespace bw {

class ComponentRegistry;
class HideSkin;

// One look of the thief: a head and a body worn on the male or the female skeleton.
struct completeSkin {
    // The character it was made for; the list is indexed by position, not by this.
    int dlId = 0;
    // "male" wears the male skeleton, anything else the female one.
    std::string gender;
    Ref<GameObject> head;
    Ref<GameObject> body;
};

// Dresses the thief in the look of the character the player has chosen: the skin list is indexed by
// catalogue id. A fight hides exactly the head and body in use.
class SwitchPlayerSkin final : public Behaviour {
public:
    // Scene.
    Ref<GameObject> maleBp;
    Ref<GameObject> femaleBp;
    std::vector<completeSkin> skins;

    int activeId = 0;
    Ref<GameObject> activeHead;
    Ref<GameObject> activeBody;
    Ref<HideSkin> hideSkin;

    void Awake() override;

    // In debug mode always skin 1. Throws std::out_of_range for an id outside `skins`, after the
    // previous head and body are already off and before anything new is on.
    void SwitchSkin(int skinId);

    static void Register(ComponentRegistry& registry);
};

// In scene files: { "dlId": 2, "gender": "female", "head": "@id", "body": "@id" }.
template <>
struct FieldCodec<completeSkin> {
    static std::string TypeName();
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context);
    static completeSkin Read(const nlohmann::ordered_json& value, const FieldContext& context);
};

}  // namespace bw

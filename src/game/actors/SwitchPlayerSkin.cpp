/*
 * Dresses the thief in one entry of the skins list and reads such entries from scene data. Awake
 * picks the entry from the active character, and SwitchSkin swaps the visible parts and records
 * them, so that the next switch knows what to turn off and HideSkin knows what to hide. The codec
 * at the end serves the skins field: Check validates an entry and Read converts it.
 */
#include "game/actors/SwitchPlayerSkin.hpp"

#include <stdexcept>

#include "engine/animation/Animator.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {

void SwitchPlayerSkin::Awake() {
    // Must come before SwitchSkin, which passes the new parts on through this reference.
    hideSkin = GetComponent<HideSkin>();
    const HeroItem* active = PlayerStats::GetActiveCharacter();
    // Without an active character the first skin in the list is used.
    const int id = active != nullptr ? active->heroDbLink->Id() : 0;
    try {
        SwitchSkin(id);
    } catch (const std::out_of_range& e) {
        // The level goes on with the thief undressed rather than not at all.
        DebugLog::Error("{}: {}", GetGameObject().Name(), e.what());
    }
}

void SwitchPlayerSkin::SwitchSkin(int skinId) {
    if (Config::debugMode) skinId = 1;
    // The old parts go dark before the index is checked, so a bad id throws with neither of them
    // showing, while activeId, activeHead and activeBody still name the old skin.
    if (GameObject* head = activeHead.Get()) head->SetActive(false);
    if (GameObject* body = activeBody.Get()) body->SetActive(false);
    if (skinId < 0 || static_cast<std::size_t>(skinId) >= skins.size())
        throw std::out_of_range("skin " + std::to_string(skinId) + " is not in the list of " +
                                std::to_string(skins.size()) + " skins");
    const completeSkin& entry = skins[static_cast<std::size_t>(skinId)];
    // Any gender other than exactly "male" selects the female skeleton.
    if (GameObject* skeleton = (entry.gender == "male" ? maleBp : femaleBp).Get()) {
        skeleton->GetTransform().SetAsFirstSibling();
        skeleton->SetActive(true);
    }
    if (GameObject* head = entry.head.Get()) head->SetActive(true);
    if (GameObject* body = entry.body.Get()) body->SetActive(true);
    activeId = skinId;
    activeHead = entry.head;
    activeBody = entry.body;
    // Done after the skeleton and parts are switched on, so the animator binds to the new set.
    if (Animator* animator = GetComponent<Animator>()) animator->Rebind();
    if (HideSkin* hide = hideSkin.Get()) hide->skinsToHide = {activeHead, activeBody};
}

void SwitchPlayerSkin::Register(ComponentRegistry& registry) {
    if (registry.Contains("SwitchPlayerSkin")) return;
    registry.Register<SwitchPlayerSkin>("SwitchPlayerSkin")
        .Field("maleBp", &SwitchPlayerSkin::maleBp)
        .Field("femaleBp", &SwitchPlayerSkin::femaleBp)
        .Field("skins", &SwitchPlayerSkin::skins)
        .Operation("SwitchSkin", &SwitchPlayerSkin::SwitchSkin);
}

std::string FieldCodec<completeSkin>::TypeName() {
    return "{ dlId: int, gender: string, head: @id, body: @id }";
}

// Returns an empty string for a valid entry, otherwise the first problem found, with the key in
// front when a member has the wrong type.
std::string FieldCodec<completeSkin>::Check(const nlohmann::ordered_json& value,
                                            const FieldContext& context) {
    if (!value.is_object()) return "expected an object, got " + JsonKind(value);
    for (const auto& [key, member] : value.items())
        if (key != "dlId" && key != "gender" && key != "head" && key != "body")
            return "unknown key \"" + key + "\"";
    // Must precede the type checks: indexing a const JSON object with a missing key is undefined.
    for (const char* key : {"dlId", "gender", "head", "body"})
        if (!value.contains(key)) return std::string("missing \"") + key + "\"";
    if (std::string error = FieldCodec<int>::Check(value["dlId"], context); !error.empty())
        return "dlId: " + error;
    if (std::string error = FieldCodec<std::string>::Check(value["gender"], context); !error.empty())
        return "gender: " + error;
    for (const char* key : {"head", "body"})
        if (std::string error = FieldCodec<Ref<GameObject>>::Check(value[key], context); !error.empty())
            return std::string(key) + ": " + error;
    return {};
}

// Relies on an entry that passed Check, since it looks up the four keys without testing for them.
// The values are listed in the member order of completeSkin.
completeSkin FieldCodec<completeSkin>::Read(const nlohmann::ordered_json& value,
                                            const FieldContext& context) {
    return {FieldCodec<int>::Read(value["dlId"], context),
            FieldCodec<std::string>::Read(value["gender"], context),
            FieldCodec<Ref<GameObject>>::Read(value["head"], context),
            FieldCodec<Ref<GameObject>>::Read(value["body"], context)};
}

}  // namespace bw

/*
 * Keeps a text equal to the player's coin balance by listening to the GoldChanged event for the
 * component's lifetime. Every refresh reads the balance anew from PlayerStats, so no copy is held
 * here that could drift, and then restarts a short pulse on the text.
 */
#include "game/menu/TopStats.hpp"

#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {

void TopStats::Awake() {
    // Called once by hand, so that the balance is shown before the first change is announced.
    GoldAdded();
    PlayerStats::GoldChanged.Add(this, &TopStats::GoldAdded);
}

void TopStats::OnDestroy() {
    // Must name the same object and method as the Add in Awake, or the event would go on calling a
    // destroyed component.
    PlayerStats::GoldChanged.Remove(this, &TopStats::GoldAdded);
}

void TopStats::GoldAdded() {
    Text* text = goldText.Get();
    if (text == nullptr) return;
    text->SetText(std::to_string(PlayerStats::Coins()));
    // A pulse that is still running gives way, so that quick changes do not stack their scales.
    pulse_.Kill();
    Transform& t = text->GetTransform();
    // A pulse cut off midway may leave the text at, say, 1.1; starting again from 1 keeps the new
    // pulse at its proper size.
    t.SetLocalScale(glm::vec3(1.0f));
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    // The pulse lasts half a second in total, 0.25 s up to 1.15 and 0.25 s back.
    pulse_ = tweens.CreateSequence(Ref<Object>(&text->GetGameObject()))
                 .Append(TransformTweens::ScaleUniform(tweens, t, 1.15f, 0.25))
                 .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, 0.25));
}

void TopStats::Register(ComponentRegistry& registry) {
    if (registry.Contains("TopStats")) return;
    registry.Register<TopStats>("TopStats")
        .Field("goldText", &TopStats::goldText)
        .Field("goldIcon", &TopStats::goldIcon)
        .Operation("GoldAdded", &TopStats::GoldAdded);
}

}  // namespace bw

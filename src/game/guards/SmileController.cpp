/*
 * Swaps emote pictures by chaining scale tweens. ShowSmile and Hide shrink the bubble through
 * ScaleBubble and do their picture work in its completion handler; Show then activates a picture
 * and grows the bubble. currentSmile decides whether there is anything to shrink first.
 */
#include "game/guards/SmileController.hpp"

#include <glm/vec3.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/math/Color.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/util/Random.hpp"

namespace bw {

const StatusSet SmileController::kSmiles{
    {"angry", "cry",   "evil", "mad",   "xd",         "blush",  "laugh", "clenchteech", "cool",     "crazy",
     "cute",  "drool", "owo",  "silly", "starstruck", "button", "key",   "alarm",       "question", "chest"}};

// Each name must also be in kSmiles, since ShowHappySmile passes its pick through ShowSmile's
// validation.
const std::vector<std::string> SmileController::kHappySmiles{"xd",   "blush", "laugh", "cool",  "crazy",
                                                             "cute", "drool", "owo",   "silly", "starstruck"};

namespace {

struct KeyTint {
    const char* key;
    Color tint;
};

constexpr KeyTint kKeyTints[] = {
    {"key_yellow", Color(1.0f, 0.9215686f, 0.01568628f, 1.0f)},
    {"key_silver", Color(0.5f, 0.5f, 0.5f, 1.0f)},
    {"key_blue", Color(0.0f, 0.0f, 1.0f, 1.0f)},
    {"key_green", Color(0.0f, 1.0f, 0.0f, 1.0f)},
};

}  // namespace

void SmileController::ShowSmile(const std::string& smile) {
    kSmiles.Validate(smile);
    if (!currentSmile) {
        Show(smile);
        return;
    }
    // Going from "angry" to "cry" takes two tweens of 0.2 s. The name is captured by value because
    // the handler runs after this call has returned.
    ScaleBubble(0.0f).OnComplete([this, smile] {
        // The old picture goes off before the new one comes on; in the other order, repeating the
        // same emote would leave it hidden.
        if (currentSmile) SetPictureActive(*currentSmile, false);
        Show(smile);
    });
}

void SmileController::ShowHappySmile() {
    // The upper bound has to be exclusive, as the result is used as an index: 10 names give 0 to
    // 9.
    const int index = Random::Global().Range(0, static_cast<int>(kHappySmiles.size()));
    ShowSmile(kHappySmiles[static_cast<std::size_t>(index)]);
}

void SmileController::Hide() {
    ScaleBubble(0.0f).OnComplete([this] {
        if (!currentSmile) return;
        SetPictureActive(*currentSmile, false);
        currentSmile.reset();
    });
}

// Only tints the picture and does not show it; an unlisted colour leaves the tint as it was.
void SmileController::SetupKeySmileColor(const std::string& color) {
    for (const KeyTint& entry : kKeyTints) {
        if (color != entry.key) continue;
        if (Image* image = keyImage.Get()) image->color = entry.tint;
        return;
    }
}

void SmileController::Show(const std::string& smile) {
    SetPictureActive(smile, true);
    currentSmile = smile;
    ScaleBubble(1.0f);
}

void SmileController::SetPictureActive(const std::string& smile, bool active) {
    for (const NamedImage& picture : pictures) {
        if (picture.name != smile) continue;
        if (GameObject* image = picture.image.Get()) image->SetActive(active);
        // The first entry with the name wins; later duplicates are not touched.
        return;
    }
    // A scene fault, not a reason to stop the game: the bubble simply shows no picture.
    if (active)
        DebugLog::Warning("SmileController on \"{}\" has no picture for \"{}\"", GetGameObject().Name(),
                          smile);
}

Sequence& SmileController::ScaleBubble(float scale) {
    dotSequence.Kill(false);
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    dotSequence = tweens.CreateSequence(&GetGameObject());
    dotSequence.Append(TransformTweens::Scale(tweens, GetTransform(), glm::vec3(scale), kScaleTime));
    // Refers to the member that the next call replaces, so callers attach their completion handler
    // right away.
    return dotSequence;
}

void SmileController::Register(ComponentRegistry& registry) {
    if (registry.Contains("SmileController")) return;
    registry.Register<SmileController>("SmileController")
        .Field("pictures", &SmileController::pictures)
        .Field("keyImage", &SmileController::keyImage)
        .Operation("ShowSmile", &SmileController::ShowSmile)
        .Operation("ShowHappySmile", &SmileController::ShowHappySmile)
        .Operation("Hide", &SmileController::Hide)
        .Operation("SetupKeySmileColor", &SmileController::SetupKeySmileColor);
}

}  // namespace bw

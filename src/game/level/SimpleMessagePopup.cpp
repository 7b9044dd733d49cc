/*
 * Plays the whole life of a short message from Start: it sets the label, grows the object from
 * almost nothing, holds it, shrinks it again and moves it upwards meanwhile. The tweens run side
 * by side once Start returns, and the completion of the rise removes the object.
 */
#include "game/level/SimpleMessagePopup.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace bw {

void SimpleMessagePopup::Start() {
    if (Text* label = textToChange.Get()) label->SetText(text);
    GameObject& o = GetGameObject();
    Engine& engine = o.GetEngine();
    TweenManager& tweens = engine.Tweens();
    Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(0.01f));
    // The steps add up to 0.25 + 0.8 + 0.25 = 1.3 s, just inside kLifetime (1.35 s), so the shrink
    // ends before the object is destroyed.
    tweens.CreateSequence(Ref<Object>(&o))
        .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, 0.25))
        .AppendInterval(0.8)
        .Append(TransformTweens::ScaleUniform(tweens, t, 0.01f, 0.25));
    TransformTweens::ScaleUniform(tweens, t, 1.0f, 0.2);
    if (RectTransform* rect = o.GetComponent<RectTransform>()) {
        // The callback holds a Ref, not a raw pointer, and checks it again when it runs, since the
        // object may be gone by then.
        Ref<GameObject> self = &o;
        UiTweens::AnchorPos(tweens, *rect, {rect->anchoredPosition.x, kRiseTo}, kLifetime)
            .SetEase(Ease::Linear)
            .OnComplete([self] {
                if (GameObject* g = self.Get()) g->GetEngine().Destroy(*g);
            });
    }
}

void SimpleMessagePopup::Register(ComponentRegistry& registry) {
    if (registry.Contains("SimpleMessagePopup")) return;
    registry.Register<SimpleMessagePopup>("SimpleMessagePopup")
        .Field("textToChange", &SimpleMessagePopup::textToChange)
        .Field("text", &SimpleMessagePopup::text);
}

}  // namespace bw

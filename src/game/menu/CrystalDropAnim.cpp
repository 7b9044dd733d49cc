/*
 * Sends the object on one random hop, fades its image near the end and destroys it on landing.
 * Start creates both tweens from a single duration, which keeps the fade inside the hop, and
 * OnDestroy kills them.
 */
#include "game/menu/CrystalDropAnim.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "engine/util/Random.hpp"

namespace bw {

void CrystalDropAnim::Start() {
    GameObject& o = GetGameObject();
    Engine& engine = o.GetEngine();
    TweenManager& tweens = engine.Tweens();
    RectTransform* rect = o.GetComponent<RectTransform>();
    // Without a rect no tween is created, so this component never removes the object.
    if (rect == nullptr) return;
    Random& random = Random::Global();
    const float duration = random.Range(0.75f, 0.95f);
    // The landing point lies up to 300 units to either side and 50 to 200 units below the start.
    const glm::vec2 end =
        rect->anchoredPosition + glm::vec2(random.Range(-300.0f, 300.0f), random.Range(-200.0f, -50.0f));
    const float height = random.Range(200.0f, 275.0f);

    // The callbacks hold Refs and look them up on each use, so they cope with an object that is
    // gone.
    Ref<RectTransform> r = rect;
    Ref<GameObject> self = &o;
    jumpTween = tweens
                    .Jump(
                        [r] {
                            const RectTransform* t = r.Get();
                            return t != nullptr ? glm::vec3(t->anchoredPosition, 0.0f) : glm::vec3(0.0f);
                        },
                        [r](const glm::vec3& p) {
                            if (RectTransform* t = r.Get()) t->anchoredPosition = glm::vec2(p);
                        },
                        glm::vec3(end, 0.0f), height, 1, duration, Ref<Object>(&o))
                    .SetEase(Ease::Linear)
                    .OnComplete([self] {
                        if (GameObject* g = self.Get()) g->GetEngine().Destroy(*g);
                    });
    // With a duration of 0.8 the fade waits 0.5 seconds, runs until 0.7 and leaves the image
    // invisible for the last 0.1. The shortest duration, 0.75, still gives a positive wait of
    // 0.45.
    fadeTween = tweens.CreateSequence(Ref<Object>(&o)).AppendInterval(duration - 0.3);
    if (Image* image = o.GetComponent<Image>())
        fadeTween.Append(UiTweens::Color(tweens, *image, Color(1.0f, 1.0f, 1.0f, 0.0f), 0.2));
}

void CrystalDropAnim::OnDestroy() {
    // Matters when something else destroys the object in mid-hop and the tweens are still running.
    jumpTween.Kill();
    fadeTween.Kill();
}

void CrystalDropAnim::Register(ComponentRegistry& registry) {
    if (registry.Contains("CrystalDropAnim")) return;
    registry.Register<CrystalDropAnim>("CrystalDropAnim");
}

}  // namespace bw

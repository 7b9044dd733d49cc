/*
 * Starts an endless up-and-down movement on the object's RectTransform and stops it when the
 * component is destroyed.
 */
#include "game/menu/AttentionIcon.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"

namespace bw {

void AttentionIcon::Awake() {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return;
    // The yoyo swings between the starting position and 20 units below it, 0.8 s each way: from y
    // = 50 to 30 and back.
    tw = UiTweens::AnchorPos(GetGameObject().GetEngine().Tweens(), *rect,
                             rect->anchoredPosition - glm::vec2(0.0f, 20.0f), 0.8)
             .SetLoops(-1, LoopType::Yoyo);
}

void AttentionIcon::OnDestroy() {
    // With endless loops the tween never completes by itself, so it has to be ended here.
    tw.Kill();
}

void AttentionIcon::Register(ComponentRegistry& registry) {
    if (registry.Contains("AttentionIcon")) return;
    registry.Register<AttentionIcon>("AttentionIcon");
}

}  // namespace bw

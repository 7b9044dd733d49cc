#include "game/menu/BattleChapterImage.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

void BattleChapterImage::Awake() {
    // The tween has the transform as its target, so it dies with the picture.
    TransformTweens::Scale(GetGameObject().GetEngine().Tweens(), GetTransform(), glm::vec3(1.05f), 0.8)
        .SetLoops(-1, LoopType::Yoyo);
}

void BattleChapterImage::Register(ComponentRegistry& registry) {
    if (registry.Contains("BattleChapterImage")) return;
    registry.Register<BattleChapterImage>("BattleChapterImage");
}

}  // namespace bw

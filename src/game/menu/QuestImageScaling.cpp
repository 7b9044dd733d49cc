/*
 * Builds one endless scale tween on the object's own transform when it wakes, and lets its owner
 * hold and resume it. The sequence handle is shared by the methods, so Awake has to run before
 * Enable or Disable has a pulse to act on.
 */
#include "game/menu/QuestImageScaling.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

void QuestImageScaling::Awake() {
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    Transform& t = GetTransform();
    sq = tweens.CreateSequence(Ref<Object>(&GetGameObject()));
    // The second half ends at 1.0, where the first began, so a loop of 1.6 s repeats without a
    // jump.
    sq.Append(TransformTweens::ScaleUniform(tweens, t, kPulseScale, kPulseHalf))
        .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, kPulseHalf))
        .SetLoops(-1);
}

void QuestImageScaling::OnDestroy() {
    // With endless loops the sequence never completes, so it is ended here together with the
    // component.
    sq.Kill();
}

void QuestImageScaling::Enable() {
    sq.Play();
}

void QuestImageScaling::Disable() {
    sq.Pause();
}

void QuestImageScaling::Register(ComponentRegistry& registry) {
    if (registry.Contains("QuestImageScaling")) return;
    registry.Register<QuestImageScaling>("QuestImageScaling")
        .Operation("Enable", &QuestImageScaling::Enable)
        .Operation("Disable", &QuestImageScaling::Disable);
}

}  // namespace bw

/*
 * Forwards each setting to the manager, which ignores handles that are no longer live, and returns
 * the handle for chaining.
 */
#include "engine/tween/Tween.hpp"

#include <utility>

#include "engine/tween/TweenManager.hpp"

namespace bw {

Tween& Tween::SetEase(Ease ease) {
    if (manager_) manager_->SetEase(*this, ease);
    return *this;
}

// The manager treats a count of 0 as 1 and any negative count as endless.
Tween& Tween::SetLoops(int count, LoopType type) {
    if (manager_) manager_->SetLoops(*this, count, type);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (manager_) manager_->SetOnUpdate(*this, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (manager_) manager_->SetOnComplete(*this, std::move(callback));
    return *this;
}

// Replaces the earlier target, whose destruction then no longer kills the tween.
Tween& Tween::SetTarget(Ref<Object> target) {
    if (manager_) manager_->SetTarget(*this, target);
    return *this;
}

Tween& Tween::Pause() {
    if (manager_) manager_->SetPaused(*this, true);
    return *this;
}

Tween& Tween::Play() {
    if (manager_) manager_->SetPaused(*this, false);
    return *this;
}

}  // namespace bw

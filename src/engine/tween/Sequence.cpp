#include "engine/tween/Sequence.hpp"

#include <utility>

#include "engine/tween/TweenManager.hpp"

namespace bw {

Sequence& Sequence::Append(const Tween& tween) {
    if (manager_) manager_->AddChild(*this, TweenManager::Placement::Append, 0, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (manager_) manager_->AddChild(*this, TweenManager::Placement::Join, 0, tween);
    return *this;
}

Sequence& Sequence::Insert(double time, const Tween& tween) {
    if (manager_) manager_->AddChild(*this, TweenManager::Placement::Insert, time, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (manager_) manager_->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (manager_) manager_->AddCallback(*this, TweenManager::Placement::Append, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
    if (manager_) manager_->AddCallback(*this, TweenManager::Placement::Insert, time, std::move(callback));
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    if (manager_) manager_->SetEase(*this, ease);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    if (manager_) manager_->SetLoops(*this, count, type);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    if (manager_) manager_->SetOnUpdate(*this, std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (manager_) manager_->SetOnComplete(*this, std::move(callback));
    return *this;
}

Sequence& Sequence::SetTarget(Ref<Object> target) {
    if (manager_) manager_->SetTarget(*this, target);
    return *this;
}

Sequence& Sequence::Pause() {
    if (manager_) manager_->SetPaused(*this, true);
    return *this;
}

Sequence& Sequence::Play() {
    if (manager_) manager_->SetPaused(*this, false);
    return *this;
}

}  // namespace bw

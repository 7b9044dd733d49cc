/*
 * Forwards each building step to the manager, which receives this handle along with the placement,
 * time and content. A sequence without a manager ignores every step, and each method returns the
 * same object so that calls can be chained either way.
 */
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
    // Only the insert methods pass on a caller's time; appending and joining pass 0.
    if (manager_) manager_->AddChild(*this, TweenManager::Placement::Insert, time, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (manager_) manager_->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Without a manager the callback is discarded and never runs.
    if (manager_) manager_->AddCallback(*this, TweenManager::Placement::Append, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
    if (manager_) manager_->AddCallback(*this, TweenManager::Placement::Insert, time, std::move(callback));
    return *this;
}

}  // namespace bw

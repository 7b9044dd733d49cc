/*
 * Answers through the manager, which looks up the slot and generation; a default-made handle has
 * no manager and reads as inactive.
 */
#include "engine/tween/TweenHandle.hpp"

#include "engine/tween/TweenManager.hpp"

namespace bw {

bool TweenHandle::IsActive() const {
    return manager_ && manager_->IsActive(*this);
}

bool TweenHandle::IsPlaying() const {
    return manager_ && manager_->IsPlaying(*this);
}

// Three loops of 2 seconds give 6, or 2 without loops.
double TweenHandle::Duration(bool includeLoops) const {
    return manager_ ? manager_->DurationOf(*this, includeLoops) : 0.0;
}

double TweenHandle::Elapsed(bool includeLoops) const {
    return manager_ ? manager_->ElapsedOf(*this, includeLoops) : 0.0;
}

void TweenHandle::Kill(bool complete) {
    if (manager_) manager_->Kill(*this, complete);
}

}  // namespace bw

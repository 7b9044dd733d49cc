/*
 * Passes each chained setting on to the manager the handle belongs to, together with the handle
 * itself, so the manager can find the tween or sequence it names. A handle with no manager skips
 * that call and still returns itself, so a chain on an empty handle runs to its end.
 */
#include "engine/tween/TweenSettings.hpp"

#include <utility>

#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease) {
    if (manager_) manager_->SetEase(*this, ease);
    return This();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int count, LoopType type) {
    if (manager_) manager_->SetLoops(*this, count, type);
    return This();
}

template <class Self>
Self& TweenSettings<Self>::OnUpdate(std::function<void()> callback) {
    if (manager_) manager_->SetOnUpdate(*this, std::move(callback));
    return This();
}

template <class Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> callback) {
    if (manager_) manager_->SetOnComplete(*this, std::move(callback));
    return This();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(Ref<Object> target) {
    if (manager_) manager_->SetTarget(*this, target);
    return This();
}

template <class Self>
Self& TweenSettings<Self>::Pause() {
    if (manager_) manager_->SetPaused(*this, true);
    return This();
}

template <class Self>
Self& TweenSettings<Self>::Play() {
    if (manager_) manager_->SetPaused(*this, false);
    return This();
}

// The header declares these two instantiations extern, so other files rely on the member bodies
// emitted here; dropping one leaves its setters unresolved at link time.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

}  // namespace bw

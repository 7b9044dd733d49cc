/*
 * Passes one registry to four component types, each of which registers itself, so that they can be
 * set up with a single call.
 */
#include "game/guards/GuardComponents.hpp"

#include "game/guards/CameraSearch.hpp"
#include "game/guards/FieldOfView.hpp"
#include "game/guards/SwitchEnemySkin.hpp"
#include "game/guards/ViewVisual.hpp"

namespace bw {

void RegisterGuardComponents(ComponentRegistry& registry) {
    ViewVisual::Register(registry);
    FieldOfView::Register(registry);
    SwitchEnemySkin::Register(registry);
    CameraSearch::Register(registry);
}

}  // namespace bw

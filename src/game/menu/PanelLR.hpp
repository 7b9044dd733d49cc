#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/IBeginDragHandler.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IEndDragHandler.hpp"

namespace bw {

class ComponentRegistry;
class PanelHolder;

// Page content that takes swipes itself: a long enough sideways swipe that ends on it changes the
// page one to the left or right. It does not move with the finger.
class PanelLR final : public Behaviour,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    static constexpr float kSwipeFraction = 0.2f;

    bool disableDrag = false;
    Ref<PanelHolder> ph;

    void Start() override;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told when a drag that began on the object ends (the pointer comes up).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace bw

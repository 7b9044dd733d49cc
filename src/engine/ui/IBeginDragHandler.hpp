#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told when a pointer pressed on the object's drag handler starts moving.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

}  // namespace bw

#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told each frame a pointer pressed on the object moves, once the drag has begun. The object with
// this handler is the one that gets begin drag and end drag too.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
    // A drag normally begins once the pointer has moved a few pixels from where it went down, so
    // that a shaky tap stays a tap; controls that follow the finger from the start say false.
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace bw

#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told when a pointer goes down and comes up on the object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

}  // namespace bw

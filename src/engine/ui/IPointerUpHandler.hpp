#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told when a pointer that went down on the object comes up, wherever it is then.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace bw

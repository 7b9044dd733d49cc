#pragma once

#include "engine/ui/PointerEvent.hpp"

namespace bw {

// Told when a pointer goes down on the object (or on a child without a handler of its own).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

}  // namespace bw

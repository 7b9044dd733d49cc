#pragma once

#include <string>

#include "engine/object/OperationArg.hpp"

namespace bw {

// A point in a clip that calls an operation by name on the behaviours of the playing object.
struct AnimationEvent {
    double time = 0;  // seconds from the clip's start
    std::string operation;
    OperationArg argument;
};

}  // namespace bw

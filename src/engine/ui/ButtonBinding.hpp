#pragma once

#include <string>

#include "engine/object/GameObject.hpp"
#include "engine/object/OperationArg.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

// One thing a button does when clicked: call the operation `operation` (by its registered name) on
// the behaviours of `target` that have it, with `argument` when the operation takes one.
//
// In a scene file: {"target": "@id", "operation": "Open", "argument": 2}; the argument is optional.
struct ButtonBinding {
    Ref<GameObject> target;
    std::string operation;
    OperationArg argument;
};

}  // namespace bw

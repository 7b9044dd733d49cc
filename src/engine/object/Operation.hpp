#pragma once

#include <functional>
#include <string>

#include "engine/object/OperationArg.hpp"

namespace bw {

class Behaviour;

// What argument an operation called by name takes.
enum class OperationArgKind { None, Bool, Int, Float, String };

// A behaviour's operation that can be called by name (delayed calls, animation events, buttons).
struct Operation {
    std::string name;
    OperationArgKind argKind = OperationArgKind::None;
    std::function<void(Behaviour&, const OperationArg&)> call;
};

}  // namespace bw

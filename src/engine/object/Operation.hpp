#pragma once

#include <functional>
#include <string>
#include <typeinfo>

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
    // Whether this operation is the member function at `member`, of type `memberType`: how a delayed
    // call given a member function instead of a name finds it.
    std::function<bool(const std::type_info& memberType, const void* member)> is;
};

}  // namespace bw

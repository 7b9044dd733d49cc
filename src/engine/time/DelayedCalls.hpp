#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/object/Operation.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Behaviour;

// Calls of a behaviour's own operations by name at a game time. Due calls run in due-time order
// (ties: scheduling order). A call is dropped only when its behaviour has been destroyed; an inactive
// or disabled behaviour still gets it.
class DelayedCalls {
public:
    void Schedule(Behaviour& target, const Operation& op, OperationArg arg, double dueTime);
    // Runs every call due at `now` that was scheduled before this pass began.
    void RunDue(double now);
    std::size_t Pending() const { return queue_.size(); }

private:
    struct Call {
        double due;
        std::uint64_t seq;
        Ref<Behaviour> target;
        const Operation* op;
        OperationArg arg;
    };
    struct Later {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    std::priority_queue<Call, std::vector<Call>, Later> queue_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace bw

/*
 * Keeps calls in a queue ordered by due time and runs those that are due, looking each target up
 * again just before calling it.
 */
#include "engine/time/DelayedCalls.hpp"

#include "engine/object/Behaviour.hpp"
#include "engine/time/Clock.hpp"

namespace bw {

void DelayedCalls::Schedule(Behaviour& target, const Operation& op, OperationArg arg, double dueTime) {
    queue_.push(Call{dueTime, nextSeq_++, Ref<Behaviour>(&target), &op, std::move(arg)});
}

void DelayedCalls::RunDue(double now) {
    const std::uint64_t cutoff = nextSeq_;
    while (!queue_.empty()) {
        const Call& top = queue_.top();
        if (top.due > now + Clock::kEpsilon || top.seq >= cutoff) break;
        // Copied because the pop ends the reference, and the operation may itself schedule calls.
        Call call = top;
        queue_.pop();
        if (Behaviour* b = call.target.Get()) call.op->call(*b, call.arg);
    }
}

}  // namespace bw

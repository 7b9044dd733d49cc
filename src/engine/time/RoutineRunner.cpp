/*
 * Holds each unfinished routine with its owner, resumes the ready ones in start order, then
 * removes those that finished or lost their owner.
 */
#include "engine/time/RoutineRunner.hpp"

#include <algorithm>

#include "engine/object/Behaviour.hpp"

namespace bw {

void RoutineRunner::Start(Behaviour& owner, Routine routine) {
    // The body has already run to its first wait, so an exception from that part surfaces here.
    routine.RethrowIfFailed();
    if (routine.Done()) return;
    entries_.push_back({Ref<Behaviour>(&owner), std::move(routine)});
}

void RoutineRunner::ResumeReady() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].owner) continue;
        if (entries_[i].routine.Ready()) {
            // Move out first: the routine may start new routines, which grows the vector.
            Routine r = std::move(entries_[i].routine);
            r.Resume();
            // Indexed afresh, since a reference taken before Resume could dangle after the vector
            // grows.
            entries_[i].routine = std::move(r);
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.owner || e.routine.Done(); }),
                   entries_.end());
}

}  // namespace bw

#pragma once

#include <vector>

#include "engine/object/Ref.hpp"
#include "engine/time/Routine.hpp"

namespace bw {

class Behaviour;

// The running routines of all behaviours. A routine ends when it returns or its owner is destroyed.
class RoutineRunner {
public:
    void Start(Behaviour& owner, Routine routine);
    // Resumes every routine whose wait is over; routines started during the pass wait for the next.
    void ResumeReady();
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        Routine routine;
    };
    std::vector<Entry> entries_;
};

}  // namespace bw

#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Ref.hpp"

namespace bw {

class Collider;

// The trigger overlaps of the last physics step, compared with this step's: which pairs begin, go on
// and end. It knows nothing of Bullet or of behaviours: the world adds the pairs it finds touching and
// then delivers Enter, Stay and Exit from the three lists.
//
// A pair is keyed by its two collider handles (the lower first). Its sides are ordered for delivery:
// the trigger's side first; between two triggers, or two solids, the lower handle. A side hears Stay
// and Exit only once it has heard Enter, which the world marks as it delivers: a pair whose Enter was
// never heard (both sides were busy being destroyed or disabled) ends without an Exit, and one still
// unheard on the next step is entered again.
class TriggerOverlaps {
public:
    struct Pair {
        std::uint64_t a = 0;  // the lower handle
        std::uint64_t b = 0;
        std::uint64_t firstKey = 0;  // the handle of the side that hears first
        Ref<Collider> first;
        Ref<Collider> second;
        bool firstHeard = false;
        bool secondHeard = false;

        bool Announced() const { return firstHeard || secondHeard; }
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool SamePair(const Pair& o) const { return a == o.a && b == o.b; }
    };

    // Starts gathering this step's pairs.
    void BeginStep() { current_.clear(); }
    // A touching pair of this step; the same pair may be added more than once, a collider with itself
    // is ignored.
    void Add(std::uint64_t xKey, Ref<Collider> x, bool xTrigger, std::uint64_t yKey, Ref<Collider> y,
             bool yTrigger);
    // Ends the step: fills Exits (pairs gone whose Enter was heard), Enters (new pairs, and pairs not
    // yet heard) and Stays (pairs going on), and makes this step's pairs the ones to compare with next.
    void Compare();

    const std::vector<Pair>& Exits() const { return exits_; }
    const std::vector<Pair>& Enters() const { return enters_; }
    const std::vector<Pair>& Stays() const { return stays_; }

    // The live pair with the same handles as `key`, or null once it has ended. Pointers last until
    // the next Compare or Remove.
    Pair* Find(const Pair& key);
    // Ends every live pair with the collider `key` now, appending those whose Enter was heard to
    // `ended` (cleared first).
    void Remove(std::uint64_t key, std::vector<Pair>& ended);

private:
    std::vector<Pair> live_;  // as of the last step, sorted
    std::vector<Pair> current_;
    std::vector<Pair> exits_, enters_, stays_;
};

}  // namespace bw

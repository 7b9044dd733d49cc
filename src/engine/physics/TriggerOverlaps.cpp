/*
 * Finds which trigger pairs began, went on or ended by merging two sorted lists, last step's
 * `live_` and this step's `current_`. Pairs are added in any order; Compare sorts them, splits
 * them into the three event lists and swaps them into `live_`. Find and Remove work on `live_`, so
 * heard marks set through Find carry over into the next Compare.
 */
#include "engine/physics/TriggerOverlaps.hpp"

#include <algorithm>
#include <utility>

namespace bw {

void TriggerOverlaps::Add(std::uint64_t xKey, Ref<Collider> x, bool xTrigger, std::uint64_t yKey,
                          Ref<Collider> y, bool yTrigger) {
    if (xKey == yKey) return;
    // Ordering the keys makes (9, 4) and (4, 9) the same pair, with a = 4 and b = 9. The collider
    // and trigger flag must move along with their key.
    if (xKey > yKey) {
        std::swap(xKey, yKey);
        std::swap(x, y);
        std::swap(xTrigger, yTrigger);
    }
    Pair& p = current_.emplace_back();
    p.a = xKey;
    p.b = yKey;
    // The trigger's side hears first; between two triggers, the lower handle.
    const bool swap = !xTrigger && yTrigger;
    p.firstKey = swap ? yKey : xKey;
    p.first = swap ? y : x;
    p.second = swap ? x : y;
}

void TriggerOverlaps::Compare() {
    // Sorting comes first because unique drops only adjacent duplicates and the merge below needs
    // both lists in order.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.SamePair(y); }),
                   current_.end());
    exits_.clear();
    enters_.clear();
    stays_.clear();
    std::size_t i = 0, j = 0;
    while (i < live_.size() || j < current_.size()) {
        if (j == current_.size() || (i < live_.size() && live_[i] < current_[j])) {
            if (live_[i].Announced()) exits_.push_back(live_[i]);
            ++i;
        } else if (i == live_.size() || current_[j] < live_[i]) {
            enters_.push_back(current_[j]);
            ++j;
        } else {
            // The sides keep what they heard, even if a trigger switch swapped their order.
            const bool same = current_[j].firstKey == live_[i].firstKey;
            current_[j].firstHeard = same ? live_[i].firstHeard : live_[i].secondHeard;
            current_[j].secondHeard = same ? live_[i].secondHeard : live_[i].firstHeard;
            if (current_[j].Announced())
                stays_.push_back(current_[j]);
            else
                enters_.push_back(current_[j]);
            ++i;
            ++j;
        }
    }
    // `current_` now holds the previous step's pairs, so BeginStep must clear it before new ones
    // are added.
    live_.swap(current_);
}

TriggerOverlaps::Pair* TriggerOverlaps::Find(const Pair& key) {
    // Only the two handles of `key` take part in the search; its heard marks may be out of date.
    auto it = std::lower_bound(live_.begin(), live_.end(), key);
    return it != live_.end() && it->SamePair(key) ? &*it : nullptr;
}

void TriggerOverlaps::Remove(std::uint64_t key, std::vector<Pair>& ended) {
    ended.clear();
    for (auto p = live_.begin(); p != live_.end();) {
        if (p->a == key || p->b == key) {
            if (p->Announced()) ended.push_back(*p);
            // Erasing in place keeps the sorted order that Find and Compare rely on.
            p = live_.erase(p);
        } else {
            ++p;
        }
    }
}

}  // namespace bw

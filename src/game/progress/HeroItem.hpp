#pragma once

#include <cstdint>

namespace bw {

// One entry of the owned-characters list: a catalogue character and what the player holds of it.
struct HeroItem {
    // The catalogue character this entry stands for, by its id. An id rather than a pointer, so an
    // entry stays valid however the character catalogue stores its records.
    std::int32_t heroDbLink = 0;
    // This is the character the player plays.
    bool choosed = false;
    // The player owns this character; never goes back to false.
    bool purchased = false;

    friend bool operator==(const HeroItem&, const HeroItem&) = default;
};

}  // namespace bw

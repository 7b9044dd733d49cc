#pragma once

#include <memory>

#include "game/items/CharacterDataScriptAble.hpp"

namespace bw {

// One entry of the owned-characters list: a catalogue character and what the player holds of it.
struct HeroItem {
    // Shared with the catalogue, so an entry stays valid whatever happens to the catalogue object.
    std::shared_ptr<const CharacterDataScriptAble> heroDbLink;
    // This is the character the player plays.
    bool choosed = false;
    // The player owns this character; never goes back to false.
    bool purchased = false;

    friend bool operator==(const HeroItem&, const HeroItem&) = default;
};

}  // namespace bw

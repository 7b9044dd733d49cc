#pragma once

#include <vector>

#include "soundgen/SoundTable.hpp"

namespace bw::soundgen {

// The music and ambience the game streams, written as Ogg Vorbis. A loop's recipe wraps its own
// tail into its start (Synth::WrapAround), so it repeats without a seam. A new piece is a new row.
class MusicTable {
public:
    MusicTable() = delete;
    static const std::vector<SoundRecipe>& All();
};

}  // namespace bw::soundgen

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "soundgen/Synth.hpp"

namespace bw::soundgen {

// One clip the game can play by name: how to make it, how loud, whether it repeats seamlessly.
struct SoundRecipe {
    std::string name;
    bool loop = false;
    double peak = 0.8;  // loudest sample, 0..1
    std::function<Synth(std::uint32_t seed)> make;
};

// Every clip the build generates. A new sound is a new row here.
class SoundTable {
public:
    SoundTable() = delete;
    static const std::vector<SoundRecipe>& All();
};

}  // namespace bw::soundgen

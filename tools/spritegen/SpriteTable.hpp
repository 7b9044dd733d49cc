#pragma once

#include <functional>
#include <string>
#include <vector>

#include "spritegen/Raster.hpp"

namespace bw::spritegen {

struct SpriteRecipe {
    std::string name;
    std::function<void(Raster&)> paint;
};

// Every picture of the game's sprite atlas, drawn from shapes. Most are white or light so that an
// image's colour tints them; the emotes and icons carry their own colours.
class SpriteTable {
public:
    SpriteTable() = delete;
    static const std::vector<SpriteRecipe>& All();
};

}  // namespace bw::spritegen

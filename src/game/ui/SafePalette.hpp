#pragma once

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// The colour-blind-safe look of what warns the player: while the setting is on, the vision cones,
// the cameras' spots and the laser sirens are drawn in colours told apart with any of the common
// colour vision deficiencies (after Okabe and Ito: blue, vermillion, yellow, bluish green for the
// cones; vermillion and sky blue for the sirens) instead of the game's own. The game keeps its
// named colours; only what is drawn changes, each frame after the colour tweens have run, so a
// fade shows as a switch. Turning the setting off gives the game's colours back.
class SafePalette final : public Behaviour {
public:
    void LateUpdate() override;

    // `color` in the palette asked for: a colour near one of the game's warning colours or its
    // safe counterpart becomes that colour of the palette (alpha kept); any other is left alone.
    static Color Remap(const Color& color, bool safe);

    static void Register(ComponentRegistry& registry);

private:
    bool applied_ = false;
};

}  // namespace bw

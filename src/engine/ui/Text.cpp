#include "engine/ui/Text.hpp"

namespace bw {

// Labels sit on buttons and panels; they should not take taps away from them.
Text::Text() {
    color = Color(0.196f, 0.196f, 0.196f, 1.0f);
    raycastTarget = false;
}

}  // namespace bw

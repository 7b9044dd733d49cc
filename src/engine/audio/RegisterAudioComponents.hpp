#pragma once

namespace bw {

class ComponentRegistry;

// Registers AudioSource with its scene fields and its Play / Stop operations (so that animation
// events and buttons can play sounds). Calling it again does nothing.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace bw

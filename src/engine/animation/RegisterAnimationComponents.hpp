#pragma once

namespace bw {

class ComponentRegistry;

// Registers Animator and AnimationPlayer with their scene fields. Calling it again does nothing.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace bw

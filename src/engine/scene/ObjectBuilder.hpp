#pragma once

#include <vector>

#include "engine/scene/ObjectList.hpp"

namespace bw {

class Engine;
class GameObject;
class Transform;

// Creates the objects of a checked list. The caller holds the engine's construction batch open, so
// that nothing wakes before every field of the list is applied.
class ObjectBuilder {
public:
    // The new objects, index for index with the list (a template instance gives its root). The list's
    // roots go under `parent` (the active scene's root when null), after its existing children, in
    // file order; children follow file order among their siblings too.
    static std::vector<GameObject*> Build(Engine& engine, const ObjectList& list, Transform* parent);
};

}  // namespace bw

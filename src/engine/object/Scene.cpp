/*
 * Destroys the owned objects here, where GameObject is a complete type.
 */
#include "engine/object/Scene.hpp"

#include "engine/object/GameObject.hpp"

namespace bw {

Scene::~Scene() = default;

}  // namespace bw

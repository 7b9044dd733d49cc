#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/ObjectList.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class Engine;
class GameObject;
class TemplateLibrary;
class Transform;

// A checked template file (content/templates/NAME.json): a tree of objects with one root, copied
// into the running scene by Instantiate.
class Template {
public:
    // Reads and checks a template; throws SceneLoadError. Templates it names come from `templates`.
    static TemplateRef Parse(std::string_view text, const std::string& label, TemplateLibrary& templates);

    const std::string& Name() const { return name_; }
    const std::string& Label() const { return objects_.label; }
    const ObjectList& Objects() const { return objects_; }
    std::size_t RootIndex() const { return rootIndex_; }
    const ObjectDescription& Root() const { return objects_.objects[rootIndex_]; }

    // A copy of the tree, its references between its own objects pointing at the copy. Its behaviours
    // get Awake / OnEnable (fields already applied) before this returns, and Start before their first
    // Update. The root is placed at a world position and rotation, under `parent` when given.
    GameObject& Instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) const;
    // As above, keeping the root's local pose from the file under `parent` (the scene root when null).
    GameObject& Instantiate(Engine& engine, Transform* parent) const;

private:
    Template(std::string name, ObjectList objects, std::size_t rootIndex);

    std::string name_;
    ObjectList objects_;
    std::size_t rootIndex_;
};

}  // namespace bw

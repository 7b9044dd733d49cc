#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/object/Component.hpp"

namespace bw {

class ComponentRegistry;
class Mesh;

// Holds the shape a MeshRenderer on the same object draws: either a run-time mesh (SetMesh) or a
// primitive named in the scene ("box", "sphere", "capsule", "cylinder", "quad"), `size` across
// and centred on `center`, both in local units.
class MeshFilter final : public Component {
public:
    std::string shape = "box";
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    glm::vec3 center{0.0f, 0.0f, 0.0f};

    // A run-time mesh replaces the primitive; nullptr goes back to it.
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    Mesh* GetMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }

    static bool IsKnownShape(const std::string& shape);
    static void Register(ComponentRegistry& registry);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace bw

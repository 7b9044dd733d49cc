#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Component.hpp"

namespace bw {

// Position, rotation and scale of a game object, relative to its parent, with ordered children.
// World values are derived from the parent chain on demand.
class Transform final : public Component {
public:
    Transform() = default;

    Transform* Parent() const { return parent_; }
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    // Position among the siblings (or among the scene's roots).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by a path of names ("Panel/Button"); nullptr when absent.
    Transform* Find(std::string_view path) const;

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Product of the scales up the chain (ignores skew from rotated non-uniform parents).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    // Turns so that forward points at `target`; nothing happens when the target is here.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

private:
    friend class GameObject;
    friend class Engine;
    void Detach();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace bw

/*
 * Stores only the pose relative to the parent and computes world values by walking up the parent
 * chain on each call, so a moved parent shows in its descendants at once and the cost grows with
 * depth. The hierarchy is kept in two forms that must agree: parent_, and an entry in the parent's
 * children_ or, without a parent, in the scene's roots. SetParent updates both, using Detach for
 * the removal. Setters of world values convert into the parent's space before they write the local
 * fields.
 */
#include "engine/object/Transform.hpp"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Euler.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"

namespace bw {

// Leaves the object in no sibling list, with parent_ null as for a root, so SetParent has to list
// it again before the hierarchy is walked.
void Transform::Detach() {
    auto& roots = GetGameObject().GetScene().MutableRoots();
    // From the back: objects being built are re-parented right after they were appended.
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        // base() of a reverse iterator is one past the element found: for C in [A, B, C] it is
        // end(), and one less is C. The child must be in the list.
        list.erase(std::find(list.rbegin(), list.rend(), this).base() - 1);
    } else {
        auto it = std::find(roots.rbegin(), roots.rend(), &GetGameObject());
        if (it != roots.rend()) roots.erase(it.base() - 1);
    }
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would keep the walks up parent_ from ever ending.
    assert(parent != this && (parent == nullptr || !parent->IsChildOf(*this)));
    assert(parent == nullptr || &parent->GetGameObject().GetScene() == &GetGameObject().GetScene());
    // Read before parent_ changes, because these results depend on the old chain.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Detach();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        GetGameObject().GetScene().MutableRoots().push_back(&GetGameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; an axis the parent scales by 0
        // gets 0 instead of a division by zero.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    GetGameObject().RefreshActive(parent_ ? parent_->GetGameObject().ActiveInHierarchy() : true);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::SiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& list = parent_->children_;
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const auto& roots = GetGameObject().GetScene().Roots();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &GetGameObject()) - roots.begin());
}

namespace {
template <class T>
void MoveWithin(std::vector<T>& list, T item, std::size_t index) {
    list.erase(std::find(list.begin(), list.end(), item));
    // Clamped after the removal, so the index counts in the shortened list: moving A in [A, B, C]
    // to 5 leaves [B, C], clamps to 2 and gives [B, C, A].
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}
}  // namespace

void Transform::SetSiblingIndex(std::size_t index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else {
        MoveWithin(GetGameObject().GetScene().MutableRoots(), &GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

// Takes the first child that matches each name and does not backtrack: "A/B" gives nullptr when
// the first A has no B, even if a second A has one. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
}

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

glm::quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - Position();
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    const glm::vec3 dir = d / len;
    // Straight up or down: any up vector not parallel to the view works.
    const glm::vec3 up = glm::length(glm::cross(dir, worldUp)) < 1e-5f ? glm::vec3(0, 0, 1) : worldUp;
    // The left-handed version turns +Z towards dir, which is the axis Forward() reports.
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Scale, rotation, translation, in the same order as LocalToWorldMatrix: with scale 2, no
    // rotation and position 1 along x, 1 becomes 3.
    const glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order, starting at the root: with scale 2 and position 1, 3
// goes back to 1. An axis scaled by 0 cannot be undone and gives 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return glm::vec3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0,
                     localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
                     localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

}  // namespace bw

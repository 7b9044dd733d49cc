#pragma once

#include <string>
#include <vector>

#include "engine/object/Object.hpp"

namespace bw {

class GameObject;
class Transform;

// Anything attached to a game object. Engine components and the game's behaviours derive from it.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    // Runs once the component is on its object, before its fields are applied or anything wakes.
    virtual void Attached() {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace bw

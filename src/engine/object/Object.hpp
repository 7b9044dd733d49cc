#pragma once

#include <cstdint>
#include <string>

namespace bw {

// Base of everything a weak reference can point at (game objects and components). Each live object
// holds a slot in the ObjectRegistry; the slot's generation changes when the object dies, so stale
// references read as null even after the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True once Destroy was asked for; the object itself goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    std::uint32_t slot_;
    std::uint32_t generation_;
    std::string name_;
    bool destroyRequested_ = false;
};

}  // namespace bw

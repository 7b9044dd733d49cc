/*
 * Keeps one scene's objects alive through owning pointers and lists the parentless ones separately
 * as plain pointers. Transform edits that root list through MutableRoots when it re-parents or
 * reorders objects, while Engine reaches the private state as a friend.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/NavigationSettings.hpp"

namespace bw {

class GameObject;

// One loaded scene: its objects in creation order (file order for loaded scenes) and its roots in
// sibling order.
class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path = {})
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::vector<GameObject*>& MutableRoots() { return roots_; }

    NavigationSettings& Navigation() { return navigation_; }
    const NavigationSettings& Navigation() const { return navigation_; }

private:
    friend class Engine;
    std::string name_;
    std::string path_;
    int buildIndex_;
    // Sole owner in this class: roots_ only points into these objects, so an entry has to leave
    // roots_ before its object is destroyed.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    NavigationSettings navigation_;
    bool needsCompaction_ = false;
};

}  // namespace bw

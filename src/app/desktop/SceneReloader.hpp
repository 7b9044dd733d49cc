#pragma once

#include <filesystem>
#include <string>

#include "engine/object/Ref.hpp"

namespace bw {

class Engine;
class GameObject;

// F5 in the window: reads the running scene's file (and the templates) from disk again and loads
// it, so that a level can be tuned while it is played. A file that fails to load leaves the running
// scene as it was and shows the loader's message over it until the next reload.
class SceneReloader {
public:
    SceneReloader(Engine& engine, std::filesystem::path contentDir);

    // True when the reload was requested (it happens at the end of the frame); false when the file
    // does not load, with the message shown and returned by LastError.
    bool Reload();
    const std::string& LastError() const { return lastError_; }

private:
    void ShowError();

    Engine& engine_;
    std::filesystem::path contentDir_;
    std::string lastError_;
    Ref<GameObject> shown_;
};

}  // namespace bw

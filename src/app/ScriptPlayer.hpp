#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/InputScript.hpp"
#include "engine/object/EngineSystem.hpp"

namespace bw {

class Engine;
class GameObject;

// Plays an input script into the engine's input, one command after another, as a player would:
// it only holds keys, moves the stick and taps the screen. Add it to the engine before the input
// system so that what it feeds in a frame is seen in that frame.
class ScriptPlayer final : public EngineSystem {
public:
    // Within this distance (in the ground plane) `goto` has arrived.
    static constexpr float kArrivalDistance = 0.3f;

    ScriptPlayer(Engine& engine, InputScript script);

    void EarlyUpdate() override;
    bool Finished() const { return index_ >= script_.Commands().size() || error_.has_value(); }
    // A command that could not be carried out ("LABEL:LINE: ..."); the run should stop with it.
    const std::optional<std::string>& Error() const { return error_; }
    // Called when a command starts.
    std::function<void(const InputScript::Command&)> onCommand;

private:
    // Runs the current command for this frame; true when it is done.
    bool Step(const InputScript::Command& c, double elapsed);
    bool StepGoto(const InputScript::Command& c, double elapsed);
    bool StepTap(const InputScript::Command& c);
    bool AnyActive(const std::string& type) const;
    GameObject* FindByPath(const std::string& path) const;
    void Fail(const InputScript::Command& c, const std::string& message);

    Engine& engine_;
    InputScript script_;
    std::size_t index_ = 0;
    bool started_ = false;
    double startTime_ = 0;
    double scriptTime_ = 0;  // real time that passed with the game in view
    double lastUnscaled_ = 0;
    int tapPhase_ = 0;
    std::vector<glm::vec3> corners_;
    std::optional<std::string> error_;
};

}  // namespace bw

#include "app/ScriptPlayer.hpp"

#include <fmt/format.h>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace bw {

namespace {
// The tag of the object `goto` steers.
constexpr const char* kPlayerTag = "Player";
}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, InputScript script)
    : engine_(engine), script_(std::move(script)), lastUnscaled_(engine.GetClock().UnscaledTime()) {}

void ScriptPlayer::Fail(const InputScript::Command& c, const std::string& message) {
    error_ = fmt::format("{}:{}: {} (in \"{}\")", script_.Label(), c.line, message, c.text);
    Input::Of(engine_).ReleaseAll();
}

void ScriptPlayer::EarlyUpdate() {
    // The script's own clock runs on real time, so that it can act while the game is paused (a key
    // that resumes it), but stands still while a full-screen ad covers the game: a player can do
    // nothing then, and a level's script must not depend on whether an ad came first.
    const double unscaled = engine_.GetClock().UnscaledTime();
    if (AdNetwork::Instance().Showing() == nullptr) scriptTime_ += unscaled - lastUnscaled_;
    lastUnscaled_ = unscaled;
    const double now = scriptTime_;
    // The stick values of the script are the joystick's values: no dead zone in between. (Not in the
    // constructor: the input system must be made after this one, to see what it feeds each frame.)
    Input::Of(engine_).SetGamepadDeadZone(0.0f);
    // Several commands may finish in one frame (a zero wait, a key held for no time).
    while (!Finished()) {
        const InputScript::Command& c = script_.Commands()[index_];
        if (!started_) {
            started_ = true;
            startTime_ = now;
            tapPhase_ = 0;
            if (onCommand) onCommand(c);
        }
        if (!Step(c, now - startTime_)) return;
        ++index_;
        started_ = false;
    }
}

bool ScriptPlayer::Step(const InputScript::Command& c, double elapsed) {
    Input& input = Input::Of(engine_);
    const bool timeUp = elapsed >= c.seconds - Clock::kEpsilon;
    switch (c.kind) {
        case InputScript::Kind::Wait:
            return timeUp;
        case InputScript::Kind::Stick:
            input.SetGamepadStick(timeUp ? glm::vec2(0.0f) : glm::vec2(c.x, c.y));
            return timeUp;
        case InputScript::Kind::Key:
            input.SetKey(c.name, !timeUp);
            return timeUp;
        case InputScript::Kind::Goto:
            return StepGoto(c, elapsed);
        case InputScript::Kind::Tap:
            return StepTap(c);
        case InputScript::Kind::WaitFor:
            if (AnyActive(c.name)) return true;
            if (timeUp) Fail(c, fmt::format("no active {} appeared within {} s", c.name, c.seconds));
            return false;
    }
    return true;
}

bool ScriptPlayer::StepGoto(const InputScript::Command& c, double elapsed) {
    Input& input = Input::Of(engine_);
    GameObject* player = nullptr;
    for (const auto& o : engine_.ActiveScene().Objects())
        if (o->ActiveInHierarchy() && o->CompareTag(kPlayerTag)) {
            player = o.get();
            break;
        }
    if (player == nullptr) {
        Fail(c, "there is no active object tagged \"Player\" to steer");
        return false;
    }
    const glm::vec3 pos = player->GetTransform().Position();
    const glm::vec3 target(c.x, pos.y, c.y);
    const glm::vec2 offset(target.x - pos.x, target.z - pos.z);
    if (glm::length(offset) <= kArrivalDistance) {
        input.SetGamepadStick(glm::vec2(0.0f));
        return true;
    }
    if (elapsed >= c.seconds - Clock::kEpsilon) {
        Fail(c,
             fmt::format("the player did not get within {} m of ({}, {}) in {} s; it is at ({:.2f}, {:.2f})",
                         kArrivalDistance, c.x, c.y, c.seconds, pos.x, pos.z));
        return false;
    }
    // Head for the first path corner that is not where the player already stands.
    glm::vec2 heading = offset;
    NavMeshSystem& nav = NavMeshSystem::Of(engine_);
    if (nav.HasWalkableSurface() && nav.CalculatePath(pos, target, corners_)) {
        for (const glm::vec3& corner : corners_) {
            const glm::vec2 d(corner.x - pos.x, corner.z - pos.z);
            if (glm::length(d) > 0.05f) {
                heading = d;
                break;
            }
        }
    }
    input.SetGamepadStick(glm::normalize(heading));
    return false;
}

bool ScriptPlayer::StepTap(const InputScript::Command& c) {
    Input& input = Input::Of(engine_);
    GameObject* object = FindByPath(c.name);
    if (object == nullptr) {
        Fail(c, "no active object at \"" + c.name + "\"");
        return false;
    }
    auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr) {
        Fail(c, "\"" + c.name + "\" is not a UI object (it has no RectTransform)");
        return false;
    }
    // Press on one frame, release on the next, at the centre of the object's rectangle.
    const glm::vec2 point = rect->ScreenRect().Center();
    input.SetPointer(point, tapPhase_ == 0);
    return ++tapPhase_ == 2;
}

GameObject* ScriptPlayer::FindByPath(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (GameObject* root : engine_.ActiveScene().Roots()) {
        if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        if (t != nullptr && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
    return nullptr;
}

bool ScriptPlayer::AnyActive(const std::string& typeName) const {
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (type == nullptr) return false;
    for (const Scene* scene : {&engine_.ActiveScene(), &engine_.PersistentScene()})
        for (const auto& o : scene->Objects()) {
            if (!o->ActiveInHierarchy() || o->IsDestroyRequested()) continue;
            for (const auto& comp : o->Components()) {
                if (comp->IsDestroyRequested() || !type->isInstance(*comp)) continue;
                const auto* b = dynamic_cast<const Behaviour*>(comp.get());
                if (b == nullptr || b->Enabled()) return true;
            }
        }
    return false;
}

}  // namespace bw

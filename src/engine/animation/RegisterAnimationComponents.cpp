#include "engine/animation/RegisterAnimationComponents.hpp"

#include "engine/animation/AnimationFileError.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/animation/AnimationPlayer.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

namespace {

// The "controller" field: a string that must name a good animator file, so that a bad file stops
// the scene load with the file's own message instead of surfacing in the middle of play.
template <class T>
FieldInfo ControllerField() {
    FieldInfo field = MakeField<T, std::string>("controller", &T::controller);
    field.check = [plain = field.check](const auto& value, const auto& context) -> std::string {
        std::string error = plain(value, context);
        if (!error.empty() || !value.is_string() || value.template get<std::string>().empty()) return error;
        try {
            AnimationFiles::Load(value.template get<std::string>());
        } catch (const AnimationFileError& e) {
            return e.what();
        }
        return {};
    };
    return field;
}

}  // namespace

void RegisterAnimationComponents(ComponentRegistry& registry) {
    if (registry.Contains("Animator")) return;
    registry.Register<Animator>("Animator").Type().fields.push_back(ControllerField<Animator>());
    auto player = registry.Register<AnimationPlayer>("AnimationPlayer");
    player.Type().fields.push_back(ControllerField<AnimationPlayer>());
    player.Field("playOnStart", &AnimationPlayer::playOnStart);
}

}  // namespace bw

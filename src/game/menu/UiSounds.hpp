#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;

// The menu's click sound, bound to its buttons.
class UiSounds final : public Behaviour {
public:
    Ref<AudioSource> btnClick;

    void BtnClickSound();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw

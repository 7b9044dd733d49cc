#include "game/menu/UiSounds.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void UiSounds::BtnClickSound() {
    AudioSource* source = btnClick.Get();
    if (source == nullptr) return;
    // From its start, also when the last click is still sounding.
    source->Stop();
    source->Play();
}

void UiSounds::Register(ComponentRegistry& registry) {
    if (registry.Contains("UiSounds")) return;
    registry.Register<UiSounds>("UiSounds")
        .Field("btnClick", &UiSounds::btnClick)
        .Operation("BtnClickSound", &UiSounds::BtnClickSound);
}

}  // namespace bw

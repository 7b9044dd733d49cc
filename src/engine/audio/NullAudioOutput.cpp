/*
 * Records each started sound in a bounded history and plays nothing.
 */
#include "engine/audio/NullAudioOutput.hpp"

namespace bw {

void NullAudioOutput::Start(VoiceId, const AudioClip&, const PlayedSound& sound) {
    played_.push_back(sound);
}

}  // namespace bw

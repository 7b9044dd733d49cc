#include "engine/audio/NullAudioOutput.hpp"

namespace bw {

void NullAudioOutput::Start(VoiceId, const AudioClip&, const PlayedSound& sound) {
    if (limit_ == 0) return;
    if (played_.size() == limit_) played_.pop_front();
    played_.push_back(sound);
}

}  // namespace bw

#pragma once

#include <cstddef>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/PlayedHistory.hpp"

namespace bw {

// Plays nothing and keeps a record of the sounds started: the latest `limit`, in storage taken once,
// so that long headless runs neither grow nor allocate. Used in headless runs and wherever no sound
// device can be opened. (Traces take every sound from AudioSystem::Played, not from here.)
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(std::size_t limit = 1000) : played_(limit) {}

    std::string_view Name() const override { return "null"; }
    void Start(VoiceId voice, const AudioClip& clip, const PlayedSound& sound) override;
    void Stop(VoiceId) override {}
    void Update(VoiceId, const VoiceSettings&) override {}
    void SetListener(const glm::vec3& position, const glm::vec3&, const glm::vec3&) override {
        listenerPosition_ = position;
    }
    void SetPaused(bool paused) override { paused_ = paused; }

    bool Paused() const { return paused_; }
    const glm::vec3& ListenerPosition() const { return listenerPosition_; }

    // Oldest first.
    const PlayedHistory& Played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    PlayedHistory played_;
    bool paused_ = false;
    glm::vec3 listenerPosition_{0.0f};
};

}  // namespace bw

#pragma once

#include <cstddef>
#include <deque>

#include "engine/audio/AudioOutput.hpp"

namespace bw {

// Plays nothing and keeps a record of every sound started (the latest `limit`, so that long
// headless runs stay small). Used in headless runs and wherever no sound device can be opened.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(std::size_t limit = 10000) : limit_(limit) {}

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
    const std::deque<PlayedSound>& Played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::deque<PlayedSound> played_;
    std::size_t limit_;
    bool paused_ = false;
    glm::vec3 listenerPosition_{0.0f};
};

}  // namespace bw

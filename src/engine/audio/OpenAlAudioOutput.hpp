#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.hpp"

namespace bw {

// Sound through OpenAL Soft: a source per playing voice (pooled), a buffer per clip, the linear
// distance model with each voice's min and max distance. The world is left-handed and OpenAL's is
// right-handed, so z flips on the way in. Streams (music, ambience) play through a source each with
// a few queued buffers, refilled once a frame from the rings their worker decodes into; a frame only
// copies what is already decoded and never waits.
class OpenAlAudioOutput final : public AudioOutput {
public:
    // Opens the default device, or returns null and says why in `whyNot` (no device, no context).
    static std::unique_ptr<OpenAlAudioOutput> Open(std::string* whyNot = nullptr);
    ~OpenAlAudioOutput() override;

    std::string_view Name() const override { return "OpenAL"; }
    void Start(VoiceId voice, const AudioClip& clip, const PlayedSound& sound) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void SetPaused(bool paused) override;
    void EndFrame() override;

    bool PlaysStreams() const override { return true; }
    void StartStreams(std::span<const StreamStart> streams) override;
    void SetStreamGain(VoiceId voice, float gain) override;
    void StopStream(VoiceId voice) override;
    bool StreamFinished(VoiceId voice) const override;

    // Whether the device is still playing the voice's sound.
    bool IsVoicePlaying(VoiceId voice) const;
    const std::string& DeviceName() const;

private:
    struct Impl;
    explicit OpenAlAudioOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw

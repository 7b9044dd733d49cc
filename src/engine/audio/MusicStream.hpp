#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "engine/audio/PcmRing.hpp"

namespace bw {

// One piece of music or ambience being decoded: the streamer's worker fills the ring, the sound
// output drains it. The file is opened on the worker too, so nothing here waits for the disk.
class MusicStream {
public:
    enum class State { Opening, Decoding, Ended, Failed };

    MusicStream(std::string path, bool loop, std::size_t capacity);

    const std::string& Path() const { return path_; }
    bool Loops() const { return loop_; }
    PcmRing& Ring() { return ring_; }
    const PcmRing& Ring() const { return ring_; }

    // Opening until the worker has read the file's header; Ended once the last sample of a stream
    // that does not loop is in the ring; Failed when the file is missing or bad (see Error()).
    State GetState() const { return state_.load(std::memory_order_acquire); }
    // Valid once the state is past Opening.
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Valid once Failed.
    const std::string& Error() const { return error_; }

    // The output no longer wants the samples: the worker lets the stream go.
    void Cancel() { cancelled_.store(true, std::memory_order_release); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    friend class MusicStreamer;
    void Opened(int sampleRate, int channels);
    void Fail(std::string error);
    void End() { state_.store(State::Ended, std::memory_order_release); }

    std::string path_;
    bool loop_;
    PcmRing ring_;
    std::atomic<State> state_{State::Opening};
    std::atomic<bool> cancelled_{false};
    // Written by the worker before the state leaves Opening, read after.
    int sampleRate_ = 0;
    int channels_ = 0;
    std::string error_;
};

}  // namespace bw

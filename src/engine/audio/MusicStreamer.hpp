#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MusicStream.hpp"

namespace bw {

class OggDecoder;

// Decodes Ogg Vorbis files into their streams' rings on a worker thread of its own, so that neither
// the disk nor the decoder ever holds up a frame. A loop rewinds at its end and carries straight on,
// so its last sample is followed by its first.
class MusicStreamer {
public:
    // Seconds of sound each stream keeps decoded ahead of the output.
    static constexpr double kAheadSeconds = 2.0;
    // Samples decoded at a time.
    static constexpr std::size_t kChunk = 2048;
    // The ring of a new stream, for sample rates up to 48 kHz stereo.
    static constexpr std::size_t kCapacity = static_cast<std::size_t>(48000 * 2 * kAheadSeconds);

    // With `worker` false no thread is started and the owner calls Work() itself (tests).
    explicit MusicStreamer(bool worker = true);
    ~MusicStreamer();
    MusicStreamer(const MusicStreamer&) = delete;
    MusicStreamer& operator=(const MusicStreamer&) = delete;

    // A stream of the file at `path`, opened and decoded on the worker. Cancel it when done.
    std::shared_ptr<MusicStream> Open(const std::string& path, bool loop);

    // One pass over the streams: opens new ones, tops up every ring, lets cancelled ones go.
    // Returns whether any stream is still being decoded.
    bool Work();
    // Streams the worker still holds.
    std::size_t Active() const;

private:
    struct Job {
        std::shared_ptr<MusicStream> stream;
        std::unique_ptr<OggDecoder> decoder;
    };
    void Run();
    // False once the job is over (ended, failed or cancelled).
    bool Feed(Job& job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<MusicStream>> requests_;  // under mutex_
    bool stopping_ = false;                               // under mutex_
    std::vector<Job> jobs_;                               // the worker's own
    std::size_t active_ = 0;                              // under mutex_
    std::vector<std::int16_t> scratch_;
    std::thread thread_;
};

}  // namespace bw

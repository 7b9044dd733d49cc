/*
 * Decodes Ogg files into the rings of music streams on a worker thread. Open queues a stream and
 * wakes the worker; Work turns requests into jobs, feeds each one and drops those that are done.
 * The mutex guards the request queue, the stop flag and the active count, while the jobs and the
 * scratch buffer are used without it, so only one thread may run Work.
 */
#include "engine/audio/MusicStreamer.hpp"

#include <chrono>
#include <utility>

#include "engine/audio/OggDecoder.hpp"

namespace bw {

MusicStreamer::MusicStreamer(bool worker) : scratch_(kChunk) {
    if (worker) thread_ = std::thread([this] { Run(); });
}

MusicStreamer::~MusicStreamer() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<MusicStream> MusicStreamer::Open(const std::string& path, bool loop) {
    auto stream = std::make_shared<MusicStream>(path, loop, kCapacity);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(stream);
    }
    wake_.notify_all();
    return stream;
}

std::size_t MusicStreamer::Active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void MusicStreamer::Run() {
    for (;;) {
        const bool busy = Work();
        std::unique_lock lock(mutex_);
        if (stopping_) return;
        // A request that came in while Work ran is taken up without sleeping first.
        if (!requests_.empty()) continue;
        // The rings hold seconds of sound: waking every few milliseconds keeps them full at any
        // frame rate, and a new request wakes the worker at once.
        if (busy)
            wake_.wait_for(lock, std::chrono::milliseconds(10));
        else
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
        if (stopping_) return;
    }
}

bool MusicStreamer::Work() {
    std::vector<std::shared_ptr<MusicStream>> fresh;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue at once lets files be opened and decoded without the lock, so
        // Open is not held up by the disk.
        fresh.swap(requests_);
    }
    for (auto& stream : fresh) jobs_.push_back(Job{std::move(stream), nullptr});
    for (std::size_t i = jobs_.size(); i-- > 0;)
        if (!Feed(jobs_[i])) {
            // Going backwards, the job moved into this slot has already been fed in this pass, so
            // none is skipped.
            jobs_[i] = std::move(jobs_.back());
            jobs_.pop_back();
        }
    std::lock_guard lock(mutex_);
    active_ = jobs_.size();
    return !jobs_.empty();
}

// False means the job is finished: cancelled, failed or decoded to its end. The output may still
// hold the stream and drain what is left in the ring.
bool MusicStreamer::Feed(Job& job) {
    MusicStream& stream = *job.stream;
    if (stream.Cancelled()) return false;
    if (job.decoder == nullptr) {
        std::string error;
        job.decoder = OggDecoder::Open(stream.Path(), &error);
        if (job.decoder == nullptr) {
            stream.Fail(std::move(error));
            return false;
        }
        if (job.decoder->Channels() < 1 || job.decoder->Channels() > 2 || job.decoder->SampleRate() <= 0) {
            stream.Fail(stream.Path() + ": only mono and stereo streams can be played");
            return false;
        }
        stream.Opened(job.decoder->SampleRate(), job.decoder->Channels());
    }
    PcmRing& ring = stream.Ring();
    const auto channels = static_cast<std::size_t>(job.decoder->Channels());
    // Counted in samples, not frames: one second ahead at 48000 Hz stereo is 96000.
    const std::size_t ahead = static_cast<std::size_t>(kAheadSeconds * job.decoder->SampleRate()) * channels;
    // Set by a rewind and cleared by the next samples, so a second empty read in a row ends the
    // stream instead of looping forever.
    bool rewound = false;
    // Whole chunks only, so a decoded chunk always fits.
    while (ring.Available() < ahead && ring.Space() >= kChunk && !stream.Cancelled()) {
        const std::size_t frames = kChunk / channels;
        const std::size_t got = job.decoder->Read(std::span(scratch_).first(frames * channels));
        if (got == 0) {
            // (A stream that gives nothing even from its start is over, loop or not.)
            if (stream.Loops() && !rewound && job.decoder->Rewind()) {
                rewound = true;
                continue;
            }
            stream.End();
            return false;
        }
        rewound = false;
        ring.Write(std::span<const std::int16_t>(scratch_).first(got));
    }
    return true;
}

}  // namespace bw

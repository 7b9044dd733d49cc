/*
 * Publishes a music stream's progress across threads: the plain fields are written first and the
 * state is stored with release, so a reader that sees the new state sees them too.
 */
#include "engine/audio/MusicStream.hpp"

#include <utility>

namespace bw {

MusicStream::MusicStream(std::string path, bool loop, std::size_t capacity)
    : path_(std::move(path)), loop_(loop), ring_(capacity) {}

void MusicStream::Opened(int sampleRate, int channels) {
    sampleRate_ = sampleRate;
    channels_ = channels;
    state_.store(State::Decoding, std::memory_order_release);
}

void MusicStream::Fail(std::string error) {
    error_ = std::move(error);
    state_.store(State::Failed, std::memory_order_release);
}

}  // namespace bw

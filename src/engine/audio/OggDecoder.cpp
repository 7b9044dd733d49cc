/*
 * Opens an Ogg Vorbis file through stb_vorbis and hands out its samples interleaved. The
 * constructor looks for a loop start among the file's comments and seeks there, so that the first
 * Read and a later Rewind begin at the same frame. The decoder owns the stb_vorbis handle from
 * construction until the destructor closes it.
 */
#include "engine/audio/OggDecoder.hpp"

#include <charconv>
#include <string_view>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace bw {

std::unique_ptr<OggDecoder> OggDecoder::Open(const std::string& path, std::string* error) {
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
    if (vorbis == nullptr) {
        if (error != nullptr)
            *error = code == VORBIS_file_open_failure
                         ? path + ": cannot open the file"
                         : path + ": not an Ogg Vorbis stream (error " + std::to_string(code) + ")";
        return nullptr;
    }
    return std::unique_ptr<OggDecoder>(new OggDecoder(vorbis));
}

OggDecoder::OggDecoder(stb_vorbis* vorbis) : vorbis_(vorbis) {
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    sampleRate_ = static_cast<int>(info.sample_rate);
    channels_ = info.channels;
    const std::size_t total = stb_vorbis_stream_length_in_samples(vorbis_);
    const stb_vorbis_comment comments = stb_vorbis_get_comment(vorbis_);
    constexpr std::string_view kTag = "LOOPSTART=";
    for (int i = 0; i < comments.comment_list_length; ++i) {
        const std::string_view c = comments.comment_list[i];
        if (c.size() <= kTag.size() || c.substr(0, kTag.size()) != kTag) continue;
        std::size_t at = 0;
        const auto [end, error] = std::from_chars(c.data() + kTag.size(), c.data() + c.size(), at);
        // The whole value must be a number below the length, which keeps the subtraction below
        // from wrapping; "LOOPSTART=12x" is ignored. In a file of 44100 frames, "LOOPSTART=4410"
        // leaves 39690 frames to play.
        if (error == std::errc() && end == c.data() + c.size() && at < total) loopStart_ = at;
    }
    frames_ = total - loopStart_;
    if (loopStart_ > 0 && stb_vorbis_seek(vorbis_, static_cast<unsigned>(loopStart_)) == 0) {
        // A file that cannot seek plays its lead-in too.
        loopStart_ = 0;
        frames_ = total;
        stb_vorbis_seek_start(vorbis_);
    }
}

OggDecoder::~OggDecoder() {
    stb_vorbis_close(vorbis_);
}

std::size_t OggDecoder::Read(std::span<std::int16_t> out) {
    if (channels_ <= 0) return 0;
    // stb_vorbis takes the room in samples but returns frames per channel, hence the
    // multiplication: 2048 stereo samples of room give at most 1024 frames, reported as 2048.
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out.data(),
                                                                static_cast<int>(out.size()));
    return static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
}

bool OggDecoder::Rewind() {
    if (loopStart_ > 0) return stb_vorbis_seek(vorbis_, static_cast<unsigned>(loopStart_)) != 0;
    return stb_vorbis_seek_start(vorbis_) != 0;
}

}  // namespace bw

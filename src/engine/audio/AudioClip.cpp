/*
 * Turns the bytes of a WAV file into 16-bit mono samples held in memory. ReadWav loads the whole
 * file and passes it to ParseWav, which walks the chunks after the 12-byte header, takes channels
 * and rate from the fmt chunk, and returns once it has decoded a data chunk. Problems with the
 * file are thrown as std::runtime_error, starting with the path or the caller's `where`.
 */
#include "engine/audio/AudioClip.hpp"

#include <atomic>
#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bw {

namespace {

// Atomic, so clips built on different threads still get different ids.
std::atomic<std::uint64_t> g_nextId{1};

// Shifting the bytes together makes the result independent of the host's byte order and of p's
// alignment: 44 AC 00 00 gives 44100. The caller must have checked that four bytes are there.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(g_nextId++) {
    assert(sampleRate_ > 0);
}

AudioClip AudioClip::ReadWav(const std::string& path, std::string name) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open the file");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    return ParseWav(bytes, std::move(name), path);
}

AudioClip AudioClip::ParseWav(std::span<const unsigned char> bytes, std::string name,
                              const std::string& where) {
    auto fail = [&](const std::string& problem) { return std::runtime_error(where + ": " + problem); };
    // The size test comes first so that the comparisons stay inside a short input.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file (no RIFF/WAVE header)");

    int channels = 0;
    int sampleRate = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // Comparing with the bytes left avoids a sum that could overflow; the loop condition
        // guarantees body <= bytes.size(), so the subtraction cannot wrap.
        if (size > bytes.size() - body)
            throw fail("chunk \"" + std::string(chunk, chunk + 4) + "\" runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) throw fail("the fmt chunk is too short");
            const unsigned char* f = bytes.data() + body;
            std::uint16_t format = U16(f);
            // 26 is the end of the two bytes read at offset 24.
            if (format == kExtensible && size >= 26)
                format = U16(f + 24);  // the sub-format's first two bytes
            channels = U16(f + 2);
            sampleRate = static_cast<int>(U32(f + 4));
            const int bits = U16(f + 14);
            if (format != kPcm)
                throw fail("only PCM samples are supported (format " + std::to_string(format) + ")");
            if (bits != 16)
                throw fail("only 16-bit samples are supported, not " + std::to_string(bits) + "-bit");
            if (channels != 1 && channels != 2)
                throw fail("only mono or stereo is supported, not " + std::to_string(channels) + " channels");
            if (sampleRate <= 0) throw fail("the sample rate must be positive");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw fail("the data chunk comes before the fmt chunk");
            // A frame holds one sample per channel. In stereo that is 4 bytes, so a 10-byte chunk
            // gives 2 frames and its last 2 bytes are ignored.
            const std::size_t frames = size / (2u * static_cast<unsigned>(channels));
            std::vector<std::int16_t> samples(frames);
            const unsigned char* d = bytes.data() + body;
            for (std::size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<std::int16_t>(
                        U16(d + (i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
                // The sum is kept in an int because two samples can exceed 16 bits; their average
                // fits again. Division rounds toward zero: 100 and -103 give -1.
                samples[i] = static_cast<std::int16_t>(sum / channels);
            }
            if (samples.empty()) throw fail("the file holds no samples");
            return AudioClip(std::move(name), sampleRate, std::move(samples));
        }
        // A size of 5 moves on by 6.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    throw fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace bw

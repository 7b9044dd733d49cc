/*
 * Encodes 16-bit mono samples into an Ogg Vorbis file on disk. Write passes its samples straight
 * to Encode, while WriteLoop first puts a copy of the loop's tail in front and tells Encode where
 * the loop proper begins. Encode then feeds the samples in chunks through libvorbis, packs the
 * resulting packets into Ogg pages and writes each page as it fills. Failures to set up the
 * encoder, create the file or write it are thrown as std::runtime_error, with the library states
 * and the file released on the way out.
 */
#include "soundgen/OggFile.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bw::soundgen {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The libvorbis and libogg states of one file, released in the right order whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These two flags stay false until the matching init calls have run, so a throw before then,
    // such as a refused sample rate, leaves the untouched states alone.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // The block belongs to the dsp state and the dsp state points at info, so they are cleared in
    // that order, with info last.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// A page comes as two separate buffers, header then body, and both must be written in full; a
// short count throws.
void WritePage(std::FILE* file, const ogg_page& page, const std::string& path) {
    if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) !=
            static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) !=
            static_cast<std::size_t>(page.body_len))
        throw std::runtime_error(path + ": cannot write the file");
}

}  // namespace

void OggFile::Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                    float quality) {
    Encode(path, samples, sampleRate, quality, 0, false);
}

void OggFile::WriteLoop(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                        float quality) {
    // A loop shorter than kLoopLead is repeated whole: 1000 samples give a file of 2000 with
    // LOOPSTART at 1000.
    const std::size_t lead = std::min(kLoopLead, samples.size());
    std::vector<std::int16_t> file(samples.end() - static_cast<std::ptrdiff_t>(lead), samples.end());
    file.insert(file.end(), samples.begin(), samples.end());
    Encode(path, file, sampleRate, quality, lead, true);
}

void OggFile::Encode(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                     float quality, std::size_t loopStart, bool loop) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0)
        throw std::runtime_error(path + ": libvorbis refuses mono at " + std::to_string(sampleRate) + " Hz");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "bw_soundgen");
    if (loop) vorbis_comment_add_tag(&e.comment, "LOOPSTART", std::to_string(loopStart).c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    // A fixed serial number: the same samples give the same file on every build.
    ogg_stream_init(&e.stream, 0x62770001);
    e.streamReady = true;

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error(path + ": cannot create the file");

    // Vorbis wants its three headers first and in this order. Flushing forces them out so that
    // audio starts on a fresh page.
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) WritePage(file.get(), page, path);

    constexpr std::size_t kChunk = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // With 10000 samples the counts run 4096, 4096, 1808 and then 0, and the zero is what
        // tells libvorbis to finish.
        const std::size_t count = std::min(kChunk, samples.size() - done);
        if (count == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = samples[done + i] / 32768.0f;
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            // One block may yield no packet or several, and a packet need not complete a page,
            // hence the nested loops.
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    WritePage(file.get(), page, path);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (count == 0 && !ended) {
            // Everything is out; flush whatever page is left.
            while (ogg_stream_flush(&e.stream, &page) != 0) WritePage(file.get(), page, path);
            ended = true;
        }
    }
    // Buffered bytes are pushed out here, while a write error can still be thrown; the closer runs
    // in a destructor.
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": cannot write the file");
}

}  // namespace bw::soundgen

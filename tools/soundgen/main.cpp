// Writes the game's sound clips, NAME.wav for every row of the sound table, and its music and
// ambience, NAME.ogg for every row of the music table, into a folder, with a clips.txt and a
// music.txt listing them (name, length in seconds, "loop" for loops). clips.txt is written last:
// the build uses it as its stamp.
//   bw_soundgen OUTPUT_FOLDER
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "soundgen/MusicTable.hpp"
#include "soundgen/OggFile.hpp"
#include "soundgen/SoundTable.hpp"
#include "soundgen/WavFile.hpp"

namespace {

std::uint32_t Seed(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bw::soundgen;
    if (argc != 2) {
        std::cerr << "usage: bw_soundgen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        std::ofstream index(folder / "clips.txt.part", std::ios::trunc);
        std::ofstream music(folder / "music.txt", std::ios::trunc);
        for (const SoundRecipe& recipe : SoundTable::All()) {
            const std::vector<std::int16_t> samples =
                recipe.make(Seed(recipe.name)).Finish(recipe.peak, recipe.loop);
            WavFile::Write((folder / (recipe.name + ".wav")).string(), samples, Synth::kSampleRate);
            index << recipe.name << ' ' << static_cast<double>(samples.size()) / Synth::kSampleRate
                  << (recipe.loop ? " loop" : "") << '\n';
        }
        for (const SoundRecipe& recipe : MusicTable::All()) {
            const std::vector<std::int16_t> samples =
                recipe.make(Seed(recipe.name)).Finish(recipe.peak, recipe.loop);
            const std::string path = (folder / (recipe.name + ".ogg")).string();
            if (recipe.loop)
                OggFile::WriteLoop(path, samples, Synth::kSampleRate);
            else
                OggFile::Write(path, samples, Synth::kSampleRate);
            music << recipe.name << ' ' << static_cast<double>(samples.size()) / Synth::kSampleRate
                  << (recipe.loop ? " loop" : "") << '\n';
        }
        music.close();
        if (!music) throw std::runtime_error((folder / "music.txt").string() + ": cannot write the file");
        index.close();
        if (!index) throw std::runtime_error((folder / "clips.txt").string() + ": cannot write the file");
        // Renamed last, so that an interrupted run leaves no stamp and the build runs it again.
        std::filesystem::rename(folder / "clips.txt.part", folder / "clips.txt");
    } catch (const std::exception& e) {
        std::cerr << "bw_soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

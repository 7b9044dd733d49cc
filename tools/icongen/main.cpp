// Draws the game's application icon at every hicolor size the desktop asks for:
// OUTPUT_FOLDER/hicolor/NxN/apps/brindlewick.png, the 256 × 256 one written last as the stamp.
//   bw_icongen OUTPUT_FOLDER
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "spritegen/Raster.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using bw::spritegen::Raster;
using bw::spritegen::Rgba;

// The stamp size comes last.
constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A night-blue tile with a guard's yellow view cone sweeping towards the hooded thief, who stays
// just outside it beside a gold chest. Small sizes drop the chest so the two main shapes stay clear.
void Paint(Raster& r) {
    const bool small = r.Size() < 32;
    r.Fill(Raster::Box(0.04f, 0.04f, 0.96f, 0.96f, 0.2f), {0.10f, 0.12f, 0.22f, 1});
    r.Fill(Raster::Box(0.08f, 0.08f, 0.92f, 0.92f, 0.17f), {0.14f, 0.17f, 0.30f, 1});
    // The view cone from the guard at the top left.
    r.Fill(Raster::Polygon({0.22f, 0.24f, 0.92f, 0.44f, 0.62f, 0.90f}), {1.0f, 0.86f, 0.35f, 0.45f});
    r.Fill(Raster::Disc(0.22f, 0.24f, 0.11f), {0.85f, 0.25f, 0.22f, 1});
    r.Fill(Raster::Disc(0.22f, 0.24f, 0.05f), {0.98f, 0.80f, 0.70f, 1});
    // The thief: a dark hood with a light face and a scarf.
    r.Fill(Raster::Disc(0.34f, 0.70f, 0.18f), {0.05f, 0.06f, 0.10f, 1});
    r.Fill(Raster::Disc(0.36f, 0.68f, 0.09f), {0.95f, 0.78f, 0.62f, 1});
    r.Fill(Raster::Box(0.24f, 0.76f, 0.46f, 0.82f, 0.03f), {0.55f, 0.82f, 0.95f, 1});
    if (!small) {
        r.Fill(Raster::Box(0.66f, 0.68f, 0.86f, 0.84f, 0.03f), {0.85f, 0.60f, 0.15f, 1});
        r.Fill(Raster::Box(0.66f, 0.68f, 0.86f, 0.73f, 0.03f), {0.65f, 0.40f, 0.10f, 1});
        r.Glow(0.76f, 0.70f, 0.14f, {1.0f, 0.95f, 0.6f, 0.7f});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bw_icongen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
        for (int size : kSizes) {
            Raster raster(size);
            Paint(raster);
            std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const Rgba& c = raster.At(x, y);
                    unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
                    p[0] = Byte(c.r);
                    p[1] = Byte(c.g);
                    p[2] = Byte(c.b);
                    p[3] = Byte(c.a);
                }
            const std::string side = std::to_string(size);
            const std::filesystem::path folder = root / (side + "x" + side) / "apps";
            std::filesystem::create_directories(folder);
            const std::string png = (folder / "brindlewick.png").string();
            if (stbi_write_png(png.c_str(), size, size, 4, pixels.data(), size * 4) == 0)
                throw std::runtime_error(png + ": cannot write the file");
        }
    } catch (const std::exception& e) {
        std::cerr << "bw_icongen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

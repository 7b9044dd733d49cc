// Draws the game's sprite atlas: atlas.png (every picture of the sprite table in a grid of square
// cells) and atlas.json (each name's cell in pixels, top left origin), written last as the stamp.
//   bw_spritegen OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "spritegen/Raster.hpp"
#include "spritegen/SpriteTable.hpp"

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

// Each 64-pixel cell holds a 60-pixel picture, since kPadding takes 2 pixels from every side.
constexpr int kCell = 64;
constexpr int kColumns = 8;
// A transparent border inside each cell keeps neighbours from bleeding in when filtered.
constexpr int kPadding = 2;

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bw::spritegen;
    if (argc != 2) {
        std::cerr << "usage: bw_spritegen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const auto& table = SpriteTable::All();
        // Rounds up so that a part-filled last row still gets its cells: 58 pictures give (58 + 7)
        // / 8 = 8 rows, and an exact multiple adds none.
        const int rows = static_cast<int>((table.size() + kColumns - 1) / kColumns);
        const int width = kColumns * kCell, height = rows * kCell;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
        std::ofstream index(folder / "atlas.json.part", std::ios::trunc);
        index << "{\n  \"width\": " << width << ", \"height\": " << height << ",\n  \"sprites\": {\n";
        const int inner = kCell - 2 * kPadding;
        for (std::size_t i = 0; i < table.size(); ++i) {
            Raster raster(inner);
            table[i].paint(raster);
            // Entries fill the grid row by row: entry 8 falls in column 0 of row 1, so its picture
            // starts at x 2, y 66.
            const int x0 = static_cast<int>(i % kColumns) * kCell + kPadding;
            const int y0 = static_cast<int>(i / kColumns) * kCell + kPadding;
            for (int y = 0; y < inner; ++y) {
                for (int x = 0; x < inner; ++x) {
                    const Rgba& c = raster.At(x, y);
                    unsigned char* p = &pixels[(static_cast<std::size_t>(y0 + y) * width + x0 + x) * 4];
                    p[0] = Byte(c.r);
                    p[1] = Byte(c.g);
                    p[2] = Byte(c.b);
                    p[3] = Byte(c.a);
                }
            }
            // The last entry gets no comma because JSON allows no trailing one. Names are written
            // unescaped, so they must hold no quotes or backslashes.
            index << "    \"" << table[i].name << "\": [" << x0 << ", " << y0 << ", " << inner << ", "
                  << inner << "]" << (i + 1 < table.size() ? ",\n" : "\n");
        }
        index << "  }\n}\n";
        const std::string png = (folder / "atlas.png").string();
        if (stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4) == 0)
            throw std::runtime_error(png + ": cannot write the file");
        // Closing flushes the buffered text, so a late write error shows in the stream state; the
        // check has to follow it and come before the rename.
        index.close();
        if (!index) throw std::runtime_error((folder / "atlas.json").string() + ": cannot write the file");
        // Reached only after both outputs are written, so a run that fails earlier leaves any
        // existing atlas.json in place.
        std::filesystem::rename(folder / "atlas.json.part", folder / "atlas.json");
    } catch (const std::exception& e) {
        std::cerr << "bw_spritegen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

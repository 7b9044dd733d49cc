// The atlas the build draws (tools/spritegen): every name the game and its scenes use, each with a
// picture in its cell.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/guards/SmileController.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// Reads the index and the picture separately, checks that they agree on the size, then looks up
// each name's cell and counts its opaque pixels. A name missing from the index, an empty cell and
// a cell reaching past the right or bottom edge each fail under that name.
TEST(SpriteAtlasContentTest, EveryNameHasAPictureInsideTheAtlas) {
    const fs::path folder = BW_SPRITES_DIR;
    std::ifstream in(folder / "atlas.json");
    ASSERT_TRUE(in) << folder / "atlas.json";
    const nlohmann::json index = nlohmann::json::parse(in);
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so a pixel takes 4 bytes
    // and its alpha is at offset 3 in the sums below.
    unsigned char* pixels = stbi_load((folder / "atlas.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, index.at("width").get<int>());
    EXPECT_EQ(height, index.at("height").get<int>());

    std::vector<std::string> names = {"circle",        "ring",           "disc_soft",
                                      "star",          "star_empty",     "coin",
                                      "key",           "chest",          "lock",
                                      "gem",           "crown",          "ad_video",
                                      "close",         "play",           "restart",
                                      "home",          "arrow_left",     "arrow_right",
                                      "check",         "heart",          "skull",
                                      "spot",          "bubble",         "joystick_base",
                                      "joystick_knob", "shine",          "joystick_handle",
                                      "prompt_finger", "prompt_infinity"};
    // Emotes come from the game's own list, so a smile added there needs an "emote_" picture here
    // too.
    for (const std::string& emote : SmileController::kSmiles.Values()) names.push_back("emote_" + emote);

    const auto& sprites = index.at("sprites");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sprites.contains(name));
        const auto& r = sprites.at(name);
        // A cell is stored as left, top, width and height in pixels, with rows counted from the
        // top as stb_image returns them.
        const int x = r.at(0), y = r.at(1), w = r.at(2), h = r.at(3);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // These stop the test before the loops below read past the right or bottom edge.
        ASSERT_LE(x + w, width);
        ASSERT_LE(y + h, height);
        int seen = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                seen += pixels[(static_cast<std::size_t>(j) * width + i) * 4 + 3] > 128;
        // Something of the picture shows (the thinnest, the ring, covers about a tenth of its cell).
        EXPECT_GT(seen, w * h / 20);
        // A clear row above each picture, so neighbours do not bleed into each other when filtered.
        ASSERT_GE(y, 1);
        // Alpha is never negative, so the sum is 0 only if each pixel of that row is fully
        // transparent.
        int above = 0;
        for (int i = x; i < x + w; ++i)
            above += pixels[(static_cast<std::size_t>(y - 1) * width + i) * 4 + 3];
        EXPECT_EQ(above, 0);
    }
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace bw::test

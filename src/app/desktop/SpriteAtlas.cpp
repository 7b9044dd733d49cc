/*
 * Loads a picture and its JSON index into one mipmapped GL texture and a table of named
 * rectangles. The constructor does all the reading and needs a current GL context; afterwards Find
 * only looks up the table, and its result is meant for sampling Texture().
 */
#include "app/desktop/SpriteAtlas.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

// The single translation unit that compiles the PNG reader; its code is not ours to warn about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#ifndef BW_SPRITES_DIR
#define BW_SPRITES_DIR "sprites"
#endif

namespace bw {

std::string SpriteAtlas::DefaultFolder() {
    return BW_SPRITES_DIR;
}

SpriteAtlas::SpriteAtlas(const std::string& folder) {
    const std::filesystem::path dir(folder);
    const std::string png = (dir / "atlas.png").string();
    const std::string json = (dir / "atlas.json").string();
    std::ifstream in(json);
    if (!in) throw std::runtime_error("cannot read the sprite atlas index " + json);
    nlohmann::json index;
    // Parse errors are rethrown as runtime_error with the path in front, so callers catch one
    // type.
    try {
        in >> index;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(json + ": " + e.what());
    }
    int width = 0, height = 0, channels = 0;
    // Four channels are forced whatever the PNG holds, to match the GL_RGBA upload below.
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) throw std::runtime_error("cannot read the sprite atlas " + png);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    try {
        // Pixel rectangles become fractions of the picture: in a 512×256 atlas, [128, 64, 64, 32]
        // is stored as (0.25, 0.25, 0.125, 0.125).
        for (const auto& [name, r] : index.at("sprites").items())
            rects_.emplace(name, glm::vec4(r.at(0).get<float>() / w, r.at(1).get<float>() / h,
                                           r.at(2).get<float>() / w, r.at(3).get<float>() / h));
    } catch (const nlohmann::json::exception& e) {
        // The pixels have no owner to free them when the exception leaves.
        stbi_image_free(pixels);
        throw std::runtime_error(json + ": " + e.what());
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

SpriteAtlas::~SpriteAtlas() {
    glDeleteTextures(1, &texture_);
}

// On a miss uvRect is left untouched; UiRenderer relies on this to keep its default whole
// rectangle.
bool SpriteAtlas::Find(const std::string& name, glm::vec4& uvRect) const {
    auto it = rects_.find(name);
    if (it == rects_.end()) return false;
    uvRect = it->second;
    return true;
}

}  // namespace bw

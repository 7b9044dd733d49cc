#pragma once

#include <map>
#include <string>

#include <epoxy/gl.h>
#include <glm/vec4.hpp>

namespace bw {

// The game's sprite atlas as one texture: atlas.png with the atlas.json index that tools/spritegen
// writes at build time. Shared by the scene and the UI renderers.
class SpriteAtlas {
public:
    // The folder the build writes the atlas into.
    static std::string DefaultFolder();

    // Throws std::runtime_error naming the file when the picture or the index cannot be read.
    explicit SpriteAtlas(const std::string& folder);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    GLuint Texture() const { return texture_; }
    // The sprite's rectangle in texture coordinates (u, v of its top-left corner, then width and
    // height; v grows downwards as in the picture). False for a name the atlas does not have.
    bool Find(const std::string& name, glm::vec4& uvRect) const;
    std::size_t Count() const { return rects_.size(); }

private:
    GLuint texture_ = 0;
    std::map<std::string, glm::vec4, std::less<>> rects_;
};

}  // namespace bw

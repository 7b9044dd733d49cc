#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/math/Color.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/ui/UiRect.hpp"

namespace bw {

class Engine;
class GlProgram;
class Image;
class Text;

// Draws the canvases over the scene, back to front as UiEventSystem lists them: plain images as
// solid rectangles, texts through SDL2_ttf. Added after the scene renderer so it draws on top.
class UiRenderer final : public EngineSystem {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error when SDL2_ttf cannot start or the font cannot be opened.
    explicit UiRenderer(Engine& engine);
    ~UiRenderer() override;

    void Render() override;

    std::size_t CachedTextCount() const { return texts_.size(); }

private:
    struct TextTexture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        GLuint outlineTexture = 0;  // the glyphs grown by `outline` pixels on each side
        int outline = 0;
        bool used = false;
    };
    // A string at a pixel size, with or without outline, rendered once and kept while it is drawn.
    using TextKey = std::tuple<std::string, int, bool>;

    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    void DrawQuad(const UiRect& rect, const Color& color, GLuint texture);
    TTF_Font* Font(int pixelSize, int outline);
    GLuint Upload(SDL_Surface* surface, int& width, int& height);
    TextTexture* TextureFor(const std::string& text, int pixelSize, bool outline);

    Engine& engine_;
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint white_ = 0;
    GLint uScreen_ = -1, uColor_ = -1, uTexture_ = -1;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
};

}  // namespace bw

#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/ui/UiRect.hpp"

namespace bw {

class Canvas;
class Engine;
class GlProgram;
class Graphic;
class Image;
class SceneRenderer;
class SpriteAtlas;
class Text;

// Draws the UI: first the world-space canvases inside the scene (with the scene renderer's camera
// and depth, so walls hide them), then the overlay canvases over everything, back to front as
// UiEventSystem lists them. Images are solid or sprites of the atlas, whole or filled (radial
// clockwise from the top, horizontal from the left, vertical from the bottom); an image on a
// button darkens while a press on the button is held; the stick's images without a sprite of their
// own use the atlas's stick pictures. Texts go through SDL2_ttf in several lines where they hold
// line breaks or do not fit their rectangle's width, aligned in the rectangle, outlined on request.
// Added after the scene renderer so it draws on top.
class UiRenderer final : public EngineSystem {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The focused control's frame (canvas units), its colour, and how much the control brightens.
    static constexpr float kFocusFrame = 12.0f;
    static constexpr Color kFocusColor{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr float kFocusShade = 1.15f;
    // How much a held button darkens.
    static constexpr float kPressedShade = 0.7f;
    // Texts on world-space canvases are rendered at this pixel size and scaled into place.
    static constexpr int kWorldTextPixels = 64;

    // Throws std::runtime_error when SDL2_ttf cannot start or the font cannot be opened. `scene`
    // (for world-space canvases) and `atlas` (for sprites) may be null.
    UiRenderer(Engine& engine, const SceneRenderer* scene, const SpriteAtlas* atlas);
    ~UiRenderer() override;

    void Render() override;

    std::size_t CachedTextCount() const { return texts_.size(); }
    // As for the scene renderer: this thread's CPU seconds and the wall time of the last Render.
    double LastCpuSeconds() const { return lastCpuSeconds_; }
    double LastWallSeconds() const { return lastWallSeconds_; }

private:
    struct TextTexture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        GLuint outlineTexture = 0;  // the glyphs grown by `outline` pixels on each side
        int outline = 0;
        bool used = false;
    };
    // A string at a pixel size and wrap width, aligned, with or without outline, rendered once and
    // kept while it is drawn.
    using TextKey = std::tuple<std::string, int, int, int, bool>;
    using TextProbe = std::tuple<std::string_view, int, int, int, bool>;
    // Compares keys and probes as probes: tuples of different element types have no ordering of
    // their own in every standard library.
    struct TextKeyLess {
        using is_transparent = void;
        static TextProbe View(const TextProbe& p) { return p; }
        static TextProbe View(const TextKey& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };

    void DrawCanvas(const Canvas& canvas, const glm::mat4& matrix, bool world);
    void DrawImage(const Image& image);
    void DrawText(const Text& text, bool world);
    void DrawQuad(const UiRect& rect, const Color& color, GLuint texture, const glm::vec4& uv = {0, 0, 1, 1},
                  const UiRect& local = {{0, 0}, {1, 1}}, float radial = -1);
    TTF_Font* Font(int pixelSize, int outline);
    GLuint Upload(SDL_Surface* surface, int& width, int& height);
    TextTexture* TextureFor(const std::string& text, int pixelSize, int wrapWidth, int align, bool outline);

    Engine& engine_;
    const SceneRenderer* scene_;
    const SpriteAtlas* atlas_;
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint white_ = 0;
    GLint uMatrix_ = -1, uColor_ = -1, uTexture_ = -1, uRadial_ = -1;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture, TextKeyLess> texts_;
    std::vector<Graphic*> graphics_;
    std::set<std::string, std::less<>> missingSprites_;  // reported once each
    double lastCpuSeconds_ = 0;
    double lastWallSeconds_ = 0;
};

}  // namespace bw

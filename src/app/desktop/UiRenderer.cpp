/*
 * Draws each canvas as a series of textured quads, one draw call per quad. Render sets the GL
 * state and walks the canvases; DrawCanvas sends each graphic to DrawImage or DrawText, and both
 * end in DrawQuad, which counts on the program, vertex array and matrix already being bound. Text
 * is rendered to textures through Font, TextureFor and Upload and cached in texts_. Render clears
 * the cache's used marks before drawing, DrawText sets them, and Render then drops the entries
 * left unmarked.
 */
#include "app/desktop/UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/CpuStopwatch.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/SpriteAtlas.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiNavigation.hpp"

namespace bw {

namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// A negative uRadial turns the sweep off. Passing x before y to atan measures the angle clockwise
// from straight up: the middle of the right edge has d = (0.5, 0), a quarter turn, so it shows
// once uRadial reaches 0.25.
const char* kFragmentShader = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uRadial;
out vec4 fragColor;
void main() {
    if (uRadial >= 0.0) {
        // Clockwise from the top of the rectangle.
        vec2 d = vLocal - vec2(0.5);
        float angle = atan(d.x, d.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle > uRadial * 6.2831853) discard;
    }
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

// Position, texture coordinates and local coordinates, two floats each.
constexpr int kFloatsPerVertex = 6;

// Reads SDL2_ttf's last error, so call it straight after the failing call, before another one
// replaces the message.
std::runtime_error TtfError(const std::string& what) {
    return std::runtime_error(what + ": " + TTF_GetError());
}

// The image on the joystick's own object is the base. A direct child is the knob if it is the
// handle, or whichever child it is when no handle is set. `sprite` is written only when the answer
// is true.
bool IsStickPicture(const Image& image, const char*& sprite) {
    const GameObject& o = image.GetGameObject();
    if (o.GetComponent<FixedJoystick>() != nullptr) {
        sprite = "joystick_base";
        return true;
    }
    const Transform* parent = o.GetTransform().Parent();
    if (parent != nullptr) {
        if (const auto* stick = parent->GetGameObject().GetComponent<FixedJoystick>()) {
            const RectTransform* handle = stick->handle.Get();
            if (handle == nullptr || &handle->GetGameObject() == &o) {
                sprite = "joystick_knob";
                return true;
            }
        }
    }
    return false;
}
}  // namespace

UiRenderer::UiRenderer(Engine& engine, const SceneRenderer* scene, const SpriteAtlas* atlas)
    : engine_(engine),
      scene_(scene),
      atlas_(atlas),
      program_(std::make_unique<GlProgram>(kVertexShader, kFragmentShader)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw TtfError("cannot start SDL2_ttf");
    // Open the font once now, so a missing font shows at start-up rather than at the first text.
    if (Font(16, 0) == nullptr) throw TtfError(std::string("cannot open the font ") + kFontPath);
    uMatrix_ = program_->Uniform("uMatrix");
    uColor_ = program_->Uniform("uColor");
    uTexture_ = program_->Uniform("uTexture");
    uRadial_ = program_->Uniform("uRadial");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Only reserves room for six vertices; DrawQuad replaces the storage for each quad. The
    // attribute pointers below refer to the buffer object, so they stay valid.
    glBufferData(GL_ARRAY_BUFFER, 6 * kFloatsPerVertex * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Attributes 0, 1 and 2 start at bytes 0, 8 and 16 of each 24-byte vertex, matching the
    // locations in the vertex shader.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(2 * i * sizeof(float)));
    }
    glBindVertexArray(0);
    // Plain rectangles sample a 1×1 white texture, so one shader draws both kinds.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the GL context still current. The fonts must be closed before TTF_Quit shuts the library
// down.
UiRenderer::~UiRenderer() {
    for (auto& [key, t] : texts_) {
        glDeleteTextures(1, &t.texture);
        if (t.outlineTexture != 0) glDeleteTextures(1, &t.outlineTexture);
    }
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    TTF_Quit();
}

// The outline is a state of the opened font, so each size and outline pair gets its own handle,
// owned by fonts_ until the destructor. A failed open returns null and is not remembered, so the
// next call tries again.
TTF_Font* UiRenderer::Font(int pixelSize, int outline) {
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

// Takes over `surface` and frees it on every path. Returns 0, with width and height untouched,
// when the conversion fails.
GLuint UiRenderer::Upload(SDL_Surface* surface, int& width, int& height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may be padded, so the row length comes from the pitch: 4 bytes per pixel, so a pitch of
    // 416 means 104 pixels per row even if the picture is only 101 wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // This is context-wide state; left set, it would skew later uploads that expect tightly packed
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return texture;
}

// The pointer leads into a std::map, so adding other texts does not move it; it holds until Render
// erases the entry. Null means the font or the rendering failed; nothing is cached then, and the
// next frame tries again.
UiRenderer::TextTexture* UiRenderer::TextureFor(const std::string& text, int pixelSize, int wrapWidth,
                                                int align, bool outline) {
    // Looked up without copying the string: a frame that shows the same texts allocates nothing.
    const TextProbe probe{text, pixelSize, wrapWidth, align, outline};
    if (auto it = texts_.find(probe); it != texts_.end()) return &it->second;
    TextKey key{text, pixelSize, wrapWidth, align, outline};
    // White glyphs, tinted by the graphic's colour when drawn. Lines break at line breaks and where
    // a word would pass the rectangle's width.
    const SDL_Color white{255, 255, 255, 255};
    const int wrappedAlign = align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                             : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                          : TTF_WRAPPED_ALIGN_RIGHT;
    // Texts of different alignment share a font handle, so the alignment is set before each
    // rendering.
    auto render = [&](int outlinePixels) -> SDL_Surface* {
        TTF_Font* font = Font(pixelSize, outlinePixels);
        if (font == nullptr) return nullptr;
        TTF_SetFontWrappedAlign(font, wrappedAlign);
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                              static_cast<Uint32>(std::max(wrapWidth, 0)));
    };
    SDL_Surface* surface = render(0);
    if (surface == nullptr) return nullptr;
    TextTexture t;
    t.texture = Upload(surface, t.width, t.height);
    if (t.texture == 0) return nullptr;
    if (outline) {
        // A fourteenth of the size in whole pixels, at least 1: size 12 gives 1, 28 gives 2 and 64
        // gives 4.
        t.outline = std::max(1, pixelSize / 14);
        int w = 0, h = 0;
        // The outline's own size is dropped, as DrawText works it out from the glyph texture and
        // the thickness. If this rendering fails, outlineTexture stays 0 and the text is drawn
        // without an outline.
        if (SDL_Surface* s = render(t.outline)) t.outlineTexture = Upload(s, w, h);
    }
    return &texts_.emplace(key, t).first->second;
}

void UiRenderer::DrawQuad(const UiRect& r, const Color& color, GLuint texture, const glm::vec4& uv,
                          const UiRect& l, float radial) {
    // Pictures come top row first: the top of the quad samples the top of the uv rectangle.
    const float u0 = uv.x, u1 = uv.x + uv.z, vTop = uv.y, vBottom = uv.y + uv.w;
    // Two triangles sharing the diagonal from bottom left to top right. y grows upwards here while
    // v grows downwards, so r.min.y goes with vBottom.
    const float v[6 * kFloatsPerVertex] = {
        r.min.x, r.min.y, u0, vBottom, l.min.x, l.min.y, r.max.x, r.min.y, u1, vBottom, l.max.x, l.min.y,
        r.max.x, r.max.y, u1, vTop,    l.max.x, l.max.y, r.min.x, r.min.y, u0, vBottom, l.min.x, l.min.y,
        r.max.x, r.max.y, u1, vTop,    l.max.x, l.max.y, r.min.x, r.max.y, u0, vTop,    l.min.x, l.max.y};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // New storage for every quad: the driver need not wait for the last draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1f(uRadial_, radial);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Picks the sprite, cuts the quad to the filled part, then tints it for focus and press. Without
// an atlas or a matching sprite, the white texture leaves a plain rectangle in the image's colour.
void UiRenderer::DrawImage(const Image& image) {
    const RectTransform* rt = image.GetRectTransform();
    if (rt == nullptr) return;
    UiRect r = rt->ScreenRect();
    glm::vec4 uv{0, 0, 1, 1};
    GLuint texture = white_;
    const char* stick = nullptr;
    std::string name = image.sprite;
    if (name.empty() && IsStickPicture(image, stick)) name = stick;
    if (!name.empty() && atlas_ != nullptr) {
        if (atlas_->Find(name, uv))
            texture = atlas_->Texture();
        else if (missingSprites_.insert(name).second)
            DebugLog::Warning("UI: the sprite atlas has no \"{}\"; drawn as a plain rectangle", name);
    }
    UiRect local{{0, 0}, {1, 1}};
    float radial = -1;
    if (image.type == Image::Type::Filled) {
        const float amount = image.FillAmount();
        // An empty fill draws nothing at all.
        if (amount <= 0.0f) return;
        if (image.fillMethod == Image::FillMethod::Radial360) {
            radial = amount;
        } else if (image.fillMethod == Image::FillMethod::Horizontal) {
            // The quad and its texture rectangle shrink together, so the picture is cut off, not
            // squeezed: 200 wide from x = 100 at 0.25 ends at x = 150 and shows the left quarter.
            r.max.x = r.min.x + r.Width() * amount;
            local.max.x = amount;
            uv.z *= amount;
        } else {
            r.max.y = r.min.y + r.Height() * amount;
            local.max.y = amount;
            // Filled from the bottom: the top of the shown part is lower in the picture.
            uv.y += uv.w * (1 - amount);
            // Must follow the line above, which needs the full height. With uv.y 0.2, uv.w 0.4 and
            // amount 0.25, uv.y becomes 0.5 and uv.w 0.1, so the bottom edge stays at 0.6.
            uv.w *= amount;
        }
    }
    Color color = image.color;
    const GameObject& o = image.GetGameObject();
    if (UiNavigation::Of(engine_).IsFocused(o) && image.type != Image::Type::Filled) {
        // The control the keys and the gamepad would press: a bright frame around it, drawn first.
        const float scale = image.GetCanvas() != nullptr ? image.GetCanvas()->ScaleFactor() : 1.0f;
        // Kept at 3 units or more so it stays visible on small canvases: a scale of 0.2 would give
        // only 2.4.
        const float frame = std::max(3.0f, kFocusFrame * scale);
        DrawQuad({r.min - frame, r.max + frame}, kFocusColor, white_);
        color = {std::min(1.0f, color.r * kFocusShade), std::min(1.0f, color.g * kFocusShade),
                 std::min(1.0f, color.b * kFocusShade), color.a};
    }
    if (const Button* button = o.GetComponent<Button>();
        button != nullptr && button->IsInteractable() && UiEventSystem::Of(engine_).IsPressed(o)) {
        // Applied after the focus tint, so a focused button held down shows about 0.8 of its
        // colour (1.15 × 0.7), or less where the brightening was capped.
        color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
    }
    DrawQuad(r, color, texture, uv, local, radial);
}

void UiRenderer::DrawText(const Text& text, bool world) {
    const RectTransform* rt = text.GetRectTransform();
    if (rt == nullptr || text.text.empty()) return;
    const Canvas* canvas = text.GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const UiRect area = rt->ScreenRect();
    // Drawing units per texture pixel: 1 on screen; in world space the text is rendered at a fixed
    // size and shrunk to its font size in canvas units.
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    float unit = 1.0f;
    if (!world) {
        // A panel scaled by its transforms (a popup popping in) takes its texts with it: they are
        // shaped at their full size and drawn at the panel's scale, so the lines break as they will
        // once it settles.
        const glm::vec2 frameScale = rt->ComputeFrame().scale;
        // `scale` is already in pixelSize, so it is divided out here: a frame scale of 1 on a
        // canvas scaled by 2 gives 0.5, and the full-size texture is drawn at half size. The
        // smaller axis is used, so glyphs keep their proportions.
        const float grow = std::min(std::abs(frameScale.x), std::abs(frameScale.y)) / scale;
        // Too small to see, and the wrap width below divides by this value.
        if (grow < 1e-3f) return;
        // Within the tolerance `unit` stays exactly 1, which the whole-pixel rounding below tests
        // for.
        if (std::abs(grow - 1.0f) > 1e-4f) unit = grow;
    }
    if (world) {
        pixelSize = kWorldTextPixels;
        unit = static_cast<float>(text.fontSize) / static_cast<float>(kWorldTextPixels);
    }
    const auto a = static_cast<int>(text.alignment);
    // The wrap width is in texture pixels: an area 300 wide at unit 0.5 wraps at 600. It is at
    // least 1 because SDL2_ttf takes 0 to mean breaking at line breaks only.
    const int wrap = std::max(1, static_cast<int>(area.Width() / unit));
    TextTexture* t = TextureFor(text.text, pixelSize, wrap, a % 3, text.outline);
    if (t == nullptr) return;
    t->used = true;
    const float w = static_cast<float>(t->width) * unit, h = static_cast<float>(t->height) * unit;
    // The alignment value counts row by row from the top left: a % 3 is the column and a / 3 the
    // row, so 5 is the right edge of the middle row.
    float x = a % 3 == 0 ? area.min.x : a % 3 == 1 ? area.Center().x - w * 0.5f : area.max.x - w;
    float y = a / 3 == 0 ? area.max.y - h : a / 3 == 1 ? area.Center().y - h * 0.5f : area.min.y;
    if (!world && unit == 1.0f) {
        // Whole pixels keep the glyphs crisp.
        x = std::round(x);
        y = std::round(y);
    }
    if (t->outlineTexture != 0) {
        const float o = static_cast<float>(t->outline) * unit;
        // Drawn first so the glyphs cover its inner part; the quad is larger by the outline on
        // each side, which keeps the two textures lined up.
        DrawQuad({{x - o, y - o}, {x + w + o, y + h + o}}, text.outlineColor, t->outlineTexture);
    }
    DrawQuad({{x, y}, {x + w, y + h}}, text.color, t->texture);
}

// The program must already be in use for the matrix to reach it. graphics_ is a member so its
// storage is reused from canvas to canvas. Graphics are drawn in the order collected, later ones
// on top; kinds other than Image and Text are passed over.
void UiRenderer::DrawCanvas(const Canvas& canvas, const glm::mat4& matrix, bool world) {
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(matrix));
    graphics_.clear();
    canvas.CollectGraphics(graphics_);
    for (Graphic* g : graphics_) {
        if (const auto* image = dynamic_cast<const Image*>(g))
            DrawImage(*image);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(*text, world);
    }
}

void UiRenderer::Render() {
    const CpuStopwatch stopwatch;
    const Screen& screen = Screen::Of(engine_);
    glViewport(0, 0, screen.Width(), screen.Height());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage adds up: half-transparent over opaque
    // stays at 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_->Id());
    // The sampler reads unit 0, and the next line makes that unit active so DrawQuad's binds land
    // there.
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (auto& [key, t] : texts_) t.used = false;
    UiEventSystem& ui = UiEventSystem::Of(engine_);

    if (scene_ != nullptr) {
        // In the scene: hidden behind walls, not hiding each other's edges.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        for (const Canvas* canvas : ui.WorldSpaceCanvases())
            DrawCanvas(*canvas, scene_->ViewProjection() * canvas->GetTransform().LocalToWorldMatrix(), true);
        // Depth clears obey this mask too, so leaving it off would keep a later clear from
        // working.
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    // One unit per pixel with the origin at the bottom left, the space ScreenRect is used in for
    // overlay canvases.
    const glm::mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(screen.Width()), 0.0f,
                                             static_cast<float>(screen.Height()), -1.0f, 1.0f);
    for (const Canvas* canvas : ui.CanvasesInDrawingOrder())
        if (canvas->IsActiveAndEnabled()) DrawCanvas(*canvas, pixels, false);

    // Strings not drawn this frame (an old counter value) are let go.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        // The textures must go before the entry, which holds their only names; erase then returns
        // the next entry to visit.
        glDeleteTextures(1, &it->second.texture);
        if (it->second.outlineTexture != 0) glDeleteTextures(1, &it->second.outlineTexture);
        it = texts_.erase(it);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Covers issuing the GL calls; the graphics processor may still be working on them.
    lastCpuSeconds_ = stopwatch.CpuSeconds();
    lastWallSeconds_ = stopwatch.WallSeconds();
}

}  // namespace bw

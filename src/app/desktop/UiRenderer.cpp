#include "app/desktop/UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/desktop/GlProgram.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiEventSystem.hpp"

namespace bw {

namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

std::runtime_error TtfError(const std::string& what) { return std::runtime_error(what + ": " + TTF_GetError()); }
}  // namespace

UiRenderer::UiRenderer(Engine& engine)
    : engine_(engine), program_(std::make_unique<GlProgram>(kVertexShader, kFragmentShader)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw TtfError("cannot start SDL2_ttf");
    // Open the font once now, so a missing font shows at start-up rather than at the first text.
    if (Font(16, 0) == nullptr) throw TtfError(std::string("cannot open the font ") + kFontPath);
    uScreen_ = program_->Uniform("uScreen");
    uColor_ = program_->Uniform("uColor");
    uTexture_ = program_->Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, 6 * 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    // Plain rectangles sample a 1×1 white texture, so one shader draws both kinds.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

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

TTF_Font* UiRenderer::Font(int pixelSize, int outline) {
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

GLuint UiRenderer::Upload(SDL_Surface* surface, int& width, int& height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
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

UiRenderer::TextTexture* UiRenderer::TextureFor(const std::string& text, int pixelSize, bool outline) {
    TextKey key{text, pixelSize, outline};
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    TTF_Font* font = Font(pixelSize, 0);
    if (font == nullptr) return nullptr;
    // White glyphs, tinted by the graphic's colour when drawn.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (surface == nullptr) return nullptr;
    TextTexture t;
    t.texture = Upload(surface, t.width, t.height);
    if (t.texture == 0) return nullptr;
    if (outline) {
        t.outline = std::max(1, pixelSize / 14);
        if (TTF_Font* outlined = Font(pixelSize, t.outline)) {
            int w = 0, h = 0;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlined, text.c_str(), white))
                t.outlineTexture = Upload(s, w, h);
        }
    }
    return &texts_.emplace(key, t).first->second;
}

void UiRenderer::DrawQuad(const UiRect& r, const Color& color, GLuint texture) {
    // Surfaces come top row first: the top of the quad samples v = 0.
    const float v[6 * 4] = {r.min.x, r.min.y, 0, 1, r.max.x, r.min.y, 1, 1, r.max.x, r.max.y, 1, 0,
                            r.min.x, r.min.y, 0, 1, r.max.x, r.max.y, 1, 0, r.min.x, r.max.y, 0, 0};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::DrawImage(const Image& image) {
    // Sprites need the game's atlas, which the desktop build does not load yet.
    if (!image.sprite.empty()) return;
    const RectTransform* rt = image.GetRectTransform();
    if (rt == nullptr) return;
    UiRect r = rt->ScreenRect();
    if (image.type == Image::Type::Filled) {
        float amount = image.FillAmount();
        if (amount <= 0.0f) return;
        if (image.fillMethod == Image::FillMethod::Horizontal) r.max.x = r.min.x + r.Width() * amount;
        if (image.fillMethod == Image::FillMethod::Vertical) r.max.y = r.min.y + r.Height() * amount;
    }
    DrawQuad(r, image.color, white_);
}

void UiRenderer::DrawText(const Text& text) {
    const RectTransform* rt = text.GetRectTransform();
    if (rt == nullptr || text.text.empty()) return;
    const Canvas* canvas = text.GetCanvas();
    float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    TextTexture* t = TextureFor(text.text, pixelSize, text.outline);
    if (t == nullptr) return;
    t->used = true;
    UiRect area = rt->ScreenRect();
    auto a = static_cast<int>(text.alignment);
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = a % 3 == 0 ? area.min.x : a % 3 == 1 ? area.Center().x - w * 0.5f : area.max.x - w;
    float y = a / 3 == 0 ? area.max.y - h : a / 3 == 1 ? area.Center().y - h * 0.5f : area.min.y;
    // Whole pixels keep the glyphs crisp.
    x = std::round(x);
    y = std::round(y);
    if (t->outlineTexture != 0) {
        float o = static_cast<float>(t->outline);
        DrawQuad({{x - o, y - o}, {x + w + o, y + h + o}}, text.outlineColor, t->outlineTexture);
    }
    DrawQuad({{x, y}, {x + w, y + h}}, text.color, t->texture);
}

void UiRenderer::Render() {
    const Screen& screen = Screen::Of(engine_);
    glViewport(0, 0, screen.Width(), screen.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_->Id());
    glUniform2f(uScreen_, static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (auto& [key, t] : texts_) t.used = false;
    for (Graphic* g : UiEventSystem::Of(engine_).GraphicsInDrawingOrder()) {
        if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image);
        else if (const auto* text = dynamic_cast<const Text*>(g)) DrawText(*text);
    }
    // Strings not drawn this frame (an old counter value) are let go.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        if (it->second.outlineTexture != 0) glDeleteTextures(1, &it->second.outlineTexture);
        it = texts_.erase(it);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace bw

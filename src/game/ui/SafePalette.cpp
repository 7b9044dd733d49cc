/*
 * Rewrites the colours of cones, camera spots and lasers in place after the frame's other updates.
 * LateUpdate reads each drawn colour back, passes it through Remap and writes the result, so Remap
 * has to accept its own output as input. The applied_ flag keeps the object searches from running
 * when the palette is off and nothing is left to undo.
 */
#include "game/ui/SafePalette.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/guards/ViewVisual.hpp"
#include "game/ui/Settings.hpp"

namespace bw {

namespace {

struct Pair {
    Color standard;
    Color safe;
};

Color Bytes(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

const Pair* Pairs(std::size_t& count) {
    // The cones' blue, red, yellow and green, then the sirens' red and blue. Every safe colour is
    // distinct, so that turning the setting off finds the game's colour again.
    static const Pair pairs[] = {
        {Bytes(81, 116, 173), Bytes(0, 114, 178)},  {Bytes(173, 114, 81), Bytes(213, 94, 0)},
        {Bytes(173, 171, 81), Bytes(240, 228, 66)}, {Bytes(80, 150, 40), Bytes(0, 158, 115)},
        {Bytes(255, 0, 0), Bytes(200, 80, 0)},      {Bytes(0, 0, 255), Bytes(86, 180, 233)},
    };
    count = std::size(pairs);
    return pairs;
}

float Distance2(const Color& a, const Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

}  // namespace

Color SafePalette::Remap(const Color& color, bool safe) {
    // The limit is on the summed squares, so one channel alone may be off by 8 of 255 (0.00098
    // against 0.0012) but not by 9 (0.00125). The closest two table colours, (213, 94, 0) and
    // (200, 80, 0), lie about 19 apart, more than twice the reach of about 8.8, so no colour
    // matches two entries. A new pair should keep that distance.
    constexpr float kNear2 = 0.02f * 0.02f * 3.0f;  // within about 5 of 255 on each channel
    std::size_t count = 0;
    const Pair* pairs = Pairs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Pair& p = pairs[i];
        // Testing both sides makes a repeated call harmless: a safe colour stays as it is while
        // the setting is on, and turns back into the standard one when it is off.
        if (Distance2(color, p.standard) <= kNear2 || Distance2(color, p.safe) <= kNear2) {
            Color out = safe ? p.safe : p.standard;
            // A fade in transparency therefore still shows.
            out.a = color.a;
            return out;
        }
    }
    return color;
}

void SafePalette::LateUpdate() {
    const bool safe = Settings::Current().colorBlindPalette;
    // On the first frame after the setting goes off, applied_ is still true, so one more pass runs
    // and puts the standard colours back; later frames return here.
    if (!safe && !applied_) return;
    applied_ = safe;
    Engine& engine = GetGameObject().GetEngine();
    for (ViewVisual* v : engine.FindObjectsOfType<ViewVisual>())
        if (MeshRenderer* r = v->meshRenderer.Get()) r->SetMaterialColor(Remap(r->MaterialColor(), safe));
    for (CameraPoint* c : engine.FindObjectsOfType<CameraPoint>())
        if (SpriteRenderer* s = c->spriteRenderer.Get()) s->SetTint(Remap(s->Tint(), safe));
    for (LaserStand* l : engine.FindObjectsOfType<LaserStand>())
        for (const Ref<LineRenderer>& light : l->lights)
            if (LineRenderer* r = light.Get()) r->SetMaterialColor(Remap(r->MaterialColor(), safe));
}

void SafePalette::Register(ComponentRegistry& registry) {
    if (registry.Contains("SafePalette")) return;
    registry.Register<SafePalette>("SafePalette");
}

}  // namespace bw

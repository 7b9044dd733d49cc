/*
 * Builds the list of named paint functions from which the atlas pictures are drawn. Each entry
 * pairs a name with a callable that fills shapes into a Raster handed to it, in unit-square
 * coordinates, so a recipe does not depend on the pixel size. Small helpers hold parts that
 * several pictures share, such as the face and its mouths. Later fills cover earlier ones, so the
 * order of lines inside a recipe matters. The list is built on the first request and shared
 * afterwards; painting happens only when a caller runs an entry.
 */
#include "spritegen/SpriteTable.hpp"

#include <cmath>

namespace bw::spritegen {

namespace {

using R = Raster;

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.12f, 0.10f, 0.12f, 1};
const Rgba kGold{1.0f, 0.80f, 0.15f, 1};
const Rgba kGoldDark{0.80f, 0.55f, 0.05f, 1};
const Rgba kFace{1.0f, 0.82f, 0.25f, 1};
const Rgba kRed{0.90f, 0.20f, 0.20f, 1};
const Rgba kBlue{0.35f, 0.65f, 1.0f, 1};
const Rgba kWood{0.62f, 0.38f, 0.18f, 1};
const Rgba kWoodDark{0.40f, 0.22f, 0.10f, 1};
// The one palette colour that is not opaque: at alpha 0.8 some of the skin beneath shows through
// the cheeks.
const Rgba kPink{1.0f, 0.45f, 0.55f, 0.8f};

// The skin disc is 0.04 smaller than the ink disc, which leaves the outline. Both discs cover what
// lies under them, so features go on after this call.
void Face(Raster& r, Rgba skin = kFace) {
    r.Fill(R::Disc(0.5f, 0.5f, 0.46f), kInk);
    r.Fill(R::Disc(0.5f, 0.5f, 0.42f), skin);
}
void DotEyes(Raster& r, float y = 0.40f, float size = 0.06f) {
    r.Fill(R::Disc(0.36f, y, size), kInk);
    r.Fill(R::Disc(0.64f, y, size), kInk);
}
// Angles run clockwise from the top, so 120 to 240 is centred on 180, the bottom of the circle,
// and the ends of the mouth turn up.
void Smile(Raster& r, float width = 0.07f) {
    r.Fill(R::Arc(0.5f, 0.48f, 0.24f, width, 120, 240), kInk);
}
// The sweep from 320 to 40 passes through the top, 80 degrees in all, so the start is larger than
// the end on purpose. The centre sits low at 0.85 to bring the top of the arc to about 0.63, where
// a mouth belongs.
void Frown(Raster& r) {
    r.Fill(R::Arc(0.5f, 0.85f, 0.22f, 0.06f, 320, 40), kInk);
}
// Each disc loses its upper part to a box as wide as the picture, which gives the mouth a flat top
// edge at y 0.6 and the red part one at 0.7.
void OpenMouth(Raster& r) {
    r.Fill(R::Minus(R::Disc(0.5f, 0.58f, 0.2f), R::Box(0, 0, 1, 0.6f)), kInk);
    r.Fill(R::Minus(R::Disc(0.5f, 0.72f, 0.1f), R::Box(0, 0, 1, 0.7f)), kRed);
}
// Takes the heights of the brow ends nearest to and farthest from the nose. As y grows downwards,
// inner greater than outer slants the brows down to the middle: 0.36 and 0.26 make a drop of 0.10.
void Brows(Raster& r, float inner, float outer) {
    r.Fill(R::Line(0.24f, outer, 0.44f, inner, 0.06f), kInk);
    r.Fill(R::Line(0.56f, inner, 0.76f, outer, 0.06f), kInk);
}
void KeyShape(Raster& r, Rgba color) {
    r.Fill(R::Ring(0.32f, 0.5f, 0.2f, 0.09f), color);
    // The shaft starts at 0.48, inside the ring's right edge near 0.52, so the two join without a
    // gap.
    r.Fill(R::Box(0.48f, 0.45f, 0.92f, 0.55f), color);
    r.Fill(R::Box(0.72f, 0.55f, 0.80f, 0.70f), color);
    r.Fill(R::Box(0.84f, 0.55f, 0.92f, 0.66f), color);
}
void ChestShape(Raster& r) {
    // The dark box goes first: the panels are inset by 0.04, and what they leave bare becomes the
    // frame and the seam between y 0.50 and 0.54. The gold clasp comes last because it lies across
    // that seam.
    r.Fill(R::Box(0.12f, 0.30f, 0.88f, 0.85f, 0.06f), kWoodDark);
    r.Fill(R::Box(0.16f, 0.34f, 0.84f, 0.50f, 0.04f), kWood);
    r.Fill(R::Box(0.16f, 0.54f, 0.84f, 0.81f, 0.04f), kWood);
    r.Fill(R::Box(0.44f, 0.44f, 0.56f, 0.62f, 0.02f), kGold);
}
void Exclamation(Raster& r, Rgba color) {
    // The round ends add half the width, so the stroke reaches from 0.12 to 0.68 and leaves a gap
    // of 0.04 above the dot, which begins at 0.72.
    r.Fill(R::Line(0.5f, 0.2f, 0.5f, 0.6f, 0.16f), color);
    r.Fill(R::Disc(0.5f, 0.8f, 0.08f), color);
}
void Question(Raster& r, Rgba color) {
    // The hook turns clockwise from the left over the top to the lower right, 240 degrees. It ends
    // near (0.60, 0.53), close enough to the next stroke's start for the two to run together.
    r.Fill(R::Arc(0.5f, 0.36f, 0.2f, 0.11f, 270, 150), color);
    r.Fill(R::Line(0.56f, 0.5f, 0.5f, 0.62f, 0.11f), color);
    r.Fill(R::Disc(0.5f, 0.8f, 0.07f), color);
}
void Bubble(Raster& r) {
    // The tail starts at y 0.76, just above the body's lower edge at 0.78, so the union has no gap
    // between them.
    r.Fill(R::Union(R::Box(0.06f, 0.06f, 0.94f, 0.78f, 0.2f),
                    R::Polygon({0.38f, 0.76f, 0.62f, 0.76f, 0.5f, 0.96f})),
           kWhite);
}

std::vector<SpriteRecipe> MakeTable() {
    std::vector<SpriteRecipe> t;
    // The order of the calls sets the order of the entries, and with it each picture's cell in the
    // atlas. Names become keys in the JSON index, so each must be unique.
    auto add = [&](std::string name, std::function<void(Raster&)> paint) {
        t.push_back({std::move(name), std::move(paint)});
    };
    add("circle", [](Raster& r) { r.Fill(R::Disc(0.5f, 0.5f, 0.48f), kWhite); });
    add("ring", [](Raster& r) { r.Fill(R::Ring(0.5f, 0.5f, 0.48f, 0.1f), kWhite); });
    add("disc_soft", [](Raster& r) { r.Glow(0.5f, 0.5f, 0.5f, kWhite); });
    // The centre is lowered to 0.53 because a star with its point up reaches farther above its
    // centre than below: it spans about 0.05 to 0.92.
    add("star", [](Raster& r) { r.Fill(R::Star(0.5f, 0.53f, 0.48f, 0.2f), kWhite); });
    add("star_empty", [](Raster& r) {
        // Subtracting the smaller star leaves the middle transparent; painting a second colour
        // there would not.
        r.Fill(R::Minus(R::Star(0.5f, 0.53f, 0.48f, 0.2f), R::Star(0.5f, 0.53f, 0.34f, 0.14f)), kWhite);
    });
    add("coin", [](Raster& r) {
        r.Fill(R::Disc(0.5f, 0.5f, 0.46f), kGoldDark);
        r.Fill(R::Disc(0.5f, 0.5f, 0.38f), kGold);
        r.Fill(R::Box(0.44f, 0.26f, 0.56f, 0.74f, 0.04f), kGoldDark);
    });
    add("key", [](Raster& r) { KeyShape(r, kWhite); });
    add("chest", ChestShape);
    add("lock", [](Raster& r) {
        // The shackle is the upper half of a ring whose centre lies on the top edge of the body,
        // so its legs end right on it.
        r.Fill(R::Arc(0.5f, 0.42f, 0.22f, 0.08f, 270, 90), kWhite);
        r.Fill(R::Box(0.2f, 0.42f, 0.8f, 0.9f, 0.06f), kWhite);
        // Translucent black darkens the body instead of cutting through it, so the keyhole stays a
        // darker shade of whatever tint is applied.
        r.Fill(R::Disc(0.5f, 0.6f, 0.06f), Rgba{0, 0, 0, 0.6f});
    });
    add("gem", [](Raster& r) {
        r.Fill(R::Polygon({0.2f, 0.35f, 0.35f, 0.15f, 0.65f, 0.15f, 0.8f, 0.35f, 0.5f, 0.9f}), kWhite);
        // Reuses the outline's points below y 0.35, so the shaded lower part matches the gem's
        // edges exactly.
        r.Fill(R::Polygon({0.2f, 0.35f, 0.8f, 0.35f, 0.5f, 0.9f}), Rgba{0.8f, 0.8f, 0.85f, 1});
    });
    add("crown", [](Raster& r) {
        r.Fill(R::Polygon(
                   {0.1f, 0.8f, 0.1f, 0.3f, 0.3f, 0.55f, 0.5f, 0.2f, 0.7f, 0.55f, 0.9f, 0.3f, 0.9f, 0.8f}),
               kWhite);
    });
    add("ad_video", [](Raster& r) {
        r.Fill(R::Box(0.08f, 0.2f, 0.92f, 0.8f, 0.1f), kWhite);
        r.Fill(R::Polygon({0.42f, 0.35f, 0.42f, 0.65f, 0.66f, 0.5f}), Rgba{0.2f, 0.2f, 0.25f, 1});
    });
    add("close", [](Raster& r) {
        r.Fill(R::Line(0.2f, 0.2f, 0.8f, 0.8f, 0.14f), kWhite);
        r.Fill(R::Line(0.8f, 0.2f, 0.2f, 0.8f, 0.14f), kWhite);
    });
    add("play", [](Raster& r) { r.Fill(R::Polygon({0.25f, 0.15f, 0.25f, 0.85f, 0.85f, 0.5f}), kWhite); });
    add("restart", [](Raster& r) {
        // The arc covers 290 degrees and leaves 70 open around the top, from 330 through 0 to 40,
        // for the arrowhead.
        r.Fill(R::Arc(0.5f, 0.5f, 0.38f, 0.12f, 40, 330), kWhite);
        r.Fill(R::Polygon({0.5f, 0.02f, 0.5f, 0.34f, 0.72f, 0.18f}), kWhite);
    });
    add("home", [](Raster& r) {
        r.Fill(R::Polygon({0.5f, 0.1f, 0.92f, 0.5f, 0.08f, 0.5f}), kWhite);
        // The doorway is subtracted, so the background shows through it. The walls start at 0.45,
        // under the roof's base at 0.5, to close the joint.
        r.Fill(R::Minus(R::Box(0.2f, 0.45f, 0.8f, 0.9f), R::Box(0.42f, 0.62f, 0.58f, 0.9f)), kWhite);
    });
    add("arrow_left", [](Raster& r) { r.Fill(R::Polygon({0.15f, 0.5f, 0.7f, 0.1f, 0.7f, 0.9f}), kWhite); });
    add("arrow_right", [](Raster& r) { r.Fill(R::Polygon({0.85f, 0.5f, 0.3f, 0.1f, 0.3f, 0.9f}), kWhite); });
    add("check", [](Raster& r) {
        r.Fill(R::Line(0.15f, 0.52f, 0.4f, 0.78f, 0.14f), kWhite);
        r.Fill(R::Line(0.4f, 0.78f, 0.86f, 0.22f, 0.14f), kWhite);
    });
    add("heart", [](Raster& r) {
        r.Fill(R::Union(R::Union(R::Disc(0.32f, 0.36f, 0.2f), R::Disc(0.68f, 0.36f, 0.2f)),
                        R::Polygon({0.13f, 0.42f, 0.87f, 0.42f, 0.5f, 0.88f})),
               kWhite);
    });
    add("skull", [](Raster& r) {
        r.Fill(R::Union(R::Disc(0.5f, 0.42f, 0.34f), R::Box(0.3f, 0.55f, 0.7f, 0.88f, 0.06f)), kWhite);
        r.Fill(R::Disc(0.36f, 0.44f, 0.09f), kInk);
        r.Fill(R::Disc(0.64f, 0.44f, 0.09f), kInk);
        r.Fill(R::Box(0.42f, 0.74f, 0.46f, 0.88f), kInk);
        r.Fill(R::Box(0.54f, 0.74f, 0.58f, 0.88f), kInk);
    });
    // A camera's watched spot on the floor: a bright rim around a softer middle.
    add("spot", [](Raster& r) {
        // The faint middle must come before the rim, which is opaque and shares its outer radius.
        r.Fill(R::Disc(0.5f, 0.5f, 0.48f), Rgba{1, 1, 1, 0.35f});
        r.Fill(R::Ring(0.5f, 0.5f, 0.48f, 0.06f), kWhite);
    });
    add("bubble", Bubble);

    // The emotes, in the order the bubble lists them.
    add("emote_angry", [](Raster& r) {
        Face(r, Rgba{1.0f, 0.55f, 0.3f, 1});
        Brows(r, 0.36f, 0.26f);
        // Lowered from the default 0.40: the brow's lower edge is near 0.35 above the eye, and a
        // default eye would start at 0.34 and merge with it. At 0.44 it starts at 0.38.
        DotEyes(r, 0.44f);
        Frown(r);
    });
    add("emote_cry", [](Raster& r) {
        Face(r);
        DotEyes(r);
        Frown(r);
        r.Fill(R::Union(R::Disc(0.32f, 0.62f, 0.06f), R::Polygon({0.27f, 0.61f, 0.37f, 0.61f, 0.32f, 0.48f})),
               kBlue);
    });
    add("emote_evil", [](Raster& r) {
        // The horns go on before the face, which then covers their inner corners and leaves just
        // the tips sticking out.
        r.Fill(R::Polygon({0.14f, 0.1f, 0.34f, 0.22f, 0.2f, 0.34f}), kRed);
        r.Fill(R::Polygon({0.86f, 0.1f, 0.66f, 0.22f, 0.8f, 0.34f}), kRed);
        Face(r, Rgba{0.65f, 0.35f, 0.85f, 1});
        Brows(r, 0.38f, 0.28f);
        DotEyes(r, 0.45f);
        Smile(r);
    });
    add("emote_mad", [](Raster& r) {
        Face(r, Rgba{0.95f, 0.3f, 0.25f, 1});
        Brows(r, 0.38f, 0.24f);
        DotEyes(r, 0.45f);
        r.Fill(R::Box(0.34f, 0.68f, 0.66f, 0.74f, 0.02f), kInk);
    });
    add("emote_xd", [](Raster& r) {
        Face(r);
        for (float cx : {0.34f, 0.66f}) {
            r.Fill(R::Line(cx - 0.08f, 0.32f, cx + 0.08f, 0.46f, 0.05f), kInk);
            r.Fill(R::Line(cx + 0.08f, 0.32f, cx - 0.08f, 0.46f, 0.05f), kInk);
        }
        OpenMouth(r);
    });
    add("emote_blush", [](Raster& r) {
        Face(r);
        r.Fill(R::Disc(0.28f, 0.58f, 0.08f), kPink);
        r.Fill(R::Disc(0.72f, 0.58f, 0.08f), kPink);
        // The upper half of a small ring reads as an eye closed in a smile.
        r.Fill(R::Arc(0.36f, 0.44f, 0.07f, 0.04f, 270, 90), kInk);
        r.Fill(R::Arc(0.64f, 0.44f, 0.07f, 0.04f, 270, 90), kInk);
        Smile(r, 0.05f);
    });
    add("emote_laugh", [](Raster& r) {
        Face(r);
        r.Fill(R::Arc(0.36f, 0.44f, 0.08f, 0.04f, 270, 90), kInk);
        r.Fill(R::Arc(0.64f, 0.44f, 0.08f, 0.04f, 270, 90), kInk);
        OpenMouth(r);
    });
    add("emote_clenchteech", [](Raster& r) {
        Face(r);
        DotEyes(r);
        r.Fill(R::Box(0.28f, 0.6f, 0.72f, 0.76f, 0.04f), kInk);
        r.Fill(R::Box(0.3f, 0.62f, 0.7f, 0.74f, 0.03f), kWhite);
        // Three dividers make four teeth across, and the line after them splits the teeth into two
        // rows.
        for (float x : {0.4f, 0.5f, 0.6f}) r.Fill(R::Box(x - 0.01f, 0.62f, x + 0.01f, 0.74f), kInk);
        r.Fill(R::Box(0.3f, 0.675f, 0.7f, 0.685f), kInk);
    });
    add("emote_cool", [](Raster& r) {
        Face(r);
        r.Fill(R::Box(0.18f, 0.34f, 0.82f, 0.38f), kInk);
        r.Fill(R::Box(0.2f, 0.34f, 0.46f, 0.5f, 0.06f), kInk);
        r.Fill(R::Box(0.54f, 0.34f, 0.8f, 0.5f, 0.06f), kInk);
        Smile(r, 0.05f);
    });
    add("emote_crazy", [](Raster& r) {
        Face(r);
        r.Fill(R::Disc(0.34f, 0.4f, 0.11f), kWhite);
        r.Fill(R::Disc(0.36f, 0.42f, 0.04f), kInk);
        r.Fill(R::Disc(0.66f, 0.42f, 0.06f), kWhite);
        r.Fill(R::Disc(0.66f, 0.42f, 0.025f), kInk);
        r.Fill(R::Line(0.3f, 0.7f, 0.7f, 0.64f, 0.06f), kInk);
    });
    add("emote_cute", [](Raster& r) {
        Face(r);
        for (float cx : {0.36f, 0.64f}) {
            r.Fill(R::Disc(cx, 0.44f, 0.09f), kInk);
            // The highlight is shifted the same way in both eyes, up and to the right, as if lit
            // from one side, so it is not mirrored.
            r.Fill(R::Disc(cx + 0.03f, 0.41f, 0.03f), kWhite);
        }
        Smile(r, 0.04f);
    });
    add("emote_drool", [](Raster& r) {
        Face(r);
        DotEyes(r);
        Smile(r, 0.05f);
        r.Fill(R::Union(R::Disc(0.62f, 0.84f, 0.05f), R::Box(0.59f, 0.7f, 0.65f, 0.84f)), kBlue);
    });
    add("emote_owo", [](Raster& r) {
        Face(r);
        r.Fill(R::Ring(0.36f, 0.42f, 0.08f, 0.04f), kInk);
        r.Fill(R::Ring(0.64f, 0.42f, 0.08f, 0.04f), kInk);
        // The lower halves of two rings set 0.14 apart, twice their radius, meet at x 0.5 and form
        // a w.
        r.Fill(R::Arc(0.43f, 0.62f, 0.07f, 0.04f, 90, 270), kInk);
        r.Fill(R::Arc(0.57f, 0.62f, 0.07f, 0.04f, 90, 270), kInk);
    });
    add("emote_silly", [](Raster& r) {
        Face(r);
        r.Fill(R::Disc(0.36f, 0.42f, 0.06f), kInk);
        r.Fill(R::Line(0.56f, 0.42f, 0.72f, 0.42f, 0.05f), kInk);
        Smile(r, 0.05f);
        // Painted after the smile so that the tongue covers part of the mouth line.
        r.Fill(R::Union(R::Disc(0.56f, 0.8f, 0.08f), R::Box(0.48f, 0.7f, 0.64f, 0.8f)), kRed);
    });
    add("emote_starstruck", [](Raster& r) {
        Face(r);
        r.Fill(R::Star(0.35f, 0.42f, 0.12f, 0.05f), kRed);
        r.Fill(R::Star(0.65f, 0.42f, 0.12f, 0.05f), kRed);
        OpenMouth(r);
    });
    add("emote_button", [](Raster& r) {
        r.Fill(R::Box(0.12f, 0.55f, 0.88f, 0.85f, 0.06f), Rgba{0.4f, 0.4f, 0.45f, 1});
        // The cap reaches down to 0.62, past the base's top at 0.55, so it has to be painted
        // second to look raised.
        r.Fill(R::Box(0.26f, 0.3f, 0.74f, 0.62f, 0.12f), kRed);
    });
    add("emote_key", [](Raster& r) { KeyShape(r, kWhite); });  // tinted with the needed key's colour
    add("emote_alarm", [](Raster& r) { Exclamation(r, kRed); });
    add("emote_question", [](Raster& r) { Question(r, Rgba{0.2f, 0.45f, 0.95f, 1}); });
    add("emote_chest", ChestShape);

    add("joystick_base", [](Raster& r) {
        r.Fill(R::Disc(0.5f, 0.5f, 0.48f), Rgba{1, 1, 1, 0.25f});
        r.Fill(R::Ring(0.5f, 0.5f, 0.48f, 0.04f), Rgba{1, 1, 1, 0.8f});
    });
    add("joystick_knob", [](Raster& r) {
        r.Fill(R::Disc(0.5f, 0.5f, 0.46f), Rgba{1, 1, 1, 0.85f});
        r.Fill(R::Ring(0.5f, 0.5f, 0.46f, 0.05f), Rgba{0.7f, 0.7f, 0.75f, 1});
    });
    // The names the level's HUD uses: its stick's handle and the two start-up hints (drag a finger
    // along the figure of eight).
    add("joystick_handle", [](Raster& r) {
        // The same two fills as joystick_knob; change both together if they are to stay alike.
        r.Fill(R::Disc(0.5f, 0.5f, 0.46f), Rgba{1, 1, 1, 0.85f});
        r.Fill(R::Ring(0.5f, 0.5f, 0.46f, 0.05f), Rgba{0.7f, 0.7f, 0.75f, 1});
    });
    add("prompt_finger", [](Raster& r) {
        r.Fill(R::Line(0.45f, 0.12f, 0.45f, 0.55f, 0.16f), kWhite);
        r.Fill(R::Box(0.3f, 0.45f, 0.78f, 0.9f, 0.14f), kWhite);
        // A narrower stroke along the same line leaves 0.03 of white on each side of the finger.
        // It follows the palm so that the finger shows in front of it.
        r.Fill(R::Line(0.45f, 0.12f, 0.45f, 0.55f, 0.1f), Rgba{0.9f, 0.9f, 0.92f, 1});
    });
    add("prompt_infinity", [](Raster& r) {
        // The centres are 0.44 apart, twice the radius, so the loops touch at x 0.5.
        r.Fill(R::Ring(0.28f, 0.5f, 0.22f, 0.07f), kWhite);
        r.Fill(R::Ring(0.72f, 0.5f, 0.22f, 0.07f), kWhite);
    });
    // The main menu: bottom-bar icons, shop pictures and small controls.
    add("menu_shop", [](Raster& r) {
        r.Fill(R::Line(0.06f, 0.22f, 0.2f, 0.22f, 0.08f), kWhite);
        r.Fill(R::Polygon({0.18f, 0.28f, 0.92f, 0.28f, 0.82f, 0.64f, 0.28f, 0.64f}), kWhite);
        r.Fill(R::Disc(0.34f, 0.82f, 0.08f), kWhite);
        r.Fill(R::Disc(0.76f, 0.82f, 0.08f), kWhite);
    });
    add("menu_battle", [](Raster& r) {
        r.Fill(R::Line(0.18f, 0.14f, 0.78f, 0.74f, 0.1f), kWhite);
        r.Fill(R::Line(0.82f, 0.14f, 0.22f, 0.74f, 0.1f), kWhite);
        // Each guard crosses its blade at a right angle near the lower end; this one's midpoint
        // (0.74, 0.70) lies on the first blade.
        r.Fill(R::Line(0.62f, 0.82f, 0.86f, 0.58f, 0.08f), kWhite);
        r.Fill(R::Line(0.38f, 0.82f, 0.14f, 0.58f, 0.08f), kWhite);
    });
    add("menu_heroes", [](Raster& r) {
        r.Fill(R::Disc(0.5f, 0.3f, 0.18f), kWhite);
        // Only the top of a large disc serves as the shoulders: it starts at 0.55, and the box
        // cuts it flat at 0.9.
        r.Fill(R::Minus(R::Disc(0.5f, 0.95f, 0.4f), R::Box(0, 0.9f, 1, 1)), kWhite);
    });
    add("menu_quests", [](Raster& r) {
        r.Fill(R::Box(0.14f, 0.42f, 0.86f, 0.9f, 0.04f), kWhite);
        r.Fill(R::Box(0.08f, 0.28f, 0.92f, 0.44f, 0.04f), kWhite);
        r.Fill(R::Box(0.45f, 0.28f, 0.55f, 0.9f), Rgba{0, 0, 0, 0.35f});
        r.Fill(R::Ring(0.38f, 0.2f, 0.1f, 0.05f), kWhite);
        r.Fill(R::Ring(0.62f, 0.2f, 0.1f, 0.05f), kWhite);
    });
    add("info", [](Raster& r) {
        r.Fill(R::Ring(0.5f, 0.5f, 0.44f, 0.08f), kWhite);
        r.Fill(R::Disc(0.5f, 0.3f, 0.07f), kWhite);
        r.Fill(R::Line(0.5f, 0.45f, 0.5f, 0.75f, 0.12f), kWhite);
    });
    add("coin_stack", [](Raster& r) {
        // Runs from the bottom coin up, since neighbours overlap by 0.04 and the higher one must
        // lie on top. The gold is inset 0.03 above but 0.05 below, which gives each coin a thicker
        // lower edge.
        for (float y : {0.78f, 0.62f, 0.46f}) {
            r.Fill(R::Box(0.14f, y - 0.1f, 0.86f, y + 0.1f, 0.1f), kGoldDark);
            r.Fill(R::Box(0.18f, y - 0.07f, 0.82f, y + 0.05f, 0.08f), kGold);
        }
        r.Fill(R::Disc(0.5f, 0.26f, 0.22f), kGoldDark);
        r.Fill(R::Disc(0.5f, 0.26f, 0.17f), kGold);
    });
    add("coin_bag", [](Raster& r) {
        r.Fill(R::Disc(0.5f, 0.64f, 0.34f), kWood);
        r.Fill(R::Polygon({0.36f, 0.16f, 0.64f, 0.16f, 0.58f, 0.34f, 0.42f, 0.34f}), kWood);
        // The cord hides the joint between the neck and the round bag, so it follows both.
        r.Fill(R::Line(0.34f, 0.34f, 0.66f, 0.34f, 0.06f), kWoodDark);
        r.Fill(R::Disc(0.5f, 0.66f, 0.16f), kGoldDark);
        r.Fill(R::Disc(0.5f, 0.66f, 0.12f), kGold);
    });
    add("rounded", [](Raster& r) { r.Fill(R::Box(0.02f, 0.02f, 0.98f, 0.98f, 0.22f), kWhite); });
    add("dot", [](Raster& r) { r.Fill(R::Disc(0.5f, 0.5f, 0.4f), kRed); });
    // A diagonal streak of light swept over buttons.
    add("shine", [](Raster& r) {
        // Top and bottom edges are both 0.3 wide and offset by 0.1, which keeps the streak's sides
        // parallel.
        r.Fill(R::Polygon({0.3f, 0, 0.6f, 0, 0.7f, 1, 0.4f, 1}), Rgba{1, 1, 1, 0.6f});
    });
    return t;
}

}  // namespace

const std::vector<SpriteRecipe>& SpriteTable::All() {
    // A function-local static is built once, on the first call, even with several threads, and the
    // reference stays valid until the program ends.
    static const std::vector<SpriteRecipe> table = MakeTable();
    return table;
}

}  // namespace bw::spritegen

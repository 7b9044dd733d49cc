/*
 * Checks how presses, drags and touches find their way to objects on the canvases, and in which
 * order graphics are drawn. A pointer hits the top-most graphic that accepts it, and the event
 * then goes to that object or climbs to a parent that handles it. The tests watch this through
 * click listeners or through a journal, whose lines give the event, the position, the movement d
 * since the last step and the press point p. Events are worked out during a frame, so a test sets
 * the input, runs a frame and then looks.
 */
#include "engine/ui/UiEventSystem.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UiEventSystemTest = UiFixture;

// Two overlapping buttons A and B (B created later, so on top) on canvas "Main", and an empty
// canvas "Other" created after it. The overlap is at the screen centre.
struct Overlap {
    Canvas& main;
    Canvas& other;
    GameObject& a;
    GameObject& b;
};

// The buttons are 150 px wide, A from x 145 to 295 and B from 245 to 395, so a tap at 270 is over
// both. Each case changes one thing about the stacking and names the button that should get the
// tap.
TEST_F(UiEventSystemTest, ClickGoesToTheTopMostRaycastTarget) {
    struct Case {
        const char* name;
        std::function<void(Overlap&)> setup;
        std::vector<std::string> clicked;
    };
    // An empty list means that nobody is clicked: the image of a non-interactable button still
    // takes the hit, and the tap is not passed down to A.
    const Case cases[] = {
        {"the later sibling is on top", [](Overlap&) {}, {"B"}},
        {"an inactive top button is skipped", [](Overlap& o) { o.b.SetActive(false); }, {"A"}},
        {"a top image that is no raycast target is skipped",
         [](Overlap& o) { o.b.GetComponent<Image>()->raycastTarget = false; },
         {"A"}},
        {"a disabled top image is skipped",
         [](Overlap& o) { o.b.GetComponent<Image>()->SetEnabled(false); },
         {"A"}},
        {"a non-interactable top button still blocks the one below",
         [](Overlap& o) { o.b.GetComponent<Button>()->interactable = false; },
         {}},
        {"a label over a button does not take its tap",
         [](Overlap& o) {
             // With its image off, the new label is the one graphic B has left, and a label takes
             // no hits unless asked to.
             o.b.GetComponent<Image>()->SetEnabled(false);
             o.b.AddComponent<Text>();
         },
         {"A"}},
        {"moving the lower one last puts it on top",
         [](Overlap& o) { o.a.GetTransform().SetAsLastSibling(); },
         {"A"}},
        {"a canvas with a lower sorting order is below",
         [](Overlap& o) {
             // With false the button keeps its local layout, so it sits at the same place on the
             // other canvas and the overlap remains.
             o.b.GetTransform().SetParent(&o.other.GetTransform(), false);
             o.other.sortingOrder = -1;
         },
         {"A"}},
        {"a canvas with a higher sorting order is on top",
         [](Overlap& o) {
             o.a.GetTransform().SetParent(&o.other.GetTransform(), false);
             o.other.sortingOrder = 1;
         },
         {"A"}},
        {"equal sorting orders go by hierarchy order",
         [](Overlap& o) {
             o.b.GetTransform().SetParent(&o.other.GetTransform(), false);
             // Other was created after Main, so B on it would be on top. Moving Other to the front
             // of the hierarchy puts it below Main.
             o.other.GetTransform().SetAsFirstSibling();
         },
         {"A"}},
        {"a disabled canvas takes no taps",
         [](Overlap& o) {
             o.b.GetTransform().SetParent(&o.other.GetTransform(), false);
             o.other.sortingOrder = 5;
             // B is on the canvas with the highest order, so A can get the tap only if a disabled
             // canvas is left out altogether.
             o.other.SetEnabled(false);
         },
         {"A"}},
    };
    for (const Case& c : cases) {
        Engine fresh;  // each case in its own world
        // The fixture's own input belongs to another engine and would not reach this one.
        Input& in = Input::Of(fresh);
        std::vector<std::string> clicked;
        auto makeCanvas = [&](const char* name) -> Canvas& {
            GameObject& o = fresh.CreateGameObject(name);
            o.AddComponent<RectTransform>();
            o.AddComponent<CanvasScaler>();
            return o.AddComponent<Canvas>();
        };
        auto makeButton = [&](const char* name, Canvas& canvas, glm::vec2 at) -> GameObject& {
            GameObject& o = fresh.CreateGameObject(name, &canvas.GetTransform());
            auto& r = o.AddComponent<RectTransform>();
            r.anchoredPosition = at;
            r.sizeDelta = {300, 300};
            o.AddComponent<Image>();
            o.AddComponent<Button>().onClick.Add([&clicked, name] { clicked.push_back(name); });
            return o;
        };
        Canvas& main = makeCanvas("Main");
        Canvas& other = makeCanvas("Other");
        // A braced list is evaluated from left to right, so A is created before B. The cases rely
        // on that order for B being on top.
        Overlap o{main, other, makeButton("A", main, {-100, 0}), makeButton("B", main, {100, 0})};
        c.setup(o);

        in.SetPointer({270, 480}, true);
        fresh.Tick(clock);
        in.SetPointer({270, 480}, false);
        fresh.Tick(clock);
        EXPECT_EQ(clicked, c.clicked) << c.name;

        // Where only A is, A gets the tap whatever B's state.
        clicked.clear();
        if (!o.a.ActiveInHierarchy()) continue;
        // x = 160 is inside A, which starts at 145, and left of B, which starts at 245.
        in.SetPointer({270 - 110, 480}, true);
        fresh.Tick(clock);
        in.SetPointer({270 - 110, 480}, false);
        fresh.Tick(clock);
        EXPECT_EQ(clicked, std::vector<std::string>{"A"}) << c.name << " (A alone)";
    }
}

// A click belongs to the object that was pressed, and the release has to be over that same object.
// Where the pointer went in between does not matter.
TEST_F(UiEventSystemTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> clicked;
    for (const char* name : {"A", "B"})
        MakeBox(name, canvas, {name[0] == 'A' ? -200.0f : 200.0f, 0}, {300, 300})
            .AddComponent<Button>()
            .onClick.Add([&clicked, name] { clicked.push_back(name); });
    // A covers x 95 to 245 and B 295 to 445, both between y 405 and 555, so the third point is
    // above them.
    const glm::vec2 overA{170, 480}, overB{370, 480}, nowhere{270, 900};

    Press(overA);
    Release(overB);
    Press(nowhere);
    Release(overA);
    EXPECT_THAT(clicked, IsEmpty());

    // Wandering off and back before letting go is still a click; so is a tap shorter than a frame.
    Press(overB);
    MoveTo(overA);
    MoveTo(overB);
    Release(overB);
    // Both changes arrive before a single frame runs. Looking only at the state at the start of
    // the frame would show a pointer that is up and lose the tap.
    input.SetPointer(overA, true);
    input.SetPointer(overA, false);
    Frame();
    EXPECT_THAT(clicked, ElementsAre("B", "A"));
}

// The picture takes the hit but has no handler, so the events climb to the panel.
TEST_F(UiEventSystemTest, DragBeginsPastTheThresholdOnTheFirstParentWithAHandler) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> journal;
    // Made without an image of its own, so the panel can be reached only through its child.
    GameObject& panel = MakeBox("panel", canvas, {0, 0}, {600, 600}, false);
    panel.AddComponent<PointerLog>().journal = &journal;
    MakeBox("picture", *panel.GetComponent<RectTransform>(), {0, 0}, {400, 400});

    Press({270, 480});
    MoveTo({275, 480});  // 5 px: still a tap
    // Now 20 px from the press, so the drag begins. The movement reported is 15, counted from the
    // last position at 275 and not from the press.
    MoveTo({290, 480});
    MoveTo({290, 480});  // no movement, no drag event
    MoveTo({300, 470});
    Release({300, 470});
    // One more frame after the release, to show that nothing else is reported. The journal has to
    // match in full.
    Frame();
    // The release gives Up, Click and EndDrag in that order. The click survives the drag because
    // the panel is both the object pressed and the one dragged.
    EXPECT_THAT(journal, ElementsAre("panel.Down (270,480) d(0,0) p(270,480)",        //
                                     "panel.BeginDrag (290,480) d(15,0) p(270,480)",  //
                                     "panel.Drag (290,480) d(15,0) p(270,480)",       //
                                     "panel.Drag (300,470) d(10,-10) p(270,480)",     //
                                     "panel.Up (300,470) d(0,0) p(270,480)",          //
                                     "panel.Click (300,470) d(0,0) p(270,480)",       //
                                     "panel.EndDrag (300,470) d(0,0) p(270,480)"));
}

// Here the click would go to the button while the drag goes to the panel beneath it, and the drag
// wins. The panel still gets Down and Up, since these climb past the button.
TEST_F(UiEventSystemTest, DraggingAPanelCancelsTheClickOfAButtonOnIt) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> journal;
    GameObject& panel = MakeBox("panel", canvas, {0, 0}, {800, 800});
    panel.AddComponent<PointerLog>().journal = &journal;
    GameObject& button = MakeBox("button", *panel.GetComponent<RectTransform>(), {0, 0}, {300, 300});
    int clicks = 0;
    button.AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });

    Press({270, 480});
    MoveTo({270, 520});
    // Back at the press point and over the button, where a click would count if no drag had begun.
    // The way back is itself a movement, hence the Drag with d(0,-40).
    Release({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(journal, ElementsAre("panel.Down (270,480) d(0,0) p(270,480)",        //
                                     "panel.BeginDrag (270,520) d(0,40) p(270,480)",  //
                                     "panel.Drag (270,520) d(0,40) p(270,480)",       //
                                     "panel.Drag (270,480) d(0,-40) p(270,480)",      //
                                     "panel.Up (270,480) d(0,0) p(270,480)",          //
                                     "panel.EndDrag (270,480) d(0,0) p(270,480)"));

    // The cancelled click must not linger: the next tap counts again.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

// Touch ids are names and not positions in a list, hence 3 and 8. Each finger has its own press
// point, movement and target, so one can drag while the other taps.
TEST_F(UiEventSystemTest, TouchesAreRoutedOnePointerEach) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> journal;
    for (const char* name : {"left", "right"})
        MakeBox(name, canvas, {name[0] == 'l' ? -200.0f : 200.0f, 0}, {300, 300})
            .AddComponent<PointerLog>()
            .journal = &journal;

    input.SetTouch(3, {170, 480}, true);
    Frame();
    input.SetTouch(8, {370, 480}, true);
    Frame();
    input.SetTouch(3, {170, 520}, true);
    // Lifted in the same frame in which the other finger moves. The journal expects the events of
    // finger 3 before those of finger 8.
    input.SetTouch(8, {370, 480}, false);
    Frame();
    input.SetTouch(3, {170, 520}, false);
    Frame();
    EXPECT_THAT(journal, ElementsAre("left.Down (170,480) d(0,0) p(170,480)",        //
                                     "right.Down (370,480) d(0,0) p(370,480)",       //
                                     "left.BeginDrag (170,520) d(0,40) p(170,480)",  //
                                     "left.Drag (170,520) d(0,40) p(170,480)",       //
                                     "right.Up (370,480) d(0,0) p(370,480)",         //
                                     "right.Click (370,480) d(0,0) p(370,480)",      //
                                     "left.Up (170,520) d(0,0) p(170,480)",          //
                                     "left.Click (170,520) d(0,0) p(170,480)",       //
                                     "left.EndDrag (170,520) d(0,0) p(170,480)"));
}

TEST_F(UiEventSystemTest, ATapIsHandledBeforeTheFrameUpdate) {
    // A behaviour reading the button's effect in Update sees it in the frame of the release.
    struct Watcher : Behaviour {
        const int* clicks = nullptr;
        // Stands for no Update so far, so the 0 expected after the press also proves that Update
        // ran.
        int seenInUpdate = -1;
        void Update() override { seenInUpdate = *clicks; }
    };
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    MakeBox("button", canvas, {0, 0}, {300, 300}).AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
    auto& watcher = engine.CreateGameObject("watcher").AddComponent<Watcher>();
    // Must be set before the first frame, because Update dereferences it.
    watcher.clicks = &clicks;
    Press({270, 480});
    EXPECT_EQ(watcher.seenInUpdate, 0);
    Release({270, 480});
    EXPECT_EQ(watcher.seenInUpdate, 1);
}

// The list runs from back to front, so what comes last is drawn over the rest.
TEST_F(UiEventSystemTest, GraphicsAreDrawnInHierarchyOrderCanvasesBySortingOrder) {
    Canvas& front = MakeCanvas("front");
    Canvas& back = MakeCanvas("back");
    // The front canvas was created first, so its popup can come last only if the sorting order
    // outranks the hierarchy.
    front.sortingOrder = 2;
    back.sortingOrder = 1;
    GameObject& panel = MakeBox("panel", back, {0, 0}, {500, 500});
    MakeBox("panel.icon", *panel.GetComponent<RectTransform>(), {0, 0}, {50, 50});
    GameObject& hidden = MakeBox("hidden", back, {0, 0}, {50, 50});
    MakeBox("hidden.child", *hidden.GetComponent<RectTransform>(), {0, 0}, {50, 50});
    // Hides the child as well, although the child itself was not switched off.
    hidden.SetActive(false);
    // Made without an image, so the label appears in the list once, for its text.
    MakeBox("label", back, {0, 0}, {50, 50}, false).AddComponent<Text>();
    MakeBox("popup", front, {0, 0}, {50, 50});

    std::vector<std::string> order;
    for (const Graphic* g : UiEventSystem::Of(engine).GraphicsInDrawingOrder())
        order.push_back(g->GetGameObject().Name());
    EXPECT_THAT(order, ElementsAre("panel", "panel.icon", "label", "popup"));
}

}  // namespace
}  // namespace bw::test

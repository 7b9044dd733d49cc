#pragma once

#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/IBeginDragHandler.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IEndDragHandler.hpp"
#include "engine/ui/IPointerClickHandler.hpp"
#include "engine/ui/IPointerDownHandler.hpp"
#include "engine/ui/IPointerUpHandler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"

namespace bw::test {

// Writes every pointer event it gets as "name.Kind (x,y) d(dx,dy) p(px,py)" into a journal.
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    std::vector<std::string>* journal = nullptr;

    void OnPointerDown(const PointerEvent& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("Click", e); }
    void OnBeginDrag(const PointerEvent& e) override { Note("BeginDrag", e); }
    void OnDrag(const PointerEvent& e) override { Note("Drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("EndDrag", e); }

private:
    void Note(const char* kind, const PointerEvent& e) {
        journal->push_back(fmt::format("{}.{} ({},{}) d({},{}) p({},{})", GetGameObject().Name(), kind,
                                       e.position.x, e.position.y, e.delta.x, e.delta.y, e.pressPosition.x,
                                       e.pressPosition.y));
    }
};

// An engine with a 540 × 960 screen and helpers to build canvases and feed the pointer, one frame per
// feed.
class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    ManualClock clock;
    Input& input = Input::Of(engine);

    void SetScreen(int width, int height) { Screen::Of(engine).SetSize(width, height); }

    // A root canvas with the usual 1080 × 1920 scaler (scale 0.5 on the default screen).
    Canvas& MakeCanvas(const std::string& name = "Canvas", float match = 0.0f) {
        GameObject& o = engine.CreateGameObject(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<CanvasScaler>().matchWidthOrHeight = match;
        return o.AddComponent<Canvas>();
    }

    // A centre-anchored UI object at `position` (canvas units from the parent's centre), with an image
    // that catches the pointer unless told otherwise.
    GameObject& MakeBox(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size,
                        bool withImage = true) {
        GameObject& o = engine.CreateGameObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        if (withImage) o.AddComponent<Image>();
        return o;
    }

    void Frame() { engine.Tick(clock); }
    void Press(glm::vec2 p) {
        input.SetPointer(p, true);
        Frame();
    }
    void MoveTo(glm::vec2 p) {
        input.SetPointer(p, true);
        Frame();
    }
    void Release(glm::vec2 p) {
        input.SetPointer(p, false);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};

}  // namespace bw::test

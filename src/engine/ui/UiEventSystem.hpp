#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/EngineSystem.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class Input;
class Transform;

// Routes the pointer and the touches to the UI, at the start of each frame (after Input has latched
// the devices), so the frame's Update already sees what a tap did.
//
// A press goes to the top-most raycast target under it, in drawing order. From that object up
// through its parents, the first object with a handler of a kind gets the events of that kind:
// pointer down / up on the down handler, click when the pointer comes up over the same click
// handler it went down on, begin drag / drag / end drag on the drag handler. A drag that begins on
// an object other than the click handler's cancels the click (a button inside a dragged panel).
//
// The system is created by the first enabled canvas; canvases register while enabled.
class UiEventSystem final : public EngineSystem {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit UiEventSystem(Engine& engine);

    static UiEventSystem& Of(Engine& engine);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Enabled root overlay canvases, back to front: ascending sorting order, ties in hierarchy order
    // (the active scene before the persistent objects). World-space canvases are not among them.
    const std::vector<Canvas*>& CanvasesInDrawingOrder();
    // Every drawn graphic of every overlay canvas, back to front (the renderer draws this list, and
    // pointer hits are looked for in it).
    const std::vector<Graphic*>& GraphicsInDrawingOrder();
    // Active and enabled root world-space canvases, in registration order (the scene renderer draws
    // them with depth, so their order does not matter).
    const std::vector<Canvas*>& WorldSpaceCanvases();
    // Whether a pointer that went down on `object`'s click handler is still held, with no drag
    // having cancelled its click (a button shows itself pressed). It stays pressed when the pointer
    // slides off, as the click is then decided by where it comes up.
    bool IsPressed(const GameObject& object) const;
    // The top-most raycast target at `point` (screen pixels); nullptr over no UI.
    Graphic* RaycastTopmost(glm::vec2 point);
    bool IsPointerOverUi(glm::vec2 point) { return RaycastTopmost(point) != nullptr; }

    // How far (pixels) a pressed pointer moves before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels);

    void EarlyUpdate() override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> downTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
    };

    Pointer& PointerFor(int id);
    void Process(int id, glm::vec2 position, bool pressed, bool released);
    void Press(Pointer& p, glm::vec2 position);
    void Move(Pointer& p, glm::vec2 position);
    void Release(Pointer& p, glm::vec2 position);
    bool HierarchyBefore(const Transform& a, const Transform& b);

    Input& input_;
    std::vector<Canvas*> canvases_;  // registration order
    std::vector<Canvas*> sorted_;
    std::vector<Canvas*> world_;
    std::vector<Graphic*> graphics_;
    std::vector<Pointer> pointers_;
    std::vector<const Transform*> chainA_, chainB_;
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace bw

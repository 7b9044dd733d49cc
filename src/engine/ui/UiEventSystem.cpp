/*
 * Turns the mouse and touch state of each frame into pointer events on UI objects. EarlyUpdate
 * feeds every pointer to Process, which orders the calls to Press, Move and Release; these keep
 * the targets chosen at press time in a Pointer record until it comes up. Hits are found by
 * walking the drawing list from the front, so what is seen on top is what gets the press. The list
 * methods refill shared member vectors and return references to them, so a result is overwritten
 * by the next call that builds the same list.
 */
#include "engine/ui/UiEventSystem.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/IBeginDragHandler.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IEndDragHandler.hpp"
#include "engine/ui/IPointerClickHandler.hpp"
#include "engine/ui/IPointerDownHandler.hpp"
#include "engine/ui/IPointerUpHandler.hpp"

namespace bw {

namespace {

// Handlers on behaviours that are disabled, inactive or going away hear nothing.
bool Listens(const Component& c) {
    if (c.IsDestroyRequested()) return false;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    // A component that is not a Behaviour has no enabled state to ask, so only a destroy request
    // silences it.
    return b == nullptr || b->IsActiveAndEnabled();
}

template <class H>
bool HasHandler(const GameObject& object) {
    // The cast goes sideways from Component to the handler interface, so a component takes part
    // simply by inheriting H.
    for (const auto& c : object.Components())
        if (dynamic_cast<H*>(c.get()) != nullptr && Listens(*c)) return true;
    return false;
}

// The first object from `hit` up through its parents with a listening handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* hit) {
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        if (HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Calls every listening handler of kind H on `object`. Index loop: a handler may add components.
template <class H, class F>
void Send(GameObject* object, F&& call) {
    // Callers pass an empty target straight in; no handler then means no event.
    if (object == nullptr) return;
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        // Listens is asked just before each call, so a handler that disables a later component on
        // the object keeps it from hearing this event.
        if (auto* h = dynamic_cast<H*>(c); h != nullptr && Listens(*c)) call(*h);
    }
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : input_(Input::Of(engine)) {}

UiEventSystem& UiEventSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<UiEventSystem>();
}

// Registering a canvas twice keeps one entry in its first place. The pointer is not owned, so the
// canvas must be removed before it is destroyed.
void UiEventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    // The last built drawing order must drop the canvas too, or it would keep a pointer to it
    // until the next rebuild.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), &canvas), sorted_.end());
}

void UiEventSystem::SetDragThreshold(float pixels) {
    // NaN fails this test as well. Zero is accepted and lets a drag start with the first movement.
    if (!(pixels >= 0.0f)) {
        DebugLog::Warning("drag threshold {} is negative; keeping {} pixels", pixels, dragThreshold_);
        return;
    }
    dragThreshold_ = pixels;
}

bool UiEventSystem::HierarchyBefore(const Transform& a, const Transform& b) {
    const bool persistentA = a.GetGameObject().IsPersistent();
    const bool persistentB = b.GetGameObject().IsPersistent();
    // When only one of the two is persistent, a comes first exactly if b is the persistent one.
    if (persistentA != persistentB) return persistentB;
    // Fills out with the path from the root down to t. The member vectors are reused so that
    // repeated comparisons keep their capacity.
    auto chain = [](const Transform& t, std::vector<const Transform*>& out) {
        out.clear();
        for (const Transform* p = &t; p != nullptr; p = p->Parent()) out.push_back(p);
        std::reverse(out.begin(), out.end());
    };
    chain(a, chainA_);
    chain(b, chainB_);
    // k stops at the first place where the paths part. For Root/A/B and Root/C that is 1, so the
    // sibling indices of A and C decide, however deep B lies. Different roots part at 0.
    std::size_t k = 0;
    while (k < chainA_.size() && k < chainB_.size() && chainA_[k] == chainB_[k]) ++k;
    // One path is a prefix of the other here. Identical transforms have equal lengths and give
    // false, as a strict order needs.
    if (k == chainA_.size() || k == chainB_.size()) return chainA_.size() < chainB_.size();  // ancestor first
    return chainA_[k]->SiblingIndex() < chainB_[k]->SiblingIndex();
}

const std::vector<Canvas*>& UiEventSystem::CanvasesInDrawingOrder() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->IsRootCanvas() && !c->IsWorldSpace() && !c->IsDestroyRequested()) sorted_.push_back(c);
    // Insertion sort: a handful of canvases, stable for full ties, and it allocates nothing.
    auto before = [this](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Two canvases on one object are tied both ways, which leaves them in registration order.
        return &a->GetGameObject() != &b->GetGameObject() &&
               HierarchyBefore(a->GetTransform(), b->GetTransform());
    };
    // The part before i is already sorted. For orders 5, 0, 2 the 0 moves before the 5, then the 2
    // moves between them, giving 0, 2, 5.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* item = sorted_[i];
        std::size_t j = i;
        for (; j > 0 && before(item, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = item;
    }
    return sorted_;
}

const std::vector<Graphic*>& UiEventSystem::GraphicsInDrawingOrder() {
    graphics_.clear();
    // Canvases are visited back to front and append to one list, so all graphics of a later canvas
    // lie above those of an earlier one.
    for (const Canvas* c : CanvasesInDrawingOrder())
        if (c->IsActiveAndEnabled()) c->CollectGraphics(graphics_);
    return graphics_;
}

const std::vector<Canvas*>& UiEventSystem::WorldSpaceCanvases() {
    world_.clear();
    for (Canvas* c : canvases_)
        if (c->IsRootCanvas() && c->IsWorldSpace() && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
            world_.push_back(c);
    return world_;
}

bool UiEventSystem::IsPressed(const GameObject& object) const {
    // Any pointer counts, so with two fingers on a button it stays pressed until both are up or
    // have lost their click.
    for (const Pointer& p : pointers_)
        if (p.down && p.eligibleForClick && p.clickTarget.Get() == &object) return true;
    return false;
}

Graphic* UiEventSystem::RaycastTopmost(glm::vec2 point) {
    const std::vector<Graphic*>& graphics = GraphicsInDrawingOrder();
    // The list runs back to front, so the reverse walk meets the top-most graphic first.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->IsRaycastHit(point)) return *it;
    return nullptr;
}

UiEventSystem::Pointer& UiEventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // A new pointer starts up, with no targets. Adding one can move the vector's storage, so
    // references returned earlier must not be kept across calls.
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    return p;
}

void UiEventSystem::EarlyUpdate() {
    // The mouse is handled as a pointer with its own fixed id, so it shares the press, drag and
    // click logic with the fingers.
    Process(Input::kMousePointerId, input_.PointerPosition(), input_.PointerPressed(),
            input_.PointerReleased());
    for (const Touch& t : input_.Touches())
        Process(t.id, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended);
    // Fingers that have left keep no state (their ids are reused).
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && p.id != Input::kMousePointerId; });
}

void UiEventSystem::Process(int id, glm::vec2 position, bool pressed, bool released) {
    Pointer& p = PointerFor(id);
    if (p.down) {
        // Movement comes before the release, so a drag that first passes the threshold in the
        // release frame still gets its begin and drag events before the end.
        Move(p, position);
        if (released) {
            Release(p, position);
            if (pressed) Press(p, position);  // up and down again since the last frame
        }
    } else if (pressed) {
        Press(p, position);
        if (released) Release(p, position);  // a tap shorter than a frame
    }
}

void UiEventSystem::Press(Pointer& p, glm::vec2 position) {
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.position = p.pressPosition = position;
    Graphic* hit = RaycastTopmost(position);
    // A press over no UI still marks the pointer as down, with all targets empty, so sliding onto
    // a button later does not press it.
    GameObject* object = hit != nullptr ? &hit->GetGameObject() : nullptr;
    GameObject* down = HandlerObject<IPointerDownHandler>(object);
    GameObject* drag = HandlerObject<IDragHandler>(object);
    p.downTarget = down;
    p.clickTarget = HandlerObject<IPointerClickHandler>(object);
    p.dragTarget = drag;
    p.useDragThreshold = true;
    // One handler that declines the threshold switches it off for the whole object. Slider does
    // so, to follow the pointer from the first pixel.
    Send<IDragHandler>(
        drag, [&](IDragHandler& h) { p.useDragThreshold = p.useDragThreshold && h.UsesDragThreshold(); });
    // Sent last, when the record is complete, so a handler that asks IsPressed already gets the
    // new state.
    const PointerEvent event{p.id, position, glm::vec2(0.0f), position};
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void UiEventSystem::Move(Pointer& p, glm::vec2 position) {
    if (position == p.position) return;
    // The delta is taken before p.position is overwritten. It covers only the step since the last
    // position, even on the first drag event; the press position gives the whole distance.
    const PointerEvent event{p.id, position, position - p.position, p.pressPosition};
    p.position = position;
    GameObject* drag = p.dragTarget.Get();
    if (drag == nullptr) return;
    if (!p.dragging) {
        const glm::vec2 moved = position - p.pressPosition;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (p.useDragThreshold && glm::dot(moved, moved) < dragThreshold_ * dragThreshold_) return;
        p.dragging = true;
        // An object that handles both click and drag keeps its click; otherwise the drag takes the
        // gesture over.
        if (!(p.clickTarget == p.dragTarget)) p.eligibleForClick = false;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(event); });
    }
    // The movement that begins the drag is also delivered as its first drag event.
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(event); });
}

void UiEventSystem::Release(Pointer& p, glm::vec2 position) {
    // Process has already brought p.position to this point through Move or Press, so the delta is
    // zero.
    const PointerEvent event{p.id, position, position - p.position, p.pressPosition};
    // The targets are copied out first because the record is cleared before the handlers run. An
    // end-drag target exists only if a drag really began.
    GameObject* down = p.downTarget.Get();
    GameObject* click = p.eligibleForClick ? p.clickTarget.Get() : nullptr;
    GameObject* drag = p.dragging ? p.dragTarget.Get() : nullptr;
    // The pointer is up before any handler runs, so a handler sees a consistent state.
    p.down = false;
    p.dragging = false;
    p.position = position;
    p.downTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();

    Send<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    if (click != nullptr) {
        // The hit is looked up again after the up handlers, which may have changed the UI.
        // Comparing handler objects rather than graphics lets a press on a button's label and a
        // release on its background still count as a click.
        Graphic* hit = RaycastTopmost(position);
        if (HandlerObject<IPointerClickHandler>(hit != nullptr ? &hit->GetGameObject() : nullptr) == click)
            Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
    }
    Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
}

}  // namespace bw

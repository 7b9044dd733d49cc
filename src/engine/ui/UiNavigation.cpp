/*
 * Keeps one UI control focused and turns key and stick input into focus moves, slider changes and
 * button presses. Each EarlyUpdate first rebuilds `reachable_` from the drawn graphics, then
 * repairs `focused_` against it, and only then reads input, so the moves and presses work on this
 * frame's list. Both are held as Refs and looked up again at each use, since a click handled
 * earlier in the frame may have removed or disabled a control. The list's drawing order also
 * decides the default focus, the Tab order and, read from its end, which cancel button Back
 * presses.
 */
#include "engine/ui/UiNavigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiEventSystem.hpp"

namespace bw {

namespace {

Button* NavigableButton(GameObject& o) {
    Button* b = o.GetComponent<Button>();
    return b != nullptr && b->navigable && b->IsInteractable() ? b : nullptr;
}

Slider* NavigableSlider(GameObject& o) {
    Slider* s = o.GetComponent<Slider>();
    return s != nullptr && s->navigable && s->interactable && s->IsActiveAndEnabled() &&
                   !s->IsDestroyRequested()
               ? s
               : nullptr;
}

// Walks up the parents, so a hit on a button's label or icon counts as a hit on the button.
bool IsSelfOrDescendant(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

glm::vec2 CentreOf(const GameObject& o) {
    const RectTransform* r = o.GetComponent<RectTransform>();
    return r != nullptr ? r->ScreenRect().Center() : glm::vec2(0.0f);
}

// Screen y grows upwards, as in UiRect, so Up is positive.
glm::vec2 Unit(UiNavigation::Direction d) {
    switch (d) {
        case UiNavigation::Direction::Up:
            return {0, 1};
        case UiNavigation::Direction::Down:
            return {0, -1};
        case UiNavigation::Direction::Left:
            return {-1, 0};
        case UiNavigation::Direction::Right:
            return {1, 0};
    }
    return {0, 0};
}

}  // namespace

UiNavigation::UiNavigation(Engine& engine)
    : engine_(engine), input_(Input::Of(engine)), ui_(UiEventSystem::Of(engine)) {}

UiNavigation& UiNavigation::Of(Engine& engine) {
    return engine.GetOrAddSystem<UiNavigation>();
}

// An object waiting to be destroyed counts as no focus, even while the Ref still finds it.
GameObject* UiNavigation::Focused() const {
    GameObject* o = focused_.Get();
    return o != nullptr && !o->IsDestroyRequested() ? o : nullptr;
}

// Starts from graphics, so a control is found only if its own object carries one; a graphic on a
// child does not list it.
void UiNavigation::Collect() {
    reachable_.clear();
    const glm::vec2 screenSize = Screen::Of(engine_).Size();
    for (Graphic* g : ui_.GraphicsInDrawingOrder()) {
        GameObject& o = g->GetGameObject();
        if (NavigableButton(o) == nullptr && NavigableSlider(o) == nullptr) continue;
        // An object with several graphics comes up once for each, but must be a single stop for
        // Tab.
        if (std::any_of(reachable_.begin(), reachable_.end(),
                        [&](const Ref<GameObject>& r) { return r.Get() == &o; }))
            continue;
        // Reachable when a tap at its centre would land on it (or on a part of it).
        const RectTransform* rect = o.GetComponent<RectTransform>();
        if (rect == nullptr) continue;
        const UiRect r = rect->ScreenRect();
        // Written as a negated test so that a NaN size is rejected along with zero and negative
        // ones.
        if (!(r.Width() > 0.0f && r.Height() > 0.0f)) continue;
        // Off the screen (a page of a strip beside the one shown) no finger can reach it either.
        const glm::vec2 centre = r.Center();
        if (!(centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= screenSize.x && centre.y <= screenSize.y))
            continue;
        Graphic* top = ui_.RaycastTopmost(r.Center());
        if (top == nullptr || !IsSelfOrDescendant(top->GetGameObject(), o)) continue;
        reachable_.emplace_back(&o);
    }
}

const std::vector<Ref<GameObject>>& UiNavigation::Reachable() {
    return reachable_;
}

// Needs a fresh Collect. A focus still in the list stays put; an empty list clears it.
void UiNavigation::KeepFocusReachable() {
    GameObject* f = Focused();
    const bool stillThere =
        f != nullptr && std::any_of(reachable_.begin(), reachable_.end(),
                                    [&](const Ref<GameObject>& r) { return r.Get() == f; });
    if (stillThere) return;
    focused_ = reachable_.empty() ? Ref<GameObject>() : reachable_.front();
}

// Collects again because the list from the start of the frame may be out of date; on failure the
// old focus stays.
bool UiNavigation::SetFocus(GameObject& object) {
    Collect();
    for (const Ref<GameObject>& r : reachable_)
        if (r.Get() == &object) {
            focused_ = r;
            return true;
        }
    return false;
}

void UiNavigation::Move(Direction direction) {
    GameObject* from = Focused();
    if (from == nullptr) return;
    // Up and Down fall through to the focus search below, so a slider can still be left with the
    // keys.
    if (Slider* s = NavigableSlider(*from);
        s != nullptr && (direction == Direction::Left || direction == Direction::Right)) {
        const float range = s->maxValue - s->minValue;
        // A tenth of the range: 0 to 50 moves by 5.
        const float step = s->wholeNumbers ? 1.0f : range / 10.0f;
        // On a right-to-left slider the two sides swap, so Right lowers the value.
        const bool forward =
            (direction == Direction::Right) != (s->direction == Slider::Direction::RightToLeft);
        s->SetValue(s->Value() + (forward ? step : -step));
        return;
    }
    const glm::vec2 origin = CentreOf(*from);
    const glm::vec2 d = Unit(direction);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Ref<GameObject>& r : reachable_) {
        GameObject* o = r.Get();
        if (o == nullptr || o == from) continue;
        const glm::vec2 offset = CentreOf(*o) - origin;
        const float along = offset.x * d.x + offset.y * d.y;
        // Skips controls behind the focused one or level with it, which are not in this direction
        // at all.
        if (along <= 0.5f) continue;
        // The nearest, with sideways distance counting double: straight ahead is preferred to a
        // control as near but off to the side, and the next row to one further down the same line.
        const float across = 2.0f * std::fabs(offset.x * d.y - offset.y * d.x);
        // A control 100 straight ahead scores 10000. One 80 ahead and 40 aside is nearer, but
        // scores 6400 + 6400 = 12800 and loses. On a tie the earlier in drawing order wins.
        const float score = along * along + across * across;
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    if (best != nullptr) focused_ = best;
}

void UiNavigation::Tab(bool backwards) {
    if (reachable_.empty()) return;
    GameObject* f = Focused();
    std::size_t i = 0;
    while (i < reachable_.size() && reachable_[i].Get() != f) ++i;
    const std::size_t n = reachable_.size();
    // With the focus not in the list, picks the start that makes the step below land on an end: of
    // three controls, forwards goes from 2 to 0 and backwards from 0 to 2.
    if (i == n) i = backwards ? 0 : n - 1;
    focused_ = reachable_[backwards ? (i + n - 1) % n : (i + 1) % n];
}

// A focused slider has nothing to press, so it gives false.
bool UiNavigation::Submit() {
    GameObject* f = Focused();
    Button* b = f != nullptr ? NavigableButton(*f) : nullptr;
    if (b == nullptr) return false;
    b->Click();
    return true;
}

bool UiNavigation::Back() {
    // Later drawn means nearer the top, hence the reverse order.
    for (auto it = reachable_.rbegin(); it != reachable_.rend(); ++it) {
        GameObject* o = it->Get();
        Button* b = o != nullptr ? NavigableButton(*o) : nullptr;
        if (b != nullptr && b->cancel) {
            b->Click();
            return true;
        }
    }
    // Set before raising, so that handlers already see it.
    backUnhandled_ = true;
    BackPressed.Raise();
    return false;
}

// Returns true on the frames where a held direction should act; call it once per frame and
// direction, also when up, so that a release is noticed.
bool UiNavigation::Step(Held& held, bool down, double now) {
    if (!down) {
        held.down = false;
        return false;
    }
    if (!held.down) {
        held.down = true;
        held.nextAt = now + kRepeatDelay;
        return true;
    }
    // The tiny tolerance keeps rounding in the summed times from delaying a repeat by a frame.
    if (now + 1e-9 < held.nextAt) return false;
    held.nextAt += kRepeatInterval;
    // After a long frame the missed repeats are dropped, not caught up. Pressed at 10.0, the next
    // is due at 10.4; if the next frame comes at 10.9, it moves once and waits until 11.02.
    if (held.nextAt < now) held.nextAt = now + kRepeatInterval;
    return true;
}

void UiNavigation::EarlyUpdate() {
    backUnhandled_ = false;
    Collect();
    KeepFocusReachable();

    if (keysSuspended_) {
        // Forgets held directions, so one still down when the suspension ends acts at once as a
        // new press.
        for (Held& h : directions_) h.down = false;
        return;
    }
    const double now = engine_.GetClock().UnscaledTime();
    const glm::vec2 stick = input_.GamepadStick();
    // Two thresholds keep a stick resting near one of them from flickering: 0.4 continues a hold
    // but does not begin one.
    auto stickHeld = [&](float value, bool wasDown) {
        return wasDown ? value > kStickRelease : value > kStickPress;
    };
    const Direction order[4] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};
    const char* keys[4] = {"up", "down", "left", "right"};
    const float stickValues[4] = {stick.y, -stick.y, -stick.x, stick.x};
    for (int i = 0; i < 4; ++i) {
        // Key and stick share one Held per direction, so using both does not double the moves.
        const bool down = input_.GetKey(keys[i]) || stickHeld(stickValues[i], directions_[i].down);
        if (Step(directions_[i], down, now)) Move(order[i]);
    }
    if (input_.GetKeyDown("tab")) Tab(input_.GetKey("left shift") || input_.GetKey("right shift"));
    // One Submit even when several of these keys go down together, and after the moves, so it
    // presses the newly focused button.
    if (input_.GetKeyDown("return") || input_.GetKeyDown("enter") || input_.GetKeyDown("space")) Submit();
    if (input_.GetKeyDown("escape")) Back();
}

}  // namespace bw

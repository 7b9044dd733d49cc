#pragma once

#include <string>
#include <vector>

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/ui/ButtonBinding.hpp"
#include "engine/ui/IPointerClickHandler.hpp"

namespace bw {

// A tappable control. A click (the pointer down and up on it, or Click() from code and scripted
// input) runs the bindings in order, then raises onClick. Nothing happens while it is not
// interactable or not active and enabled; it still catches the tap through its graphic.
//
// Bindings are checked when the button wakes (for a scene: when it loads): a binding without a
// target, naming an operation that no behaviour of its target has, or with an argument the operation
// does not take is reported as an error naming the button and the operation.
class Button final : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    // Reachable with the keys and the gamepad (see UiNavigation).
    bool navigable = true;
    // The control that Escape / back presses: a popup's decline or close button.
    bool cancel = false;
    std::vector<ButtonBinding> onClickBindings;  // "onClick" in scene files
    Event<> onClick;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled() && !IsDestroyRequested(); }
    void Click();
    // Adds a binding after loading; it is checked at once.
    void AddBinding(Ref<GameObject> target, std::string operation, OperationArg argument = {});

    void Awake() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    // Reports what is wrong with binding `index` and converts a number argument to the kind the
    // operation takes (a file's 2 for a float operation).
    void CheckBinding(std::size_t index);
};

}  // namespace bw

#pragma once

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IPointerDownHandler.hpp"
#include "engine/ui/UiRect.hpp"

namespace bw {

class ComponentRegistry;
class RectTransform;

// A value between minValue and maxValue picked by pressing or dragging along the slider. The fill
// rectangle's anchors stretch from the start to the value and the handle's anchors sit at the
// value, so both follow it. The track dragged along is the handle's parent rectangle, else the
// fill's parent, else the slider's own.
class Slider final : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    // Reachable with the keys and the gamepad; left and right then step the value by a tenth of
    // the range (by 1 with wholeNumbers).
    bool navigable = true;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Raised with the new value whenever SetValue or the pointer changes it.
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Awake() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    bool UsesDragThreshold() const override { return false; }

private:
    friend void RegisterUiComponents(ComponentRegistry&);
    float Fit(float value) const;
    bool Set(float value);
    void UpdateVisuals();
    void FollowPointer(const PointerEvent& event);
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }

    float value_ = 0.0f;
};

}  // namespace bw

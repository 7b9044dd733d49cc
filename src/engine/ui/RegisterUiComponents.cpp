/*
 * Binds names used in scene files to the members and methods of the UI components, through one
 * shared registry. Each Register call names a component type, and the Field and Operation calls
 * chained to it attach string keys to member pointers. Fields give direct access to the members,
 * so setters and their checks are bypassed, while operations go through methods. The field codecs
 * header must be included here, because the enumeration and binding fields need its
 * specializations.
 */
#include "engine/ui/RegisterUiComponents.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OrientationLayout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFieldCodecs.hpp"

namespace bw {

void RegisterUiComponents(ComponentRegistry& registry) {
    // Canvas is the first type registered below, so its presence stands for the whole set and a
    // second call returns before registering a duplicate.
    if (registry.Contains("Canvas")) return;

    registry.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("renderMode", &Canvas::renderMode);
    registry.Register<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // The fillAmount key writes fillAmount_ itself and does not pass through SetFillAmount; only
    // the operation of that name does.
    registry.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in scene files
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Operation("SetFillAmount", &Image::SetFillAmount);
    registry.Register<Text>("Text")
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Operation("SetText", &Text::SetText);
    // The key onClick maps to the onClickBindings member, the data form of the clicks.
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("navigable", &Button::navigable)
        .Field("cancel", &Button::cancel)
        .Field("onClick", &Button::onClickBindings)
        .Operation("Click", &Button::Click);
    // The value key reaches the private value_ through the friend declaration in Slider. Going
    // through SetValue would make key order matter: 50 read before a maxValue of 100 would be
    // clamped to the default maximum of 1. Slider::Awake fits the raw value instead.
    registry.Register<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("navigable", &Slider::navigable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Operation("SetValue", &Slider::SetValue);
    // These keys repeat the five RectTransform ones with a landscape prefix, so the two sets must
    // be kept in step.
    registry.Register<OrientationLayout>("OrientationLayout")
        .Field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin)
        .Field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax)
        .Field("landscapePivot", &OrientationLayout::landscapePivot)
        .Field("landscapeAnchoredPosition", &OrientationLayout::landscapeAnchoredPosition)
        .Field("landscapeSizeDelta", &OrientationLayout::landscapeSizeDelta);
    registry.Register<FixedJoystick>("FixedJoystick")
        .Field("handleRange", &FixedJoystick::handleRange)
        .Field("deadZone", &FixedJoystick::deadZone)
        .Field("axisOptions", &FixedJoystick::axisOptions)
        .Field("snapX", &FixedJoystick::snapX)
        .Field("snapY", &FixedJoystick::snapY)
        .Field("background", &FixedJoystick::background)
        .Field("handle", &FixedJoystick::handle)
        .Field("hideWhileKeysDrive", &FixedJoystick::hideWhileKeysDrive);
}

}  // namespace bw

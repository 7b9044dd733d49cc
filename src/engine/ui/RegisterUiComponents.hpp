#pragma once

namespace bw {

class ComponentRegistry;

// Registers the UI component types (Canvas, CanvasScaler, RectTransform, Image, Text, Button,
// Slider, FixedJoystick) with their scene fields and operations. Calling it again does nothing.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace bw

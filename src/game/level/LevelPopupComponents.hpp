#pragma once

namespace bw {

class ComponentRegistry;

// The HUD's and the level popups' helper types: premium offer, decline button, floating message,
// key strip, pause control, canvas helper and click-to-close popups.
void RegisterLevelPopupComponents(ComponentRegistry& registry);

}  // namespace bw

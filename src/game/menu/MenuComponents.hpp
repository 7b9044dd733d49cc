#pragma once

namespace bw {

class ComponentRegistry;

// The main menu's behaviour types; also tells the premium offer how to find the menu root.
void RegisterMenuComponents(ComponentRegistry& registry);

}  // namespace bw

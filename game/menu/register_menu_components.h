// Registers the menu's components (title card, main menu, pause) with the scene-file loader.
#pragma once

namespace korvel {
void RegisterMenuComponents();
}  // namespace korvel

#pragma once

namespace game {

// Makes the menu screens' components known to templates.
void registerMenuComponents();

}  // namespace game

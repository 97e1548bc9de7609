#pragma once

namespace engine {

// Makes the UI components known to templates, with the fields a template may set.
void registerUiComponents();

}  // namespace engine

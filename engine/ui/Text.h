#pragma once

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A run of text in the CJK font, `fontSize` canvas units high, centred vertically in its rect and
// wrapped at its width. Labels let pointers through unless they ask to catch them.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    bool shadow = false;  // a dark copy one step down-right, for text over busy pictures

    // Template spelling: "Left", "Center", "Right".
    void setAlignmentName(const std::string& name);
};

}  // namespace engine

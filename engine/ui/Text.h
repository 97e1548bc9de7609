#pragma once

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A run of text in the CJK font, `fontSize` canvas units high, wrapped at its rect's width and placed
// in it by the two alignments. Labels let pointers through unless they ask to catch them.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    enum class Vertical { Top, Middle, Bottom };

    TextAlign alignment = TextAlign::Center;
    Vertical verticalAlignment = Vertical::Middle;
    bool wrap = true;
    bool shadow = false;  // a dark copy one step down-right, for text over busy pictures

    // Template spellings: "Left", "Center", "Right"; "Top", "Middle", "Bottom".
    void setAlignmentName(const std::string& name);
    void setVerticalAlignmentName(const std::string& name);
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Places the active children one after another (Vertical: top down; Horizontal: left to right;
// Grid: rows from the top left, the block centred) instead of their own anchors, and, with
// `fitContent`, grows its own rect along the list to hold them all: the content of a scroll list.
// A child is `cellSize` big, or its own size where a cell side is 0; a child stretched across the
// list's width (or height, horizontally) takes the whole inner width.
class ListLayout : public Component {
public:
    enum class Direction { Vertical, Horizontal, Grid };

    Direction direction = Direction::Vertical;
    Vec2 spacing;
    Vec2 padding;  // x: left and right, y: top and bottom
    Vec2 cellSize;
    int columns = 0;  // grid: 0 fits as many as the width allows
    bool fitContent = true;

    // Template spelling: "Vertical", "Horizontal", "Grid".
    void setDirectionName(const std::string& name);
};

}  // namespace engine

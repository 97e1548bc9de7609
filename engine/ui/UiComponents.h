#pragma once

namespace engine {

// Makes the UI components known to templates, with the fields a template may set:
//   Canvas         sortingOrder, referenceSize
//   RectTransform  anchorMin, anchorMax, pivot, size (the entity's "position" is the offset)
//   Image          sprite, imageType (Simple, Sliced, Filled), fillMethod (Horizontal, Vertical,
//                  Radial360), fillOrigin, fillClockwise, fillAmount, grey, sliceScale,
//                  preserveAspect, color, alpha, raycastTarget
//   Text           text, fontSize, alignment (Left, Center, Right), verticalAlignment (Top, Middle,
//                  Bottom), wrap, shadow, color, alpha, raycastTarget
//   Button         interactable, pressedColor, disabledColor
//   ScrollRect     horizontal, vertical, content, wheelStep, inertia, decelerationRate
//   ListLayout     direction (Vertical, Horizontal, Grid), spacing, padding, cellSize, columns,
//                  fitContent
//   InputField     text, characterLimit, contentType (Standard, Integer, Password), textPath,
//                  placeholderPath
//   Joystick       radius, deadZone, handle, areaMin, areaMax, followPress, keyboard, gamepadStick
void registerUiComponents();

}  // namespace engine

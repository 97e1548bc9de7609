/*
 * Registers the UI component types under the names that templates use, together with the members a
 * template may set. Plain members are bound with field(), while enum values spelled as words go
 * through a setter bound with property(). Text and Image start from a shared helper that registers
 * their colour, alpha and raycast members and returns the builder, so that their own members can
 * be chained on.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <typename T>
ComponentTypeBuilder<T> graphic(const char* name) {
    auto type = ComponentRegistry::add<T>(name);
    // The `template` keyword is required because the builder's type depends on T. For an inherited
    // member, such as raycastTarget in Text, &T::member has the base class in its type; with the
    // value type named, the member's type need not be deduced from that pointer.
    type.template field<Vec3>("color", &T::color)
        .template field<float>("alpha", &T::alpha)
        .template field<bool>("raycastTarget", &T::raycastTarget);
    return type;
}

}  // namespace

// The strings are what templates refer to, so changing one breaks the templates that use it, while
// renaming a C++ member only needs its pointer changed here.
void registerUiComponents() {
    ComponentRegistry::add<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceSize", &Canvas::referenceSize);
    ComponentRegistry::add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("size", &RectTransform::size);
    // The alignments are enums, so a word like "Center" has to pass through a setter and its name
    // table.
    graphic<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .property("alignment", &Text::setAlignmentName)
        .property("verticalAlignment", &Text::setVerticalAlignmentName)
        .field("wrap", &Text::wrap)
        .field("shadow", &Text::shadow);
    graphic<Image>("Image")
        .field("sprite", &Image::sprite)
        .property("imageType", &Image::setTypeName)
        .property("fillMethod", &Image::setFillMethodName)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount)
        .field("grey", &Image::grey)
        .field("sliceScale", &Image::sliceScale)
        .field("preserveAspect", &Image::preserveAspect);
    ComponentRegistry::add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
    ComponentRegistry::add<FocusScope>("FocusScope")
        .field("backButton", &FocusScope::backButton)
        .field("firstButton", &FocusScope::firstButton);
    // Only settings are bound; the offset, range and velocity are run-time state that dragging and
    // layout maintain.
    ComponentRegistry::add<ScrollRect>("ScrollRect")
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("content", &ScrollRect::content)
        .field("wheelStep", &ScrollRect::wheelStep)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
    ComponentRegistry::add<ListLayout>("ListLayout")
        .property("direction", &ListLayout::setDirectionName)
        .field("spacing", &ListLayout::spacing)
        .field("padding", &ListLayout::padding)
        .field("cellSize", &ListLayout::cellSize)
        .field("columns", &ListLayout::columns)
        .field("fitContent", &ListLayout::fitContent);
    // A template's text goes straight into the member rather than through setText(), and the next
    // update() copies it to the child text.
    ComponentRegistry::add<InputField>("InputField")
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .property("contentType", &InputField::setContentTypeName)
        .field("textPath", &InputField::textPath)
        .field("placeholderPath", &InputField::placeholderPath);
    // The area's corners are separate fields: setting areaMax to 0.5, 1 and leaving areaMin at its
    // default of 0, 0 confines presses to the left half of the screen.
    ComponentRegistry::add<Joystick>("Joystick")
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("handle", &Joystick::handle)
        .field("areaMin", &Joystick::areaMin)
        .field("areaMax", &Joystick::areaMax)
        .field("followPress", &Joystick::followPress)
        .field("keyboard", &Joystick::keyboard)
        .field("gamepadStick", &Joystick::gamepadStick);
}

}  // namespace engine

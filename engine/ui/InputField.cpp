/*
 * Holds the editing state of text fields and decides which one has the focus, kept in a single
 * handle shared by all fields. Typed text passes the content filter and the character limit before
 * it joins the entry, and update() rebuilds what the child entities show from the entry plus,
 * while focused, the composition. Focusing a field first blurs the other one, so that field's
 * end-of-edit listeners run before the new field takes the focus.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Entity.h"
#include "engine/render/Utf8.h"
#include "engine/ui/EnumNames.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
Handle<InputField>& focusedHandle() {
    static Handle<InputField> handle;
    return handle;
}
}  // namespace

void InputField::setContentTypeName(const std::string& name) {
    static const EnumName<ContentType> kNames[] = {{"Standard", ContentType::Standard},
                                                   {"Integer", ContentType::Integer},
                                                   {"Password", ContentType::Password}};
    setFromName(contentType, name, kNames, "输入类型");
}

std::string InputField::accepted(std::string_view typed) const {
    std::string out;
    for (char c : typed) {
        if (c == '\n' || c == '\r' || c == '\t') continue;  // one line
        // Digits only, so a sign or a decimal point goes too: "-12.5" comes out as "125".
        if (contentType == ContentType::Integer && (c < '0' || c > '9')) continue;
        out += c;
    }
    return out;
}

void InputField::setText(std::string_view value) {
    text = accepted(value);
    // Cutting after the filter means dropped characters use up none of the limit: with a limit of
    // 3, an Integer field turns "1a2b3" into "123".
    if (characterLimit > 0) text = std::string(utf8Prefix(text, static_cast<size_t>(characterLimit)));
}

InputField* InputField::focusedField() {
    return focusedHandle().get();
}

bool InputField::focused() const {
    return focusedField() == this;
}

void InputField::focus() {
    if (focused() || !isActiveAndEnabled()) return;
    if (InputField* other = focusedField()) other->blur();
    focusedHandle() = handleOf(*this);
}

void InputField::blur() {
    if (!focused()) return;
    // The focus is given up before the listeners run, so a blur() called from onEndEdit returns
    // early instead of ending the edit twice.
    focusedHandle().reset();
    composition_.clear();
    onEndEdit.invoke(text);
}

void InputField::insert(std::string_view utf8) {
    std::string added = accepted(utf8);
    if (added.empty()) return;
    if (characterLimit > 0) {
        const size_t have = utf8Length(text);
        const size_t limit = static_cast<size_t>(characterLimit);
        // Text set directly may already exceed the limit; returning here keeps the unsigned
        // subtraction below from wrapping round.
        if (have >= limit) return;
        added = std::string(utf8Prefix(added, limit - have));
    }
    text += added;
    onValueChanged.invoke(text);
}

void InputField::backspace() {
    if (text.empty()) return;
    text = std::string(utf8DropLast(text));
    onValueChanged.invoke(text);
}

Entity* InputField::textEntity() const {
    return entity().find(textPath);
}

void InputField::update() {
    // The display follows the entry every frame, so code that sets `text` directly shows too.
    std::string shown;
    if (contentType == ContentType::Password) {
        // One star per character rather than per byte, so multi-byte characters don't show as
        // several.
        shown.assign(utf8Length(text), '*');
    } else {
        shown = text;
    }
    if (focused()) shown += composition_;
    if (Entity* e = textEntity()) {
        if (auto* t = e->getComponent<Text>()) t->text = shown;
    }
    // Tests the shown string, so a composition hides the hint before any of it is committed.
    if (Entity* hint = entity().find(placeholderPath)) hint->setActive(shown.empty());
}

void InputField::onDisable() {
    blur();
}

}  // namespace engine

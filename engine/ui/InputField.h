#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Listeners.h"

namespace engine {

class Text;

// A one-line text entry. A tap focuses it (one field at a time); while focused it takes typed text
// and the IME's conversions, shows the text still being composed after the caret, and ends editing
// on Enter, Escape or a press elsewhere. The text is cut to `characterLimit` characters (0: no
// limit). Its child texts show the entry ("Text") or, when empty, the hint ("Placeholder").
class InputField : public Component {
public:
    enum class ContentType { Standard, Integer, Password };

    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    std::string textPath = "Text";
    std::string placeholderPath = "Placeholder";

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    // Template spelling: "Standard", "Integer", "Password".
    void setContentTypeName(const std::string& name);

    // Sets the text from code: limited and filtered like typing, no events.
    void setText(std::string_view value);
    bool focused() const;
    void focus();
    // Ends editing: drops an unfinished composition and tells onEndEdit.
    void blur();
    static InputField* focusedField();

    // Editing, from the input layer.
    void insert(std::string_view utf8);
    void backspace();
    void setComposition(std::string_view utf8) { composition_.assign(utf8); }
    const std::string& composition() const { return composition_; }

    // The entity whose text shows the entry, for the caret; nullptr without one.
    Entity* textEntity() const;
    void update() override;
    void onDisable() override;

private:
    std::string accepted(std::string_view typed) const;
    std::string composition_;
};

}  // namespace engine

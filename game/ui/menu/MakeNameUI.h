#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

// The nickname prompt. The field takes Chinese through the platform's text input; the name is
// checked here first (length, at least one Chinese character), then the server has the last word and
// its refusal is shown in the tip line. Only the server's reply sets the profile's name.
class MakeNameUI : public engine::Component {
public:
    static constexpr const char* regexStr = "[\\u4e00-\\u9fbb]";

    engine::Handle<engine::InputField> name;
    engine::Handle<engine::Button> confirm;
    engine::Handle<engine::Button> cancle;
    engine::Handle<engine::Text> tip;

    void OnInit();
    void Confirm();
    void Cancle();
    void SendName(const std::string& nickname);
    bool sending() const { return sending_; }

private:
    void ShowTip(std::string text);
    bool sending_ = false;  // one name at a time: a second press waits for the first reply
};

}  // namespace game

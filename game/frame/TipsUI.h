#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

// What the three dialogs share: the text "bg/content", the background button "mask" that only
// closes, and closing by destroying the dialog's entity.
class TipsUIBase : public engine::Component {
public:
    std::string contentStr;

    void Destroy();

protected:
    // Finds the parts, shows the text and binds the background; false when a part is missing.
    bool InitBase(std::string content);
    void BindButton(const char* path, std::function<void()> press);
    // Closes the dialog, then runs the callback when one is set.
    void CloseThen(const std::function<void()>& callback);
};

class TipsUI_Confirm : public TipsUIBase {
public:
    std::function<void()> confirm;
    void OnInit(std::string content, std::function<void()> confirmAction);
    void Confirm();
};

class TipsUI_Select : public TipsUIBase {
public:
    std::function<void()> confirm;
    std::function<void()> cancle;
    void OnInit(std::string content, std::function<void()> confirmAction, std::function<void()> cancelAction);
    void Confirm();
    void Cancle();
};

class TipsUI_Text : public TipsUIBase {
public:
    void OnInit(std::string content);
};

}  // namespace game

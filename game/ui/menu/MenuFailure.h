#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

// What the player reads when a menu action did not go through. A refusal with a known errCode gets
// that code's text, an unknown one names the code; a carried-out reply that lacked a member is
// refused as unreadable, never taken as zeros.
std::string menuRefusalText(const nlohmann::json* data);
// A request that got no reply at all.
inline constexpr const char* kMenuNoReply = "无法连接服务器，请稍后再试";

// Shows the text in the text dialog.
void showMenuRefusal(const nlohmann::json* data);
void showMenuNoReply();

}  // namespace game

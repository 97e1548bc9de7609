#pragma once

#include <string_view>

namespace game {

// The nickname screen's own checks before anything is sent.
enum class NicknameCheck { Empty, TooLong, NoChinese, Send };

inline constexpr int kNicknameMaxUnits = 6;  // UTF-16 units, as the text field counts them
inline constexpr const char* kNicknameTooLong = "昵称最多6个字，请重新输入";
inline constexpr const char* kNicknameNoChinese = "昵称需包含汉字，请重新输入";

// Empty does nothing; longer than six UTF-16 units is too long; a name is sent when it holds at
// least one character from U+4E00 to U+9FBB anywhere. Broken UTF-8 counts as no Chinese.
NicknameCheck checkNickname(std::string_view utf8);

}  // namespace game

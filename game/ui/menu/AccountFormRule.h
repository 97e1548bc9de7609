#pragma once

#include <regex>
#include <string>

namespace game {

// The account screens' checks, in the order the player reads their texts: each returns the first
// problem's Chinese text, or the empty text when the form may be sent.
std::string loginFormProblem(const std::string& account, const std::string& password,
                             const std::regex& phone);
std::string codeFormProblem(const std::string& phone, const std::string& code, const std::string& password,
                            const std::string& passwordConfirm, const std::regex& phonePattern);
std::string sendCodeProblem(const std::string& phone, const std::regex& phonePattern);

inline constexpr const char* kPhoneEmpty = "请输入手机号";
inline constexpr const char* kPhoneFormat = "手机号格式错误，请输入11位数字";
inline constexpr const char* kPasswordEmpty = "请输入密码";
inline constexpr const char* kCodeEmpty = "请输入验证码";
inline constexpr const char* kConfirmEmpty = "请再次输入密码";
inline constexpr const char* kConfirmDiffers = "两次输入的密码不一致";
inline constexpr const char* kPasswordLength = "密码长度需为8到64位";
// Where the server's address would expose the form (plain http to another machine).
inline constexpr const char* kAddressUnsafe = "服务器地址不安全，账号信息没有发送";

}  // namespace game

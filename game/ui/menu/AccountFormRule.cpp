/*
 * Checks the account forms before sending, without touching the network or the screen. Each
 * function tests its rules in turn and returns at the first failure, with empty fields tested
 * before formats.
 */
#include "game/ui/menu/AccountFormRule.h"

#include "game/net/ApiRoutes.h"

namespace game {
namespace {

// Both limits are inclusive and count bytes, so a character that takes three bytes in UTF-8 counts
// as three.
bool fits(const std::string& password) {
    return password.size() >= api::rule::passwordMinBytes && password.size() <= api::rule::passwordMaxBytes;
}

}  // namespace

std::string loginFormProblem(const std::string& account, const std::string& password,
                             const std::regex& phone) {
    if (account.empty()) return kPhoneEmpty;
    if (password.empty()) return kPasswordEmpty;
    // regex_match must cover the whole account, so extra characters around a valid number fail.
    if (!std::regex_match(account, phone)) return kPhoneFormat;
    return {};
}

std::string codeFormProblem(const std::string& phone, const std::string& code, const std::string& password,
                            const std::string& passwordConfirm, const std::regex& phonePattern) {
    if (phone.empty()) return kPhoneEmpty;
    if (code.empty()) return kCodeEmpty;
    if (password.empty()) return kPasswordEmpty;
    if (passwordConfirm.empty()) return kConfirmEmpty;
    if (!std::regex_match(phone, phonePattern)) return kPhoneFormat;
    // Compared before the length: "abc" against "abd" reports the difference, while "abc" typed
    // twice reports the length.
    if (password != passwordConfirm) return kConfirmDiffers;
    if (!fits(password)) return kPasswordLength;
    return {};
}

std::string sendCodeProblem(const std::string& phone, const std::regex& phonePattern) {
    if (phone.empty()) return kPhoneEmpty;
    if (!std::regex_match(phone, phonePattern)) return kPhoneFormat;
    return {};
}

}  // namespace game

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {

// Why a nickname is refused, if it is: its errCode and message.
struct NicknameProblem {
    int errCode = 0;
    std::string msg;
};

// The nickname rules: valid UTF-8 without control characters, min to max characters, at least one
// Chinese character, none of the forbidden words (compared without regard to ASCII case).
std::optional<NicknameProblem> checkNickname(const std::string& name, size_t minLength, size_t maxLength,
                                             const std::vector<std::string>& forbiddenWords);

}  // namespace server

#pragma once

#include <string>
#include <vector>

#include "game/data/Result.h"

namespace server {

// Why a nickname is refused: its errCode and message.
struct NicknameProblem {
    int errCode = 0;
    std::string msg;
};

// The nickname as it is stored (NFKC), or why it is refused. The rules: valid UTF-8 without control
// or format characters (zero-width spaces and direction overrides would hide a word), min to max
// characters, at least one Chinese character, none of the forbidden words. Lengths and words are
// judged on the normalized text, words also without regard to case, so that full-width letters or
// ligatures do not spell a word past the check.
game::Result<std::string, NicknameProblem> normalizeNickname(const std::string& name, size_t minLength,
                                                             size_t maxLength,
                                                             const std::vector<std::string>& forbiddenWords);

}  // namespace server

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD so bad input still shows.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);
size_t utf8Length(std::string_view text);
// The text cut after `maxCodepoints` code points, never inside one.
std::string_view utf8Prefix(std::string_view text, size_t maxCodepoints);
// The text without its last code point.
std::string_view utf8DropLast(std::string_view text);

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace game::Resource {

// The MD5 digest of `bytes` as 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);

}  // namespace game::Resource

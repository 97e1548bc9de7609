#pragma once

#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes from the kernel (getrandom), as lower-case hex. Throws when none can be had.
std::string randomHex(size_t bytes);
// SHA-256 of `text`, as lower-case hex.
std::string sha256Hex(std::string_view text);

}  // namespace server

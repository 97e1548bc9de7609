#pragma once

#include <cstdint>

namespace server {

// Throws std::runtime_error naming both versions when the database's schema is newer than the
// newest migration this program knows: it would misread tables a later build changed.
void refuseNewerSchema(int64_t applied, int64_t known);

}  // namespace server

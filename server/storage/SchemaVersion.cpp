#include "server/storage/SchemaVersion.h"

#include <stdexcept>
#include <string>

namespace server {

void refuseNewerSchema(int64_t applied, int64_t known) {
    if (applied <= known) return;
    throw std::runtime_error("the database's schema is at version " + std::to_string(applied) +
                             ", newer than this gameserver knows (" + std::to_string(known) +
                             "): run the newer build, or restore a backup made for this one");
}

}  // namespace server

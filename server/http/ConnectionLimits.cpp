/*
 * Admits a connection only below both caps; the Ticket's destructor calls release, and one mutex
 * guards the two counts throughout.
 */
#include "server/http/ConnectionLimits.h"

namespace server {

std::optional<ConnectionLimits::Ticket> ConnectionLimits::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    // Inserts a zero entry for a new address; a refusal erases it again, or refused addresses
    // would pile up.
    size_t& mine = perAddress_[address];
    if (total_ >= maxTotal_ || mine >= maxPerAddress_) {
        if (mine == 0) perAddress_.erase(address);
        return std::nullopt;
    }
    ++mine;
    ++total_;
    return Ticket(this, address);
}

size_t ConnectionLimits::open() {
    std::lock_guard lock(mutex_);
    return total_;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --total_;
    if (auto it = perAddress_.find(address); it != perAddress_.end() && --it->second == 0)
        perAddress_.erase(it);
}

}  // namespace server

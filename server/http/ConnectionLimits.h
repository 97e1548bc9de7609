#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// Counts the open connections, overall and per client address, against their caps. A connection
// holds its Ticket for as long as it is open.
class ConnectionLimits {
public:
    class Ticket {
    public:
        Ticket(ConnectionLimits* limits, std::string address)
            : limits_(limits), address_(std::move(address)) {}
        Ticket(Ticket&& other) noexcept : limits_(other.limits_), address_(std::move(other.address_)) {
            other.limits_ = nullptr;
        }
        Ticket& operator=(Ticket&&) = delete;
        Ticket(const Ticket&) = delete;
        ~Ticket() {
            if (limits_ != nullptr) limits_->release(address_);
        }

    private:
        ConnectionLimits* limits_;
        std::string address_;
    };

    ConnectionLimits(size_t total, size_t perAddress) : maxTotal_(total), maxPerAddress_(perAddress) {}

    // A ticket for one more connection from `address`, or nothing when a cap is reached.
    std::optional<Ticket> admit(const std::string& address);
    // The connections open now.
    size_t open();

private:
    void release(const std::string& address);

    const size_t maxTotal_;
    const size_t maxPerAddress_;
    std::mutex mutex_;
    size_t total_ = 0;
    std::unordered_map<std::string, size_t> perAddress_;
};

}  // namespace server

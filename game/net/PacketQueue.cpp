/*
 * Passes packets between threads through a mutex-guarded deque: new ones join at the back, and the
 * oldest is moved out before its slot is popped.
 */
#include "game/net/PacketQueue.h"

namespace game {

void PacketQueue::Enqueue(NetPacket packet) {
    std::lock_guard hold(lock_);
    netPackets.push_back(std::move(packet));
}

std::optional<NetPacket> PacketQueue::Dequeue() {
    std::lock_guard hold(lock_);
    if (netPackets.empty()) return std::nullopt;
    NetPacket oldest = std::move(netPackets.front());
    netPackets.pop_front();
    return oldest;
}

void PacketQueue::Clear() {
    std::lock_guard hold(lock_);
    netPackets.clear();
}

}  // namespace game

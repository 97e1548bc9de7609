#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "game/net/NetPacket.h"

namespace game {

// The hand-over from the TCP client's completion thread to the thread that consumes the packets:
// first in, first out, every operation under the queue's own lock and never longer than one step,
// so the consumer never waits on network work.
class PacketQueue {
public:
    void Enqueue(NetPacket packet);
    // The oldest packet, or none when the queue is empty.
    std::optional<NetPacket> Dequeue();
    void Clear();

private:
    std::mutex lock_;
    std::deque<NetPacket> netPackets;
};

}  // namespace game

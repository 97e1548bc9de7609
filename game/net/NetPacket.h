#pragma once

#include <cstdint>
#include <vector>

namespace game {

// What a NetPacket carries: a connection event or a received packet.
enum class PacketType : int {
    None = 0,               // not used
    ConnectSuccess = 1,     // the connection is up
    ConnectFailed = 2,      // a connection attempt failed
    TcpPacket = 3,          // a received packet
    ConnectDisconnect = 4,  // the connection was closed
};

// One event or packet of the TCP client. On the wire a packet is an 8-byte header (the body length,
// then the code, each a signed 32-bit big-endian number; the header is not counted) and its body.
struct NetPacket {
    static constexpr int HEADER_SIZE = 8;

    explicit NetPacket(PacketType type = PacketType::None) : packetType(type) {}

    PacketType packetType;
    int32_t protoCode = 0;  // the packet's code; 0 for the connection events
    int32_t currRecv = 0;   // bytes received so far into the part being read
    std::vector<uint8_t> PacketHeaderBytes;
    std::vector<uint8_t> PacketBodyBytes;
};

}  // namespace game

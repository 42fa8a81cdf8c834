// net_poke: a test client that reaches a hosting game over ENet as a joining side would, does one
// thing wrong, and says how the host answered.
//
//   net_poke HOST:PORT garbage    connects, sends bytes that are no message
//   net_poke HOST:PORT oversized  connects, sends a packet beyond the largest message
//   net_poke HOST:PORT connect    connects only (a third address during a match)
//
// Prints "connected", "sent N bytes", then "turned away" (the host disconnected it as a second
// peer) or "disconnected" (any other disconnection). Exit code 0 once the host has disconnected
// it, 1 when the host never did within 60 s, 2 on a bad command line or when ENet cannot start.
#include <enet/enet.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "net/messages.h"
#include "net/transport.h"

namespace {

constexpr enet_uint32 DeadlineMs = 60000;

int usage(const char* why) {
    std::fprintf(stderr, "net_poke: %s\nusage: net_poke HOST:PORT garbage|oversized|connect\n", why);
    return 2;
}

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

std::vector<uint8_t> payload(std::string_view what) {
    if (what == "garbage") return {0xee, 0x13, 0x37, 0x00, 0xff, 0x42};
    // A type the decoder knows, then more bytes than any message may have.
    std::vector<uint8_t> bytes(MaxNetMessageBytes + 1, 0x5a);
    bytes[0] = NetInputs;
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage("two arguments wanted");
    const std::string_view what = argv[2];
    if (what != "garbage" && what != "oversized" && what != "connect") return usage("unknown action");
    std::string name;
    uint16_t port = 0;
    if (!split_peer_address(argv[1], name, port)) return usage("HOST:PORT wanted");
    if (enet_initialize() != 0) return usage("ENet could not start");
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, name.c_str()) != 0) return usage("cannot resolve the host");
    ENetHost* host = enet_host_create(nullptr, 1, NetChannelCount, 0, 0);
    if (!host) return usage("cannot open a network host");
    host->checksum = enet_crc32;  // as the game's hosts do, or they would not hear it
    ENetPeer* peer = enet_host_connect(host, &address, NetChannelCount, NetConnectTag);
    int code = 1;
    const enet_uint32 start = enet_time_get();
    ENetEvent event{};
    while (peer && enet_time_get() - start < DeadlineMs) {
        if (enet_host_service(host, &event, 50) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            say("connected");
            if (what == "connect") continue;
            const std::vector<uint8_t> bytes = payload(what);
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            if (packet && enet_peer_send(peer, NetControlChannel, packet) == 0)
                say("sent " + std::to_string(bytes.size()) + " bytes");
            else
                say("could not send");
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            say(event.data == NetBusyCode ? "turned away" : "disconnected");
            peer = nullptr;
            code = 0;
        }
    }
    if (peer) {
        say("never disconnected");
        enet_peer_reset(peer);
    }
    enet_host_destroy(host);
    enet_deinitialize();
    return code;
}

// transport.cpp: the session's ENet host and its one peer: connecting, sending, polling, timing out.
#include "net/transport.h"

#include <enet/enet.h>

#include <algorithm>

namespace {

constexpr enet_uint8 InputChannel = NetInputChannel;
constexpr enet_uint8 ControlChannel = NetControlChannel;
constexpr std::size_t ChannelCount = NetChannelCount;
constexpr enet_uint32 ConnectTag = NetConnectTag;
constexpr enet_uint32 BusyCode = NetBusyCode;
// The longest net_close waits for its Bye to be acknowledged.
constexpr uint32_t CloseWaitMs = 1000;

bool enet_ready() {
    static const bool ready = enet_initialize() == 0;
    return ready;
}

// ms from `earlier` to `later` on ENet's clock, which wraps; a time a little ahead counts as 0.
uint32_t ms_between(enet_uint32 earlier, enet_uint32 later) {
    const uint32_t difference = later - earlier;
    return difference > UINT32_MAX / 2 ? 0 : difference;
}

ENetPeer* session_peer(const NetSession& session) { return session.peer; }

std::string address_text(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) ip[0] = '\0';
    return std::string(ip) + ":" + std::to_string(address.port);
}

void count_traffic(NetSession& session) {
    ENetHost* host = session.host.get();
    // ENet's counters are 32 bits wide; taken and cleared at every poll so they never wrap.
    session.bytes_sent += host->totalSentData;
    session.bytes_received += host->totalReceivedData;
    host->totalSentData = 0;
    host->totalReceivedData = 0;
}

void end_session(NetSession& session, std::vector<NetEvent>& events, NetEventKind kind, std::string text) {
    // The other side is told, when it can still hear, instead of being left to time out.
    if (ENetPeer* peer = session_peer(session)) enet_peer_disconnect_now(peer, 0);
    session.peer = nullptr;
    session.connected = false;
    session.ended = true;
    events.push_back({.kind = kind, .message = {}, .text = std::move(text)});
}

void arm_timeout(ENetPeer* peer, uint32_t timeout_ms) {
    // ENet's own limit is set beyond ours so that silence is reported as a time-out by
    // net_poll's check, not as a disconnection.
    const uint32_t limit = timeout_ms > UINT32_MAX / 2 ? UINT32_MAX : timeout_ms * 2;
    enet_peer_timeout(peer, 0, limit, limit);
    // Pings keep a quiet but living peer heard well within the timeout.
    enet_peer_ping_interval(peer, std::clamp<uint32_t>(timeout_ms / 4, 10, ENET_PEER_PING_INTERVAL));
}

// Leaves the session empty and says why.
bool refuse(NetSession& session, std::string& error, std::string reason) {
    session = NetSession{};
    error = std::move(reason);
    return false;
}

bool open_host(NetSession& session, const ENetAddress* address, std::size_t peers, uint32_t timeout_ms,
               std::string& error) {
    session = NetSession{};
    session.host.reset(enet_host_create(address, peers, ChannelCount, 0, 0));
    if (!session.host)
        return refuse(session, error,
                      address ? "cannot bind port " + std::to_string(address->port) : "cannot open a network host");
    session.host->checksum = enet_crc32;
    // Packets a little past the decoder's cap still arrive, to be reported as oversized; ENet
    // drops anything bigger before gathering it, so a peer cannot make it hold megabytes.
    session.host->maximumPacketSize = 4 * MaxNetMessageBytes;
    session.host->maximumWaitingData = 16 * MaxNetMessageBytes;
    session.timeout_ms = std::max<uint32_t>(timeout_ms, 1);
    session.heard_ms = enet_time_get();
    return true;
}

void handle_connect(NetSession& session, ENetEvent& event, std::vector<NetEvent>& events) {
    const std::string from = address_text(event.peer->address);
    if (session.hosting && (session.peer || session.ended || event.data != ConnectTag)) {
        // One peer per session: any other is turned away at once, and never heard.
        enet_peer_disconnect_now(event.peer, BusyCode);
        events.push_back({.kind = NetEventKind::Refused, .message = {}, .text = "refused a connection from " + from});
        return;
    }
    session.peer = event.peer;
    session.connected = true;
    session.heard_ms = enet_time_get();
    session.ack_stamp = event.peer->lastReceiveTime;
    session.peer_name = from;
    arm_timeout(event.peer, session.timeout_ms);
    events.push_back({.kind = NetEventKind::Connected,
                      .message = {},
                      .text = session.hosting ? from + " joined" : "connected to " + from});
}

void handle_receive(NetSession& session, ENetEvent& event, std::vector<NetEvent>& events) {
    if (event.peer != session_peer(session)) return;
    const NetDecodeResult decoded = decode_message({event.packet->data, event.packet->dataLength});
    if (decoded.error != NetDecodeError::None) {
        end_session(session, events, NetEventKind::Malformed,
                    std::string("malformed packet from ") + session.peer_name + " (" +
                        net_decode_error_text(decoded.error) + ")");
        return;
    }
    session.heard_ms = enet_time_get();
    events.push_back({.kind = NetEventKind::Message, .message = decoded.message, .text = {}});
}

void handle_disconnect(NetSession& session, ENetEvent& event, std::vector<NetEvent>& events) {
    // A second peer the host turned away is no part of the session.
    if (event.peer != session_peer(session)) return;
    std::string text;
    if (event.data == BusyCode) {
        text = session.peer_name + " already has a player";
    } else if (!session.connected) {
        text = "could not connect to " + session.peer_name;
    } else {
        text = session.peer_name + " left";
    }
    session.peer = nullptr;  // ENet has reset it already
    end_session(session, events, NetEventKind::Disconnected, std::move(text));
}

// Silence from the peer, or no answer to a join, for the whole timeout.
bool silent_too_long(NetSession& session) {
    const enet_uint32 now = enet_time_get();
    ENetPeer* peer = session_peer(session);
    if (peer && session.connected && peer->lastReceiveTime != session.ack_stamp) {
        // ENet stamps a peer only when an acknowledgement (of its pings too) comes back.
        session.ack_stamp = peer->lastReceiveTime;
        if (ms_between(session.heard_ms, session.ack_stamp) > 0) session.heard_ms = session.ack_stamp;
    }
    if (session.hosting && !session.connected) return false;  // waiting for a player takes any time
    return ms_between(session.heard_ms, now) >= session.timeout_ms;
}

}  // namespace

bool parse_net_port(std::string_view text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = uint16_t(value);
    return true;
}

bool split_peer_address(std::string_view text, std::string& address, uint16_t& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view name = text.substr(0, colon);
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
    }
    uint16_t value = 0;
    if (!parse_net_port(text.substr(colon + 1), value)) return false;
    address.assign(name);
    port = value;
    return true;
}

void NetHostDeleter::operator()(_ENetHost* host) const { enet_host_destroy(host); }

bool net_host(NetSession& session, const std::string& bind_address, uint16_t port, uint32_t timeout_ms,
              std::string& error) {
    error.clear();
    if (!enet_ready()) return refuse(session, error, "ENet could not start");
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bind_address.empty() && bind_address != "*" && enet_address_set_host_ip(&address, bind_address.c_str()) != 0)
        return refuse(session, error, "bad address " + bind_address);
    // A second slot so that a second peer is answered with a refusal instead of silence.
    if (!open_host(session, &address, 2, timeout_ms, error)) return false;
    session.hosting = true;
    return true;
}

bool net_join(NetSession& session, const std::string& address_name, uint16_t port, uint32_t timeout_ms,
              std::string& error) {
    error.clear();
    if (!enet_ready()) return refuse(session, error, "ENet could not start");
    ENetAddress address{};
    address.port = port;
    if (address_name.empty() || enet_address_set_host(&address, address_name.c_str()) != 0)
        return refuse(session, error, "cannot resolve " + address_name);
    if (!open_host(session, nullptr, 1, timeout_ms, error)) return false;
    session.peer_name = address_name + ":" + std::to_string(port);
    ENetPeer* peer = enet_host_connect(session.host.get(), &address, ChannelCount, ConnectTag);
    if (!peer) return refuse(session, error, "cannot connect to " + session.peer_name);
    arm_timeout(peer, session.timeout_ms);
    session.peer = peer;
    return true;
}

uint16_t net_port(const NetSession& session) { return session.host ? session.host->address.port : 0; }

bool net_send(NetSession& session, const NetMessage& message) {
    ENetPeer* peer = session_peer(session);
    if (!peer || !session.connected || session.ended) return false;
    std::vector<uint8_t> bytes;
    if (!encode_message(message, bytes)) return false;
    const bool inputs = std::holds_alternative<InputsMessage>(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), inputs ? 0 : ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(peer, inputs ? InputChannel : ControlChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void net_poll(NetSession& session, std::vector<NetEvent>& events, uint32_t wait_ms) {
    if (!session.host || session.ended) return;
    ENetEvent event{};
    int status = enet_host_service(session.host.get(), &event, wait_ms);
    while (status > 0 && !session.ended) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: handle_connect(session, event, events); break;
            case ENET_EVENT_TYPE_RECEIVE:
                handle_receive(session, event, events);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: handle_disconnect(session, event, events); break;
            case ENET_EVENT_TYPE_NONE: break;
        }
        if (session.ended) break;
        status = enet_host_check_events(session.host.get(), &event);
    }
    if (status < 0 && !session.ended) end_session(session, events, NetEventKind::Disconnected, "network error");
    if (!session.ended && silent_too_long(session)) {
        const std::string who = session.peer_name.empty() ? std::string("the other side") : session.peer_name;
        end_session(session, events, NetEventKind::TimedOut,
                    session.connected || session.hosting
                        ? "no word from " + who + " for " + std::to_string(session.timeout_ms) + " ms"
                        : "no answer from " + who);
    }
    count_traffic(session);
}

uint32_t net_round_trip_ms(const NetSession& session) {
    const ENetPeer* peer = session_peer(session);
    return peer && session.connected ? peer->roundTripTime : 0;
}

void net_close(NetSession& session, const std::string& reason) {
    if (!session.host) return;
    ENetPeer* peer = session_peer(session);
    if (peer && session.connected && !session.ended) {
        net_send(session, ByeMessage{reason.substr(0, MaxNetText)});
        enet_peer_disconnect_later(peer, 0);
        // Until the other side acknowledges, or for a bounded moment.
        const enet_uint32 start = enet_time_get();
        ENetEvent event{};
        while (ms_between(start, enet_time_get()) < CloseWaitMs) {
            const int status = enet_host_service(session.host.get(), &event, 50);
            if (status < 0) break;
            if (status > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (status > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer) {
                peer = nullptr;
                break;
            }
        }
        // Unanswered: the disconnection goes out once, unacknowledged.
        if (peer) enet_peer_disconnect_now(peer, 0);
    }
    count_traffic(session);
    session.peer = nullptr;
    session.connected = false;
    session.ended = true;
}

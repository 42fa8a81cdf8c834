// transport.h: one online session's link to the other side, over ENet. The host binds to the
// port it is given and takes one peer; the joining side connects to ADDRESS:PORT. Inputs go on
// channel 0, unreliable (each Inputs message repeats what the other side has not acknowledged);
// every other message on channel 1, reliable and in order. Packets are checksummed by ENet, and
// ENet ties a peer to its address, so a packet from any other address never reaches the session.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/messages.h"

struct _ENetHost;
struct _ENetPeer;

constexpr uint32_t DefaultNetTimeoutMs = 5000;
// The data word of a connection: tells our peers from anything else that speaks ENet.
constexpr uint32_t NetConnectTag = 0x56535452;  // "VSTR"
// The data word a host disconnects a second peer with.
constexpr uint32_t NetBusyCode = 1;
// Inputs go on the first channel, everything else on the second.
constexpr uint8_t NetInputChannel = 0;
constexpr uint8_t NetControlChannel = 1;
constexpr std::size_t NetChannelCount = 2;

// What net_poll reports; the texts are the ones given in `NetEvent::text`.
enum class NetEventKind : uint8_t {
    Connected,     // the link is up, messages may be sent: "A:P joined" (host), "connected to A:P"
    Message,       // `message` arrived, whole and checked
    Disconnected,  // ends the session: "A:P left", "A:P already has a player" (a joining side
                   // turned away, after its Connected), "could not connect to A:P", "network error"
    TimedOut,      // ends the session: "no word from A:P for N ms", "no answer from A:P" (a join)
    Refused,       // (host) "refused a connection from A:P": another peer, turned away; the
                   // session goes on
    Malformed,     // ends the session: "malformed packet from A:P (REASON)", REASON as
                   // net_decode_error_text gives it; the other side is told to disconnect
};

struct NetEvent {
    NetEventKind kind = NetEventKind::Connected;
    NetMessage message;  // for Message
    std::string text;    // what to tell the player, for every kind but Message
};

struct NetHostDeleter {
    void operator()(_ENetHost* host) const;
};

// Plain record; use the functions below. Not copyable (it owns the ENet host).
struct NetSession {
    std::unique_ptr<_ENetHost, NetHostDeleter> host;
    _ENetPeer* peer = nullptr;   // the session's one peer, once there (ENet's, not owned)
    bool hosting = false;
    bool connected = false;
    bool ended = false;          // after Disconnected, TimedOut, Malformed or net_close
    uint32_t timeout_ms = DefaultNetTimeoutMs;
    uint32_t heard_ms = 0;       // ENet time the other side was last heard (or the join began)
    uint32_t ack_stamp = 0;      // the peer's last acknowledgement time, as last seen
    std::string peer_name;       // ADDRESS:PORT of the other side, for messages
    uint64_t bytes_sent = 0;     // UDP payload bytes, ENet's headers included
    uint64_t bytes_received = 0;
};

// transport.cpp

// A port as --host and --join write it: decimal digits only, 1 to 65535. False otherwise.
bool parse_net_port(std::string_view text, uint16_t& port);
// ADDRESS:PORT as --join writes it: a host name or dotted address (letters, digits, '.', '-')
// and a port as above. False, with address and port untouched, otherwise.
bool split_peer_address(std::string_view text, std::string& address, uint16_t& port);

// Opens a host on `port` (0: a free port, see net_port) of `bind_address` ("" or "*": every
// address, "127.0.0.1": loopback only). False, with the reason in error ("bad address X",
// "cannot bind port N", "ENet could not start"), when it cannot.
bool net_host(NetSession& session, const std::string& bind_address, uint16_t port, uint32_t timeout_ms,
              std::string& error);
// Starts connecting to address:port (a name or a dotted address); Connected, Disconnected or
// TimedOut follows from net_poll. False, with the reason, when the address does not resolve
// ("cannot resolve X").
bool net_join(NetSession& session, const std::string& address, uint16_t port, uint32_t timeout_ms,
              std::string& error);
// The port the host is bound to; 0 before net_host.
uint16_t net_port(const NetSession& session);

// Queues the message for the other side (it leaves at the next net_poll). False when there is
// no connected peer or the message cannot be encoded.
bool net_send(NetSession& session, const NetMessage& message);

// Sends what is queued and appends what happened since the last call to `events`, waiting up to
// wait_ms for the first of them (0: never waits). After an event that ends the session, nothing
// more is sent or received.
void net_poll(NetSession& session, std::vector<NetEvent>& events, uint32_t wait_ms = 0);

// ENet's mean round-trip time to the peer in ms; 0 without one.
uint32_t net_round_trip_ms(const NetSession& session);

// Sends a Bye with the reason (when connected) and disconnects, waiting (at most a second) for the
// other side to acknowledge, so that it gets the reason before its Disconnected. The session is
// ended; a later net_host or net_join may reuse the record.
void net_close(NetSession& session, const std::string& reason);

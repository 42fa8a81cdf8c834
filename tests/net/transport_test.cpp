// The session's link over ENet on the loopback address, both ends in this process: connecting,
// messages each way on both channels, one peer only, a clean leave, silence and no answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "net/transport.h"

namespace {

// Generous: the machine running the tests may be busy.
constexpr auto Deadline = std::chrono::seconds(30);

// Pairs a session with every event polled from it; events pile up until a test clears them, so
// find_event and messages_of search everything seen since the last clear.
struct End {
    NetSession* session;
    std::vector<NetEvent> events;
};

// Failure text only: each end becomes one line of its events as kind number and text, with ends
// numbered by their place in the vector rather than by role.
std::string describe(const std::vector<End*>& ends) {
    std::string out;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        out += "end " + std::to_string(i) + ":";
        for (const NetEvent& event : ends[i]->events)
            out += " [" + std::to_string(int(event.kind)) + " " + event.text + "]";
        out += "\n";
    }
    return out;
}

// Polls every end until done() holds; false when the deadline passes first.
bool pump_until(const std::vector<End*>& ends, const std::function<bool()>& done) {
    // The deadline is fixed once before the loop, so it bounds the whole wait, not each poll; a
    // condition already true returns at once without polling.
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // Every end is polled on each pass, so both halves of a loopback exchange make progress
        // from this single thread.
        for (End* end : ends) net_poll(*end->session, end->events, 1);
    }
    return true;
}

// Only the first event of the kind is returned, or nullptr when none was seen; later events of the
// same kind are not reached.
const NetEvent* find_event(const End& end, NetEventKind kind) {
    for (const NetEvent& event : end.events)
        if (event.kind == kind) return &event;
    return nullptr;
}

// Payloads are copied in arrival order; every other event kind is skipped.
std::vector<NetMessage> messages_of(const End& end) {
    std::vector<NetMessage> out;
    for (const NetEvent& event : end.events)
        if (event.kind == NetEventKind::Message) out.push_back(event.message);
    return out;
}

// A host on a free loopback port and a client connected to it.
void connect_pair(NetSession& host, NetSession& client, End& h, End& c, uint32_t timeout_ms) {
    std::string error;
    // Asking for port 0 and then checking net_port for a nonzero value gives each test its own
    // port, so pairs in one process do not collide.
    ASSERT_TRUE(net_host(host, "127.0.0.1", 0, timeout_ms, error)) << error;
    ASSERT_NE(net_port(host), 0);
    ASSERT_TRUE(net_join(client, "127.0.0.1", net_port(host), timeout_ms, error)) << error;
    // The wait is on both connected flags; the Connected events are then checked as well, and the
    // client's text must name the host's address.
    ASSERT_TRUE(pump_until({&h, &c}, [&] { return host.connected && client.connected; })) << describe({&h, &c});
    ASSERT_NE(find_event(h, NetEventKind::Connected), nullptr);
    ASSERT_NE(find_event(c, NetEventKind::Connected), nullptr);
    EXPECT_NE(find_event(c, NetEventKind::Connected)->text.find("connected to 127.0.0.1:"), std::string::npos);
}

TEST(NetAddressText, PortsAndPeerAddressesAsTheCommandLineWritesThem) {
    struct Case {
        const char* text;
        bool ok;
        const char* address;
        uint16_t port;
    };
    // Accepted cases span ports 1 to 65535; refused ones cover port 0 and 65536, a sign, trailing
    // text, leading zeros, an empty or spaced host, an extra colon and no colon at all.
    const std::vector<Case> cases = {
        {"127.0.0.1:7000", true, "127.0.0.1", 7000},
        {"play-host.example.org:1", true, "play-host.example.org", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"localhost:65536", false, "", 0},
        {"localhost:0", false, "", 0},
        {"localhost:", false, "", 0},
        {"localhost:+80", false, "", 0},
        {"localhost:8080x", false, "", 0},
        {"localhost:000080", false, "", 0},
        {":7000", false, "", 0},
        {"localhost", false, "", 0},
        {"local host:7000", false, "", 0},
        {"a:b:7000", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        // Sentinel values: a failed split must leave both outputs untouched, which the checks
        // below confirm by expecting "kept" and 9.
        std::string address = "kept";
        uint16_t port = 9;
        EXPECT_EQ(split_peer_address(c.text, address, port), c.ok) << c.text;
        EXPECT_EQ(address, c.ok ? c.address : "kept") << c.text;
        EXPECT_EQ(port, c.ok ? c.port : 9) << c.text;
    }
    uint16_t port = 0;
    EXPECT_TRUE(parse_net_port("7000", port));
    EXPECT_EQ(port, 7000);
    // Port still reads 7000 after every failed parse, so a refused string writes nothing.
    for (const char* bad : {"", "0", "65536", "-1", "70 00", "99999999999"}) EXPECT_FALSE(parse_net_port(bad, port)) << bad;
    EXPECT_EQ(port, 7000);
}

TEST(NetTransport, LoopbackSessionCarriesMessagesRefusesAThirdAndSeesTheLeave) {
    NetSession host;
    NetSession client;
    End h{&host, {}};
    End c{&client, {}};
    connect_pair(host, client, h, c, DefaultNetTimeoutMs);
    // Dropping the Connected events leaves only the messages below to be counted.
    h.events.clear();
    c.events.clear();

    // Reliable control messages keep their order; inputs ride the unreliable channel, which on
    // the loopback loses nothing.
    ASSERT_TRUE(net_send(client, HelloMessage{.engine_version = "x", .content = {{"a.def", 5}}}));
    ASSERT_TRUE(net_send(client, ChecksumMessage{60, 77}));
    ASSERT_TRUE(net_send(client, InputsMessage{.first_tick = 3, .words = {1, 2}, .ack = 0}));
    ASSERT_TRUE(net_send(host, WelcomeMessage{}));
    ASSERT_TRUE(net_send(host, ChoiceMessage{.character = {"kfm", "kfm"}, .stage = "dojo"}));
    ASSERT_TRUE(pump_until({&h, &c}, [&] { return messages_of(h).size() == 3 && messages_of(c).size() == 2; }))
        << describe({&h, &c});
    const std::vector<NetMessage> at_host = messages_of(h);
    // Counts reliable messages in arrival order: Hello must come first and Checksum second, while
    // the input message may land anywhere among them since it travels on the other channel.
    int control = 0;
    for (const NetMessage& message : at_host) {
        if (const auto* hello = std::get_if<HelloMessage>(&message)) {
            EXPECT_EQ(control++, 0);
            ASSERT_EQ(hello->content.size(), 1u);
            EXPECT_EQ(hello->content[0].hash, 5u);
        } else if (const auto* checksum = std::get_if<ChecksumMessage>(&message)) {
            EXPECT_EQ(control++, 1);
            EXPECT_EQ(checksum->value, 77u);
        } else {
            ASSERT_TRUE(std::holds_alternative<InputsMessage>(message));
            EXPECT_EQ(std::get<InputsMessage>(message).words, (std::vector<uint32_t>{1, 2}));
        }
    }
    const std::vector<NetMessage> at_client = messages_of(c);
    EXPECT_TRUE(std::holds_alternative<WelcomeMessage>(at_client[0]));
    ASSERT_TRUE(std::holds_alternative<ChoiceMessage>(at_client[1]));
    EXPECT_EQ(std::get<ChoiceMessage>(at_client[1]).stage, "dojo");
    // The client is not checked for bytes received, since the host's two messages alone are enough
    // to show traffic both ways.
    EXPECT_GT(host.bytes_received, 0u);
    EXPECT_GT(host.bytes_sent, 0u);
    EXPECT_GT(client.bytes_sent, 0u);

    // A third party is turned away and the session goes on.
    NetSession intruder;
    End i{&intruder, {}};
    std::string error;
    // Joining itself succeeds; the refusal only shows up later as polled events on both the
    // intruder and the host.
    ASSERT_TRUE(net_join(intruder, "127.0.0.1", net_port(host), DefaultNetTimeoutMs, error)) << error;
    ASSERT_TRUE(pump_until({&h, &c, &i}, [&] { return intruder.ended; })) << describe({&h, &c, &i});
    const NetEvent* turned_away = find_event(i, NetEventKind::Disconnected);
    ASSERT_NE(turned_away, nullptr) << describe({&h, &c, &i});
    EXPECT_NE(turned_away->text.find("already has a player"), std::string::npos) << turned_away->text;
    ASSERT_TRUE(pump_until({&h, &c}, [&] { return find_event(h, NetEventKind::Refused) != nullptr; }))
        << describe({&h, &c, &i});
    // Once ended, the intruder's session refuses to send.
    EXPECT_FALSE(net_send(intruder, ByeMessage{"x"}));
    // A fourth message after the refusal shows the original pair still exchanges data.
    ASSERT_TRUE(net_send(client, ChecksumMessage{120, 1}));
    ASSERT_TRUE(pump_until({&h, &c}, [&] { return messages_of(h).size() == 4; })) << describe({&h, &c});
    EXPECT_TRUE(host.connected);

    // A clean leave: the reason, then the disconnection. The host keeps polling meanwhile, as
    // the other process would, so that the leave is acknowledged.
    bool host_saw_end = false;
    // host_saw_end is written only by this thread and read after join, so the join orders the two
    // accesses.
    std::thread other_side([&] { host_saw_end = pump_until({&h}, [&] { return host.ended; }); });
    net_close(client, "player quit");
    other_side.join();
    EXPECT_TRUE(client.ended);
    EXPECT_FALSE(net_send(client, ByeMessage{"again"}));
    ASSERT_TRUE(host_saw_end) << describe({&h, &c});
    const std::vector<NetMessage> last = messages_of(h);
    // The Bye must be the last message, arriving before the Disconnected event that closes the
    // session.
    ASSERT_TRUE(std::holds_alternative<ByeMessage>(last.back())) << describe({&h});
    EXPECT_EQ(std::get<ByeMessage>(last.back()).reason, "player quit");
    const NetEvent* left = find_event(h, NetEventKind::Disconnected);
    ASSERT_NE(left, nullptr) << describe({&h});
    EXPECT_NE(left->text.find(" left"), std::string::npos) << left->text;
    // A clean leave must not also be reported as a timeout.
    EXPECT_EQ(find_event(h, NetEventKind::TimedOut), nullptr);
}

TEST(NetTransport, SilentPeerEndsTheSessionAfterTheTimeout) {
    // The same short timeout goes to both ends, so the host gives up after about 300 ms of
    // silence.
    constexpr uint32_t Timeout = 300;
    NetSession host;
    NetSession client;
    End h{&host, {}};
    End c{&client, {}};
    connect_pair(host, client, h, c, Timeout);
    // The client stops answering: only the host is polled from here on.
    ASSERT_TRUE(pump_until({&h}, [&] { return host.ended; })) << describe({&h});
    const NetEvent* silent = find_event(h, NetEventKind::TimedOut);
    ASSERT_NE(silent, nullptr) << describe({&h});
    // The text carries the configured timeout in milliseconds and the peer name the host recorded.
    EXPECT_EQ(silent->text, "no word from " + host.peer_name + " for 300 ms");
    EXPECT_FALSE(net_send(host, ChecksumMessage{}));
    // After the session ends, sends fail and the round trip reads 0.
    EXPECT_EQ(net_round_trip_ms(host), 0u);
    // The client, polled again, learns that the session is over.
    ASSERT_TRUE(pump_until({&c}, [&] { return client.ended; })) << describe({&c});
}

TEST(NetTransport, MalformedPacketEndsTheSessionOnBothSides) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        enet_uint8 channel;
        const char* reason;
    };
    // Each case gives raw bytes, the channel to send them on, and the reason the host must name;
    // the oversized case is one byte over MaxNetMessageBytes, filled with the welcome type byte.
    const std::vector<Case> cases = {
        {"unknown type", {0xff, 1, 2}, 1, "unknown type"},
        {"inputs cut short", {NetInputs, 1, 0}, 0, "truncated"},
        {"empty", {}, 1, "empty"},
        {"oversized", std::vector<uint8_t>(MaxNetMessageBytes + 1, NetWelcome), 1, "oversized"},
    };
    // A fresh pair per case, because each malformed packet ends both sessions.
    for (const Case& k : cases) {
        NetSession host;
        NetSession client;
        End h{&host, {}};
        End c{&client, {}};
        connect_pair(host, client, h, c, DefaultNetTimeoutMs);
        // Bytes no encoder would make, straight through ENet.
        ENetPacket* packet = enet_packet_create(k.bytes.data(), k.bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        ASSERT_EQ(enet_peer_send(client.peer, k.channel, packet), 0) << k.what;
        ASSERT_TRUE(pump_until({&h, &c}, [&] { return host.ended && client.ended; })) << k.what << describe({&h, &c});
        const NetEvent* bad = find_event(h, NetEventKind::Malformed);
        ASSERT_NE(bad, nullptr) << k.what << describe({&h, &c});
        EXPECT_EQ(bad->text, "malformed packet from " + host.peer_name + " (" + k.reason + ")");
        // A packet that fails to decode must deliver no message at all, not even a partial one.
        EXPECT_TRUE(messages_of(h).empty()) << k.what;
        // The sender learns of the end as an ordinary Disconnected event.
        EXPECT_NE(find_event(c, NetEventKind::Disconnected), nullptr) << k.what << describe({&c});
    }
}

TEST(NetTransport, JoinWithoutAnswerTimesOut) {
    // A port just freed: nobody listens there.
    uint16_t port = 0;
    {
        // The probe is destroyed at the end of this block, so the port it was given is left with
        // no listener.
        NetSession probe;
        std::string error;
        ASSERT_TRUE(net_host(probe, "127.0.0.1", 0, DefaultNetTimeoutMs, error)) << error;
        port = net_port(probe);
    }
    NetSession client;
    End c{&client, {}};
    std::string error;
    // Joining only starts the attempt; with a 200 ms timeout the failure comes later through
    // polling.
    ASSERT_TRUE(net_join(client, "127.0.0.1", port, 200, error)) << error;
    ASSERT_TRUE(pump_until({&c}, [&] { return client.ended; })) << describe({&c});
    const NetEvent* none = find_event(c, NetEventKind::TimedOut);
    ASSERT_NE(none, nullptr) << describe({&c});
    EXPECT_EQ(none->text, "no answer from 127.0.0.1:" + std::to_string(port));
}

TEST(NetTransport, BadAddressesAreRefusedAtOnce) {
    NetSession session;
    std::string error;
    // Errors come back through the string at once, with no polling needed.
    EXPECT_FALSE(net_host(session, "not an address", 0, DefaultNetTimeoutMs, error));
    EXPECT_EQ(error, "bad address not an address");
    EXPECT_FALSE(net_join(session, "", 7000, DefaultNetTimeoutMs, error));
    // The address is appended verbatim, so an empty one leaves the message ending in a space.
    EXPECT_EQ(error, "cannot resolve ");
    // The port is taken: a second host cannot bind it.
    NetSession first;
    ASSERT_TRUE(net_host(first, "127.0.0.1", 0, DefaultNetTimeoutMs, error)) << error;
    // The same session object is reused after both failures, so a failed call leaves it fit for
    // another attempt.
    EXPECT_FALSE(net_host(session, "127.0.0.1", net_port(first), DefaultNetTimeoutMs, error));
    EXPECT_EQ(error, "cannot bind port " + std::to_string(net_port(first)));
    // A host with no peer connected cannot send.
    EXPECT_FALSE(net_send(first, WelcomeMessage{}));
}

}  // namespace

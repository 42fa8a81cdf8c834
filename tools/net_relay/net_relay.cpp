// net_relay: a test relay on the loopback address that forwards UDP datagrams between a joining
// peer and a host, with delay, jitter, loss, duplication and reordering from a seed.
//
//   net_relay --listen PORT --to HOST:PORT [--delay-ms N] [--jitter-ms N] [--loss P] [--dup P]
//             [--reorder P] [--seed N] [--seconds N] [--stats FILE]
//
// The joining peer sends to PORT (0 picks a free one); the first address heard from that is not
// the host's is the client, and from then on datagrams go both ways. Prints "relay ready on PORT"
// once it listens, runs until SIGTERM/SIGINT or --seconds, then prints (or writes to --stats)
// one line of counts per direction. Bad options: a message on stderr and exit code 2.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "relay_schedule.h"

namespace {

// Written only by the signal handler; volatile sig_atomic_t ensures the main loop sees the change.
volatile std::sig_atomic_t stop_requested = 0;

void on_stop_signal(int) { stop_requested = 1; }

// listen_port stays -1 until --listen is given, which is how parse_options detects that it is
// missing.
struct RelayOptions {
    int listen_port = -1;
    std::string to;   // HOST:PORT
    RelayOdds odds;
    uint64_t seed = 1;
    int seconds = 0;   // 0: until a signal
    std::string stats_path;
};

// The whole text must be a base-10 integer in [low, high]; any trailing character, as in "80x", is
// refused through the end pointer.
bool read_int(std::string_view text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 20) return false;
    std::string s(text);
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

bool read_chance(std::string_view text, double& out) {
    if (text.empty() || text.size() > 32) return false;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The negated range test also refuses NaN, for which both comparisons are false.
    if (*end != '\0' || !(v >= 0 && v <= 1)) return false;
    out = v;
    return true;
}

enum OptionKind : int { IntOption, ChanceOption, TextOption };

struct OptionValue {
    long long number = 0;
    double chance = 0;
    std::string_view text;
};

// One row per flag; low and high are used only by IntOption rows, and wants completes the refusal
// message.
struct OptionRow {
    const char* name;
    OptionKind kind;
    long long low, high;
    const char* wants;   // for the refusal message
    void (*store)(RelayOptions&, const OptionValue&);
};

// Capture-free lambdas convert to plain function pointers, which lets the table be constexpr. A
// flag given twice is stored twice, so the later value wins.
constexpr OptionRow option_rows[] = {
    {"--listen", IntOption, 0, 65535, "a port from 0 to 65535",
     [](RelayOptions& o, const OptionValue& v) { o.listen_port = int(v.number); }},
    {"--to", TextOption, 0, 0, "HOST:PORT", [](RelayOptions& o, const OptionValue& v) { o.to = v.text; }},
    {"--delay-ms", IntOption, 0, 10000, "milliseconds from 0 to 10000",
     [](RelayOptions& o, const OptionValue& v) { o.odds.delay_ms = int(v.number); }},
    {"--jitter-ms", IntOption, 0, 10000, "milliseconds from 0 to 10000",
     [](RelayOptions& o, const OptionValue& v) { o.odds.jitter_ms = int(v.number); }},
    {"--loss", ChanceOption, 0, 0, "a chance from 0 to 1",
     [](RelayOptions& o, const OptionValue& v) { o.odds.loss = v.chance; }},
    {"--dup", ChanceOption, 0, 0, "a chance from 0 to 1",
     [](RelayOptions& o, const OptionValue& v) { o.odds.dup = v.chance; }},
    {"--reorder", ChanceOption, 0, 0, "a chance from 0 to 1",
     [](RelayOptions& o, const OptionValue& v) { o.odds.reorder = v.chance; }},
    {"--seed", IntOption, 0, INT64_MAX, "a number from 0",
     [](RelayOptions& o, const OptionValue& v) { o.seed = uint64_t(v.number); }},
    {"--seconds", IntOption, 1, 86400, "seconds from 1 to 86400",
     [](RelayOptions& o, const OptionValue& v) { o.seconds = int(v.number); }},
    {"--stats", TextOption, 0, 0, "a file name", [](RelayOptions& o, const OptionValue& v) { o.stats_path = v.text; }},
};

int refuse(const std::string& why) {
    std::fprintf(stderr, "net_relay: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: net_relay --listen PORT --to HOST:PORT [--delay-ms N] [--jitter-ms N] [--loss P]"
                 " [--dup P] [--reorder P] [--seed N] [--seconds N] [--stats FILE]\n");
    return 2;
}

// Returns 0 when the options are whole, else the exit code after saying why.
int parse_options(int argc, char** argv, RelayOptions& o) {
    // Every option takes exactly one value, and names must match a table entry exactly.
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        const OptionRow* row = nullptr;
        for (const OptionRow& r : option_rows)
            if (name == r.name) row = &r;
        if (!row) return refuse("unknown option '" + std::string(name) + "'");
        if (i + 1 >= argc) return refuse(std::string(name) + " needs " + row->wants);
        std::string_view value = argv[++i];
        OptionValue v{0, 0, value};
        bool ok = row->kind == IntOption      ? read_int(value, row->low, row->high, v.number)
                  : row->kind == ChanceOption ? read_chance(value, v.chance)
                                              : !value.empty();
        if (!ok) return refuse(std::string(name) + " needs " + row->wants + ", not '" + std::string(value) + "'");
        row->store(o, v);
    }
    // Only --listen and --to are required; everything else keeps its default.
    if (o.listen_port < 0) return refuse("--listen is missing");
    if (o.to.empty()) return refuse("--to is missing");
    return 0;
}

// Splits at the last colon and needs a port from 1 to 65535 (unlike --listen, 0 is refused); tries
// a numeric address first, then a name lookup.
bool read_peer(const std::string& text, ENetAddress& out) {
    size_t colon = text.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || !read_int(std::string_view(text).substr(colon + 1), 1, 65535, port)) return false;
    std::string host = text.substr(0, colon);
    if (enet_address_set_host_ip(&out, host.c_str()) != 0 && enet_address_set_host(&out, host.c_str()) != 0) return false;
    out.port = enet_uint16(port);
    return true;
}

// Uses the steady clock so changes to the wall clock cannot move the deadline or the delivery
// times.
int64_t now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool same_address(const ENetAddress& a, const ENetAddress& b) { return a.host == b.host && a.port == b.port; }

// Closes the socket on every return path from run_relay.
struct SocketOwner {
    ENetSocket socket = ENET_SOCKET_NULL;
    ~SocketOwner() {
        if (socket != ENET_SOCKET_NULL) enet_socket_destroy(socket);
    }
};

struct OtherCounts {
    uint64_t foreign = 0;    // from a third address: dropped
    uint64_t unrouted = 0;   // from the host before any client spoke: dropped
    uint64_t send_failed = 0;
};

// Writes one line per direction, then an "other" line; pending counts the datagrams still held in
// the schedule when the relay stopped.
void write_counts(std::FILE* out, const RelaySchedule& schedule, const OtherCounts& other) {
    const char* names[RelaySchedule::Directions] = {"client_to_host", "host_to_client"};
    for (int d = 0; d < RelaySchedule::Directions; ++d) {
        const RelayCounts& c = schedule.counts(d);
        std::fprintf(out,
                     "%s datagrams_in=%llu bytes_in=%llu datagrams_out=%llu bytes_out=%llu dropped=%llu "
                     "duplicated=%llu reordered=%llu\n",
                     names[d], (unsigned long long)c.datagrams_in, (unsigned long long)c.bytes_in,
                     (unsigned long long)c.datagrams_out, (unsigned long long)c.bytes_out,
                     (unsigned long long)c.dropped, (unsigned long long)c.duplicated,
                     (unsigned long long)c.reordered);
    }
    std::fprintf(out, "other foreign=%llu unrouted=%llu send_failed=%llu pending=%zu\n",
                 (unsigned long long)other.foreign, (unsigned long long)other.unrouted,
                 (unsigned long long)other.send_failed, schedule.pending());
}

int run_relay(const RelayOptions& o) {
    ENetAddress host_address{};
    if (!read_peer(o.to, host_address)) return refuse("--to needs HOST:PORT, not '" + o.to + "'");

    SocketOwner owner;
    owner.socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (owner.socket == ENET_SOCKET_NULL) {
        std::fprintf(stderr, "net_relay: cannot create a socket\n");
        return 1;
    }
    ENetAddress listen_address{};
    // Binds to the loopback address only, so only local processes can reach the relay.
    enet_address_set_host_ip(&listen_address, "127.0.0.1");
    listen_address.port = enet_uint16(o.listen_port);
    if (enet_socket_bind(owner.socket, &listen_address) != 0) {
        std::fprintf(stderr, "net_relay: cannot listen on port %d\n", o.listen_port);
        return 1;
    }
    // Non-blocking mode lets the receive loop drain every waiting datagram and stop when none is
    // left; the 1 MiB buffers make drops in bursts less likely.
    enet_socket_set_option(owner.socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(owner.socket, ENET_SOCKOPT_RCVBUF, 1 << 20);
    enet_socket_set_option(owner.socket, ENET_SOCKOPT_SNDBUF, 1 << 20);
    // The bound address is read back so that --listen 0 reports the port actually chosen.
    ENetAddress bound{};
    enet_socket_get_address(owner.socket, &bound);

    struct sigaction action {};
    action.sa_handler = on_stop_signal;   // no SA_RESTART: the wait returns at once
    // The handlers are installed before the ready line, so a stop signal sent after that line ends
    // the loop and the counts are still printed.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::printf("relay ready on %u\n", unsigned(bound.port));
    std::fflush(stdout);

    // Direction 0 is client to host and direction 1 host to client; the schedule decides when, or
    // whether, each datagram goes out.
    RelaySchedule schedule(o.odds, o.seed);
    OtherCounts other;
    ENetAddress client{};
    bool client_known = false;
    // 65536 bytes holds any UDP datagram.
    static uint8_t buffer[65536];
    const int64_t end_us = o.seconds > 0 ? now_us() + int64_t(o.seconds) * 1'000'000 : INT64_MAX;

    while (!stop_requested) {
        int64_t now = now_us();
        if (now >= end_us) break;
        RelayDatagram d;
        // Every due datagram is sent before waiting again; a failed send is counted, not retried.
        // Direction 1 is only pushed once client is known, so its address is set.
        while (schedule.pop_due(now, d)) {
            ENetBuffer b{d.bytes.data(), d.bytes.size()};
            const ENetAddress& to = d.direction == 0 ? host_address : client;
            if (enet_socket_send(owner.socket, &to, &b, 1) < 0) ++other.send_failed;
        }
        // Wake for the next due datagram, and often enough to see the end of --seconds.
        int64_t wait_us = std::min<int64_t>(50'000, end_us - now);
        if (schedule.next_due() != RelaySchedule::NoneDue) wait_us = std::min(wait_us, schedule.next_due() - now);
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
        // A wait of zero or less skips waiting and goes straight to receiving; a failing wait ends
        // the loop, and the counts are still written.
        if (wait_us > 0 && enet_socket_wait(owner.socket, &condition, enet_uint32((wait_us + 999) / 1000)) < 0) break;
        for (;;) {
            ENetAddress from{};
            ENetBuffer b{buffer, sizeof buffer};
            int n = enet_socket_receive(owner.socket, &from, &b, 1);
            if (n <= 0) break;
            int64_t arrived = now_us();
            std::span<const uint8_t> bytes(buffer, size_t(n));
            // The host's address is checked first, so it can never be taken as the client.
            if (same_address(from, host_address)) {
                if (client_known) schedule.push(1, bytes, arrived);
                else ++other.unrouted;
            } else if (!client_known || same_address(from, client)) {
                client = from;
                client_known = true;
                schedule.push(0, bytes, arrived);
            } else {
                ++other.foreign;
            }
        }
    }

    if (o.stats_path.empty()) {
        write_counts(stdout, schedule, other);
        std::fflush(stdout);
        return 0;
    }
    // If the stats file cannot be opened, the counts go to stdout instead and the exit code is 1.
    std::FILE* f = std::fopen(o.stats_path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "net_relay: cannot write %s\n", o.stats_path.c_str());
        write_counts(stdout, schedule, other);
        return 1;
    }
    write_counts(f, schedule, other);
    std::fclose(f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    RelayOptions options;
    // Options are checked before ENet starts, so a bad command line exits 2 without starting it.
    if (int refused = parse_options(argc, argv, options)) return refused;
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "net_relay: ENet did not start\n");
        return 1;
    }
    int rc = run_relay(options);
    enet_deinitialize();
    return rc;
}

// net_relay: its delay queue on its own, then the real program between two UDP endpoints.
#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../tools/net_relay/relay_schedule.h"

namespace {

// One datagram as it left the queue. `run_schedule` indexes its local `arrived` vector by
// `sequence`, so it relies on each direction's sequences counting that call's pushes from 0.
struct Delivered {
    uint64_t sequence;
    int64_t arrived_us, due_us;
};

// Pushes count datagrams one way, one every gap_us, and drains the queue as time passes.
std::vector<Delivered> run_schedule(RelaySchedule& s, int direction, int count, int64_t gap_us) {
    // `arrived[i]` is the time the i-th datagram of this call was pushed, which gives each
    // delivery its queue time.
    std::vector<int64_t> arrived;
    std::vector<Delivered> out;
    RelayDatagram d;
    int64_t now = 0;
    // Before each push, everything due by `now` is popped, so deliveries come out in time order. A
    // gap of 0 pushes all of them at the same instant, time 0.
    for (int i = 0; i < count; ++i, now += gap_us) {
        while (s.pop_due(now, d)) out.push_back({d.sequence, arrived[d.sequence], d.due_us});
        // Every payload is 3 bytes whose first byte is the index modulo 256; the loss test relies
        // on this when it checks `bytes_out` as 3 times `datagrams_out`.
        uint8_t bytes[3] = {uint8_t(i), 1, 2};
        s.push(direction, bytes, now);
        arrived.push_back(now);
    }
    // After the last push, time jumps straight to each next due time until the queue reports
    // `NoneDue`, so every datagram that was not dropped comes out and `now` only moves forward.
    while (s.next_due() != RelaySchedule::NoneDue) {
        now = s.next_due();
        while (s.pop_due(now, d)) out.push_back({d.sequence, arrived[d.sequence], d.due_us});
    }
    // In pop order, which `out_of_order` reads as the order a receiver would see.
    return out;
}

// Counts deliveries whose sequence is below one already delivered. For 0, 2, 1, 3 the highest is 2
// when 1 arrives, so the count is 1. A second copy of the highest is not counted, because the test
// is a strict `<`.
int out_of_order(const std::vector<Delivered>& v) {
    int late = 0;
    uint64_t highest = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0 && v[i].sequence < highest) ++late;
        highest = std::max(highest, v[i].sequence);
    }
    return late;
}

// Each case sets a delay in ms, a jitter in ms, and a gap between pushes in µs. In the last case
// all 400 are pushed at once, with jitter larger than the delay.
TEST(RelaySchedule, NothingLeavesBeforeItsDelayNorAfterDelayPlusJitter) {
    struct Case {
        int delay_ms, jitter_ms;
        int64_t gap_us;
    } cases[] = {{0, 0, 1000}, {75, 0, 16'667}, {30, 10, 16'667}, {125, 40, 2000}, {5, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay_ms << " jitter " << c.jitter_ms);
        // Only delay and jitter are given in the braces, and the test then expects all 400
        // datagrams out, so nothing may be lost or doubled with those odds.
        RelaySchedule s({c.delay_ms, c.jitter_ms}, 11);
        std::vector<Delivered> out = run_schedule(s, 0, 400, c.gap_us);
        ASSERT_EQ(out.size(), 400u);
        int64_t longest = 0;
        for (const Delivered& d : out) {
            // Time in queue, in µs, must lie within [delay, delay + jitter]. For 30 ms and 10 ms
            // of jitter that is 30000 to 40000.
            EXPECT_GE(d.due_us - d.arrived_us, c.delay_ms * 1000);
            EXPECT_LE(d.due_us - d.arrived_us, (c.delay_ms + c.jitter_ms) * 1000);
            longest = std::max(longest, d.due_us - d.arrived_us);
        }
        // Across 400 datagrams, some jitter above zero must show at least once.
        if (c.jitter_ms > 0) {
            EXPECT_GT(longest, c.delay_ms * 1000) << "the jitter never showed";
        }
        // Jitter alone must never let a later datagram overtake an earlier one.
        EXPECT_EQ(out_of_order(out), 0);
    }
}

// Delay 40 ms, with only the fifth odd, the reorder chance, set to 1, so every datagram is a
// candidate for holding back.
TEST(RelaySchedule, AHeldDatagramIsNotDueBeforeItsTime) {
    RelaySchedule s({40, 0, 0, 0, 1.0}, 3);
    uint8_t byte = 7;
    s.push(1, {&byte, 1}, 1000);
    RelayDatagram d;
    // One µs before the 40 ms delay ends, nothing may be due yet.
    EXPECT_FALSE(s.pop_due(1000 + 40'000 - 1, d));
    // A held datagram with nothing behind it to pass it waits the whole `ReorderHoldUs` beyond its
    // delay.
    EXPECT_EQ(s.next_due(), 1000 + 40'000 + RelaySchedule::ReorderHoldUs) << "with nothing to pass it, held its longest";
    EXPECT_TRUE(s.pop_due(s.next_due(), d));
    EXPECT_EQ(d.direction, 1);
    EXPECT_EQ(d.bytes, std::vector<uint8_t>{7});
    // Counts are kept per direction; only direction 1 was used here.
    EXPECT_EQ(s.counts(1).reordered, 0u) << "nothing overtook it";
}

// Over 20000 datagrams, the dropped and duplicated counts must sit within a few standard
// deviations of loss × n and of dup × survivors.
TEST(RelaySchedule, LossAndDuplicationComeNearTheAskedRates) {
    struct Case {
        double loss, dup;
    } cases[] = {{0.05, 0.01}, {0.3, 0.0}, {0.0, 0.2}, {0.0, 0.0}};
    const int n = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loss " << c.loss << " dup " << c.dup);
        RelaySchedule s({10, 5, c.loss, c.dup, 0}, 5);
        std::vector<Delivered> out = run_schedule(s, 0, n, 1000);
        const RelayCounts& k = s.counts(0);
        // Four standard deviations of the binomial count, and a little more for the rare ones.
        EXPECT_NEAR(double(k.dropped), n * c.loss, 4 * std::sqrt(n * c.loss * (1 - c.loss)) + 1);
        // Duplication applies only to survivors, so the expectation is n·(1−loss)·dup. For 0.05
        // and 0.01 that is 190, allowed ±(4·√200 + 1), about 57.
        EXPECT_NEAR(double(k.duplicated), n * (1 - c.loss) * c.dup, 4 * std::sqrt(n * c.dup) + 1);
        EXPECT_EQ(k.datagrams_in, uint64_t(n));
        EXPECT_EQ(k.datagrams_out, out.size());
        // Each drop removes one datagram from the output and each duplicate adds one.
        EXPECT_EQ(k.datagrams_out, k.datagrams_in - k.dropped + k.duplicated);
        EXPECT_EQ(k.bytes_out, 3 * k.datagrams_out);
        std::map<uint64_t, int> copies;
        for (const Delivered& d : out) ++copies[d.sequence];
        // Distinct sequences delivered are exactly the survivors, so the receiver's view must
        // agree with the counters.
        EXPECT_EQ(copies.size(), size_t(n) - k.dropped);
        int doubled = 0;
        // Copies beyond the first of each sequence add up to the duplicates.
        for (auto& [sequence, times] : copies) doubled += times - 1;
        EXPECT_EQ(doubled, int(k.duplicated));
    }
}

// With heavy jitter, loss and duplication, out-of-order deliveries must appear only when a reorder
// chance is asked for, and near the asked rate.
TEST(RelaySchedule, ReorderingHappensOnlyWhenAsked) {
    struct Case {
        double reorder;
        bool expected;
    } cases[] = {{0.0, false}, {0.02, true}, {0.3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reorder " << c.reorder);
        // Heavy jitter, loss and duplication: none of them may reorder by itself.
        RelaySchedule s({20, 30, 0.1, 0.1, c.reorder}, 9);
        std::vector<Delivered> out = run_schedule(s, 0, 3000, 5000);
        int late = out_of_order(out);
        // The relay's own `reordered` counter must equal what a receiver counts with the same
        // rule.
        EXPECT_EQ(late, int(s.counts(0).reordered));
        if (c.expected) {
            EXPECT_GT(late, 0);
            // About 90% of the 3000 survive loss, so the expected count is 2700 × reorder, with
            // half of that allowed either way. For 0.02 that is 54 ± 27.
            EXPECT_NEAR(late, 3000 * 0.9 * c.reorder, 3000 * 0.9 * c.reorder * 0.5) << "held ones are overtaken";
        } else {
            EXPECT_EQ(late, 0);
        }
    }
}

// A plan is each delivery's sequence and time in queue. Seed 3 must give the same plan twice, and
// again after 777 datagrams in direction 1, but seed 4 must give a different plan.
TEST(RelaySchedule, TheSameSeedGivesTheSameScheduleWhateverTheOtherWayDoes) {
    RelayOdds odds{30, 15, 0.1, 0.05, 0.05};
    auto schedule_of = [&](uint64_t seed, bool other_way_busy) {
        RelaySchedule s(odds, seed);
        // This call drains its own traffic completely, so the queue is empty when direction 0
        // starts. The next call starts its clock at 0 again.
        if (other_way_busy) run_schedule(s, 1, 777, 300);
        std::vector<Delivered> out = run_schedule(s, 0, 1000, 4000);
        std::vector<std::pair<uint64_t, int64_t>> plan;
        for (const Delivered& d : out) plan.push_back({d.sequence, d.due_us - d.arrived_us});
        return plan;
    };
    auto first = schedule_of(3, false);
    EXPECT_EQ(first, schedule_of(3, false));
    EXPECT_EQ(first, schedule_of(3, true));
    EXPECT_NE(first, schedule_of(4, false));
}

// The real program, between a client and a host made of ENet sockets.

int64_t now_us() {
    using namespace std::chrono;
    // Only differences are used: a stamp from `stamped` against a reading in `Seen::take`, both
    // taken in this process.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A UDP socket on loopback. Port 0 lets the system pick a free port, which
// `enet_socket_get_address` reads back. The socket is non-blocking, so `receive` with no wait
// returns at once, and the receive buffer is enlarged to 1 MiB.
struct Endpoint {
    ENetSocket socket = ENET_SOCKET_NULL;
    uint16_t port = 0;
    Endpoint() {
        socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = 0;
        enet_socket_bind(socket, &a);
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
        enet_socket_set_option(socket, ENET_SOCKOPT_RCVBUF, 1 << 20);
        enet_socket_get_address(socket, &a);
        port = a.port;
    }
    ~Endpoint() {
        if (socket != ENET_SOCKET_NULL) enet_socket_destroy(socket);
    }
    // Sends one datagram to a loopback port; the send result is not checked.
    void send_to(uint16_t to_port, const std::vector<uint8_t>& bytes) {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = to_port;
        ENetBuffer b{const_cast<uint8_t*>(bytes.data()), bytes.size()};
        enet_socket_send(socket, &a, &b, 1);
    }
    // One datagram if one is there within wait_ms.
    bool receive(std::vector<uint8_t>& out, int wait_ms) {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (wait_ms > 0) enet_socket_wait(socket, &condition, enet_uint32(wait_ms));
        uint8_t buffer[2048];
        ENetBuffer b{buffer, sizeof buffer};
        ENetAddress from{};
        int n = enet_socket_receive(socket, &from, &b, 1);
        if (n <= 0) return false;
        out.assign(buffer, buffer + n);
        return true;
    }
};

// A datagram numbered and stamped with when it was sent; its length varies with its number.
std::vector<uint8_t> stamped(uint64_t sequence) {
    // The length runs from 16 to 55 bytes, so sequence 45 gives 21 bytes. The first 16 bytes hold
    // the sequence and the send time in native byte order, and the rest repeat the sequence's low
    // byte.
    std::vector<uint8_t> bytes(16 + sequence % 40, uint8_t(sequence));
    int64_t sent = now_us();
    std::memcpy(bytes.data(), &sequence, 8);
    std::memcpy(bytes.data() + 8, &sent, 8);
    return bytes;
}

// What one endpoint received: counts, total bytes, copies per sequence, out-of-order arrivals by
// the same rule as `out_of_order`, and the shortest send-to-receive time seen.
struct Seen {
    uint64_t datagrams = 0, bytes = 0, reordered = 0, highest = 0;
    std::map<uint64_t, int> copies;
    int64_t shortest_us = INT64_MAX;
    // Reads a 16-byte header, so it must only be given datagrams built by `stamped`.
    void take(const std::vector<uint8_t>& bytes_in) {
        uint64_t sequence;
        int64_t sent;
        std::memcpy(&sequence, bytes_in.data(), 8);
        std::memcpy(&sent, bytes_in.data() + 8, 8);
        shortest_us = std::min(shortest_us, now_us() - sent);
        if (datagrams > 0 && sequence < highest) ++reordered;
        highest = std::max(highest, sequence);
        ++datagrams;
        bytes += bytes_in.size();
        ++copies[sequence];
    }
};

// Receives until `want` datagrams came or the deadline passed.
void receive_until(Endpoint& e, Seen& seen, uint64_t want, int64_t deadline_us) {
    std::vector<uint8_t> bytes;
    while (seen.datagrams < want && now_us() < deadline_us)
        if (e.receive(bytes, 100)) seen.take(bytes);
}

// A child process whose standard output comes back through a pipe. If the child is still running
// when this object is destroyed, it is killed and reaped, so no process outlives a failed
// assertion.
struct RelayProcess {
    pid_t pid = -1;
    int out_fd = -1;
    std::string printed;
    ~RelayProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out_fd >= 0) close(out_fd);
    }
    // `posix_spawn` does not search PATH, so `args[0]` must be a path. The child gets the pipe's
    // write end as stdout and drops the read end. The parent closes its own copy of the write end,
    // so reads see end of file once the child's output closes. On failure, `pid` is reset so the
    // destructor kills nothing.
    bool start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_fd = fds[0];
        if (rc != 0) pid = -1;
        return rc == 0;
    }
    // Reads what it prints until `text` shows or the deadline passes; false at its end of output.
    bool wait_for(const std::string& text, int64_t deadline_us) {
        // Each poll waits at most 1 s, rounded up to whole ms, so the deadline is rechecked. A
        // read of 0 means the child closed its output before `text` appeared.
        while (printed.find(text) == std::string::npos) {
            int64_t left = deadline_us - now_us();
            if (left <= 0) return false;
            pollfd p{out_fd, POLLIN, 0};
            if (poll(&p, 1, int(std::min<int64_t>(left / 1000 + 1, 1000))) <= 0) continue;
            char buffer[512];
            ssize_t n = read(out_fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            printed.append(buffer, size_t(n));
        }
        return true;
    }
    // Sends SIGTERM and waits for its exit; the exit status, or -1 when it did not end in time.
    int stop(int64_t deadline_us) {
        kill(pid, SIGTERM);
        return wait_exit(deadline_us);
    }
    // Polls for the exit without blocking. Meanwhile it keeps reading the pipe, so a child
    // printing much does not stall on a full pipe. Death by a signal is reported as 128 plus the
    // signal number.
    int wait_exit(int64_t deadline_us) {
        while (now_us() < deadline_us) {
            int status = 0;
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                char buffer[512];   // what it printed last: its end of output is closed now
                // The child has exited, so these reads end at end of file and collect the counts
                // it prints last.
                for (ssize_t n; (n = read(out_fd, buffer, sizeof buffer)) > 0;) printed.append(buffer, size_t(n));
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pollfd p{out_fd, POLLIN, 0};   // its end of output comes with its exit
            if (poll(&p, 1, 100) > 0) {
                char buffer[512];
                ssize_t n = read(out_fd, buffer, sizeof buffer);
                if (n > 0) printed.append(buffer, size_t(n));
            }
        }
        return -1;
    }
};

// "name key=value key=value ..." lines of the stats file, by name then key.
std::map<std::string, std::map<std::string, uint64_t>> read_stats(const std::string& path) {
    std::map<std::string, std::map<std::string, uint64_t>> stats;
    std::ifstream in(path);
    std::string name, field;
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        name = line.substr(0, space);
        size_t at = space;
        while (at != std::string::npos) {
            size_t next = line.find(' ', at + 1);
            field = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            size_t eq = field.find('=');
            if (eq != std::string::npos) stats[name][field.substr(0, eq)] = std::stoull(field.substr(eq + 1));
            at = next;
        }
    }
    return stats;
}

// How many datagrams of a direction the relay's own schedule delivers for count pushed: the
// fates depend on the seed and the order only, so this is what the endpoint should receive.
uint64_t planned_deliveries(const RelayOdds& odds, uint64_t seed, int direction, int count) {
    // Replays the same odds and seed in a fresh schedule on simulated time, so the test knows in
    // advance how many datagrams the real relay will deliver.
    RelaySchedule s(odds, seed);
    return run_schedule(s, direction, count, 1000).size();
}

// `name` names the test instance and the stats file.
struct RelayRun {
    const char* name;
    RelayOdds odds;
    uint64_t seed;
};

// Lets GoogleTest print a parameter as its name.
void PrintTo(const RelayRun& run, std::ostream* os) { *os << run.name; }

class NetRelayProgram : public testing::TestWithParam<RelayRun> {
protected:
    // ENet is initialised and torn down around each test.
    void SetUp() override { ASSERT_EQ(enet_initialize(), 0); }
    void TearDown() override { enet_deinitialize(); }
};

TEST_P(NetRelayProgram, ForwardsBothWaysNoSoonerThanAskedAndCountsWhatItDid) {
    const RelayRun& run = GetParam();
    const int n = 150;
    // The path includes the process id and run name, so runs in parallel do not share a file. Any
    // leftover is removed first, so only this run's lines are read.
    std::string stats_path = (std::filesystem::temp_directory_path() /
                              ("net_relay_" + std::to_string(getpid()) + "_" + run.name + ".txt")).string();
    std::filesystem::remove(stats_path);
    Endpoint host, client;
    RelayProcess relay;
    char buf[64];
    // `%g` prints chances in their short form, such as `0.1`.
    auto text = [&](double v) { std::snprintf(buf, sizeof buf, "%g", v); return std::string(buf); };
    // `--listen 0` lets the relay pick its port, which it reports on its first line as `relay
    // ready on PORT`.
    ASSERT_TRUE(relay.start({std::string(VOSTRI_BINARY_DIR) + "/net_relay", "--listen", "0", "--to",
                             "127.0.0.1:" + std::to_string(host.port), "--delay-ms", std::to_string(run.odds.delay_ms),
                             "--jitter-ms", std::to_string(run.odds.jitter_ms), "--loss", text(run.odds.loss), "--dup",
                             text(run.odds.dup), "--reorder", text(run.odds.reorder), "--seed", std::to_string(run.seed),
                             "--stats", stats_path}));
    int64_t deadline = now_us() + 60'000'000;
    ASSERT_TRUE(relay.wait_for("\n", deadline)) << "no ready line; printed: " << relay.printed;
    unsigned relay_port = 0;
    ASSERT_EQ(std::sscanf(relay.printed.c_str(), "relay ready on %u", &relay_port), 1) << relay.printed;

    Seen at_host, at_client;
    // The host speaking before the client has nobody to reach; a third address is nobody's.
    host.send_to(uint16_t(relay_port), stamped(0));
    for (int i = 0; i < n; ++i) client.send_to(uint16_t(relay_port), stamped(uint64_t(i)));
    Endpoint stranger;
    stranger.send_to(uint16_t(relay_port), stamped(0));
    // Direction 0 is client to host in the relay's schedule, and direction 1 is host to client.
    uint64_t to_host = planned_deliveries(run.odds, run.seed, 0, n);
    receive_until(host, at_host, to_host, deadline);
    ASSERT_EQ(at_host.datagrams, to_host) << "the host got too few before the deadline";
    // The host answers only after all the client's traffic has arrived.
    for (int i = 0; i < n; ++i) host.send_to(uint16_t(relay_port), stamped(uint64_t(i)));
    uint64_t to_client = planned_deliveries(run.odds, run.seed, 1, n);
    receive_until(client, at_client, to_client, deadline);
    ASSERT_EQ(at_client.datagrams, to_client) << "the client got too few before the deadline";

    // After a clean stop, a zero-wait drain collects anything still queued in either socket.
    ASSERT_EQ(relay.stop(now_us() + 30'000'000), 0) << "printed: " << relay.printed;
    // Anything sent before it ended is in the sockets by now.
    std::vector<uint8_t> late;
    while (host.receive(late, 0)) at_host.take(late);
    while (client.receive(late, 0)) at_client.take(late);

    // The wall-clock time also includes time spent sending, so no datagram may arrive sooner than
    // the delay, even with jitter.
    EXPECT_GE(at_host.shortest_us, run.odds.delay_ms * 1000);
    EXPECT_GE(at_client.shortest_us, run.odds.delay_ms * 1000);
    auto stats = read_stats(stats_path);
    struct Way {
        const char* name;
        const Seen& seen;
    } ways[] = {{"client_to_host", at_host}, {"host_to_client", at_client}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(stats.count(w.name)) << "no line in " << stats_path;
        auto& line = stats[w.name];
        uint64_t sent_bytes = 0;
        // Both sides sent sequences 0 to n−1, and `stamped` sizes by sequence alone, so the
        // expected `bytes_in` is the same for both directions.
        for (int i = 0; i < n; ++i) sent_bytes += stamped(uint64_t(i)).size();
        EXPECT_EQ(line["datagrams_in"], uint64_t(n));
        EXPECT_EQ(line["bytes_in"], sent_bytes);
        EXPECT_EQ(line["datagrams_out"], w.seen.datagrams);
        EXPECT_EQ(line["bytes_out"], w.seen.bytes);
        // Sequences never seen were dropped, and copies beyond one were duplicated.
        EXPECT_EQ(line["dropped"], uint64_t(n) - w.seen.copies.size());
        EXPECT_EQ(line["duplicated"], w.seen.datagrams - w.seen.copies.size());
        EXPECT_EQ(line["reordered"], w.seen.reordered);
    }
    EXPECT_EQ(stats["other"]["foreign"], 1u);
    EXPECT_EQ(stats["other"]["unrouted"], 1u);
    EXPECT_EQ(stats["other"]["send_failed"], 0u);
    // Nothing may still be queued when it stops.
    EXPECT_EQ(stats["other"]["pending"], 0u);
    std::filesystem::remove(stats_path);
}

// The third argument turns each run's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Runs, NetRelayProgram,
                         testing::Values(RelayRun{"delay_only", {60, 0, 0, 0, 0}, 1},
                                         RelayRun{"everything", {25, 10, 0.1, 0.08, 0.1}, 7}),
                         [](const testing::TestParamInfo<RelayRun>& info) { return std::string(info.param.name); });

// Destroys the ENet host when the test ends, including when an assertion returns early.
struct HostOwner {
    ENetHost* host = nullptr;
    ~HostOwner() {
        if (host) enet_host_destroy(host);
    }
};

// The use it is made for: two ENet hosts, a connection and reliable messages, through a relay
// that loses, doubles and reorders; every message arrives once and in order.
TEST_F(NetRelayProgram, CarriesAnEnetConnectionThatHealsItsLosses) {
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    // One peer, one channel, no bandwidth limits, bound to loopback on a system-chosen port that
    // is then read back.
    HostOwner server{enet_host_create(&any, 1, 1, 0, 0)};
    ASSERT_NE(server.host, nullptr);
    ENetAddress bound{};
    enet_socket_get_address(server.host->socket, &bound);
    RelayProcess relay;
    ASSERT_TRUE(relay.start({std::string(VOSTRI_BINARY_DIR) + "/net_relay", "--listen", "0", "--to",
                             "127.0.0.1:" + std::to_string(bound.port), "--delay-ms", "20", "--jitter-ms", "5",
                             "--loss", "0.1", "--dup", "0.05", "--reorder", "0.1", "--seed", "2"}));
    int64_t deadline = now_us() + 60'000'000;
    ASSERT_TRUE(relay.wait_for("\n", deadline)) << relay.printed;
    unsigned relay_port = 0;
    ASSERT_EQ(std::sscanf(relay.printed.c_str(), "relay ready on %u", &relay_port), 1) << relay.printed;

    // With no address, this host only makes outgoing connections.
    HostOwner client{enet_host_create(nullptr, 1, 1, 0, 0)};
    ASSERT_NE(client.host, nullptr);
    ENetAddress to_relay{};
    enet_address_set_host_ip(&to_relay, "127.0.0.1");
    to_relay.port = enet_uint16(relay_port);
    // The client connects to the relay, which forwards to the server.
    ENetPeer* peer = enet_host_connect(client.host, &to_relay, 1, 0);
    ASSERT_NE(peer, nullptr);

    const int messages = 40;
    std::vector<int> received;
    bool connected = false, sent = false;
    // Both hosts are serviced in one thread: the client without waiting and the server for up to 5
    // ms, so each drives its own resends. All 40 messages are queued once the connect event
    // arrives. A packet of the wrong length is recorded as −1.
    while (int(received.size()) < messages && now_us() < deadline) {
        ENetEvent event;
        while (enet_host_service(client.host, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
        if (connected && !sent) {
            for (int i = 0; i < messages; ++i)
                enet_peer_send(peer, 0, enet_packet_create(&i, sizeof i, ENET_PACKET_FLAG_RELIABLE));
            sent = true;
        }
        while (enet_host_service(server.host, &event, 5) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            int value = -1;
            if (event.packet->dataLength == sizeof value) std::memcpy(&value, event.packet->data, sizeof value);
            received.push_back(value);
            enet_packet_destroy(event.packet);
        }
    }
    ASSERT_TRUE(connected) << "no connection through the relay";
    std::vector<int> expected(messages);
    for (int i = 0; i < messages; ++i) expected[i] = i;
    // Reliable messages must arrive once each and in order, despite loss, duplication and
    // reordering.
    EXPECT_EQ(received, expected);
    ASSERT_EQ(relay.stop(now_us() + 30'000'000), 0) << relay.printed;
    // On stop the relay prints its counts, and each direction must show some datagrams in. `atoi`
    // reads the digits after `=`.
    for (const char* way : {"client_to_host datagrams_in=", "host_to_client datagrams_in="}) {
        size_t at = relay.printed.find(way);
        ASSERT_NE(at, std::string::npos) << relay.printed;
        EXPECT_GT(std::atoi(relay.printed.c_str() + at + std::strlen(way)), 0) << relay.printed;
    }
}

// With `--seconds 1` the relay must exit with status 0 by itself. Nothing was sent, so the counts
// it prints are all zero.
TEST(NetRelayProgramEnd, EndsByItselfAfterSecondsAndPrintsItsCounts) {
    RelayProcess relay;
    ASSERT_TRUE(relay.start({std::string(VOSTRI_BINARY_DIR) + "/net_relay", "--listen", "0", "--to", "127.0.0.1:9",
                             "--seconds", "1"}));
    int64_t deadline = now_us() + 60'000'000;
    ASSERT_TRUE(relay.wait_for("relay ready on ", deadline)) << relay.printed;
    ASSERT_EQ(relay.wait_exit(deadline), 0) << relay.printed;
    EXPECT_NE(relay.printed.find("\nclient_to_host datagrams_in=0 bytes_in=0 datagrams_out=0 "), std::string::npos)
        << relay.printed;
    EXPECT_NE(relay.printed.find("\nother foreign=0 unrouted=0 send_failed=0 pending=0\n"), std::string::npos)
        << relay.printed;
}

// Each bad command line must exit with status 2, with the first line of stderr being `net_relay: `
// followed by the reason. The command runs through the shell, with stdout discarded and stderr
// written to a temporary file that is overwritten for each case.
TEST(NetRelayProgramOptions, RefusesWhatItCannotUseWithAReason) {
    struct Case {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--to 127.0.0.1:9", "--listen is missing"},
        {"--listen 0", "--to is missing"},
        {"--listen 70000 --to 127.0.0.1:9", "--listen needs a port from 0 to 65535, not '70000'"},
        {"--listen 0 --to 127.0.0.1:9 --loss 1.5", "--loss needs a chance from 0 to 1, not '1.5'"},
        {"--listen 0 --to 127.0.0.1:9 --dup x", "--dup needs a chance from 0 to 1, not 'x'"},
        {"--listen 0 --to 127.0.0.1:9 --delay-ms -1", "--delay-ms needs milliseconds from 0 to 10000, not '-1'"},
        {"--listen 0 --to 127.0.0.1", "--to needs HOST:PORT, not '127.0.0.1'"},
        {"--listen 0 --to 127.0.0.1:9 --seed", "--seed needs a number from 0"},
        {"--listen 0 --to 127.0.0.1:9 --fast", "unknown option '--fast'"},
    };
    std::string err = (std::filesystem::temp_directory_path() / ("net_relay_err_" + std::to_string(getpid()))).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string command = std::string(VOSTRI_BINARY_DIR) + "/net_relay " + c.args + " >/dev/null 2>" + err;
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, std::string("net_relay: ") + c.reason);
    }
    std::filesystem::remove(err);
}

}  // namespace

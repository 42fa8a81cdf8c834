// netplay.cpp: an online match (--host PORT --versus P1 P2 STAGE, or --join ADDRESS:PORT). Both
// sides say what they run (Hello), the host sends its set-up (Choice) and its seed, and each sets
// up the same match. The screens before the fight run on each side alone (they read no player
// input); the fight runs through the rollback core, and its ticks are logged once confirmed.
// The match's end is run by each side on the tick the core confirmed it on.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/app.h"
#include "app/replay.h"
#include "audio/audio.h"
#include "deffile/deffile.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/match.h"
#include "net/handshake.h"
#include "net/messages.h"
#include "net/rollback.h"
#include "net/rollback_fight.h"
#include "net/transport.h"
#include "screens/screens.h"

namespace {

constexpr const char* EngineVersion = "vostri 1";
constexpr const char* MatchOverReason = "match over";
constexpr int ResendMs = 16;
// The folders whose files a match may read; every file in them is compared before playing.
constexpr const char* ContentFolders[] = {"data", "chars", "stages"};

void say(const std::string& text) {
    std::fprintf(stderr, "vostri: %s\n", text.c_str());
    std::fflush(stderr);
}

// Every content file of the game folder with its hash, by name in byte order. Both sides hash
// the whole folders, as the joining side learns the match only after the handshake.
std::vector<ContentHash> content_hashes() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const char* folder : ContentFolders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (names.size() >= MaxNetContentFiles) break;
            if (it->is_regular_file(ec)) names.push_back(it->path().generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<ContentHash> out;
    for (const std::string& name : names) out.push_back(ContentHash{name, replay_hash_file(name).hash});
    return out;
}

struct Online {
    NetSession net;
    ConfigRecord config;
    int local_side = 0;
    std::string failure;              // set: the run ends with it, exit 1
    bool peer_done = false;           // the other side said its match is over and left
    bool link_up = false;             // Connected came: the handshake may begin
    bool hello_sent = false;
    bool waiting = false;             // the last frame's tick was refused by the window
    int64_t sent_known = -1;          // local_ticks_known when Inputs last went
    std::chrono::steady_clock::time_point sent_at;
    uint32_t peer_ack = 0;            // every local tick below it has reached the other side
    std::vector<std::pair<int64_t, uint32_t>> early_inputs;  // arrived before the fight began
    std::map<uint32_t, uint64_t> local_sums, remote_sums;
    std::unique_ptr<FightRollback> fight;
    std::unique_ptr<RollbackSession> session;
    int64_t base = 1;                 // the shell tick of core tick 0
    int64_t confirmed = 0;            // core ticks confirmed and logged
    std::optional<int64_t> end_tick;  // the core tick that ends the match, once confirmed
    std::array<uint32_t, 2> end_inputs{};  // both sides' keys of that tick
    // For the figures: the traffic before the fight, and how long the window held this side.
    uint64_t sent_before_fight = 0, received_before_fight = 0;
    std::optional<std::chrono::steady_clock::time_point> wait_began;
    int64_t longest_wait_ms = 0;
};

void fail(Online& o, const std::string& text) {
    if (o.failure.empty()) o.failure = text;
}

void compare_sums(Online& o, uint32_t tick) {
    const auto here = o.local_sums.find(tick);
    const auto there = o.remote_sums.find(tick);
    if (here == o.local_sums.end() || there == o.remote_sums.end()) return;
    if (here->second != there->second) fail(o, "desync at tick " + std::to_string(o.base + int64_t(tick)));
    o.local_sums.erase(here);
    o.remote_sums.erase(there);
}

void take_inputs(Online& o, const InputsMessage& m) {
    o.peer_ack = std::max(o.peer_ack, m.ack);
    for (size_t i = 0; i < m.words.size(); ++i) {
        const int64_t tick = int64_t(m.first_tick) + int64_t(i);
        if (o.session)
            o.session->add_remote_input(tick, m.words[i]);
        else
            o.early_inputs.emplace_back(tick, m.words[i]);
    }
}

// Handles what arrived; messages of the handshake are handed to `other`.
template <class Other>
void poll(Online& o, uint32_t wait_ms, Other&& other) {
    std::vector<NetEvent> events;
    net_poll(o.net, events, wait_ms);
    for (NetEvent& e : events) {
        switch (e.kind) {
            case NetEventKind::Message:
                if (auto* inputs = std::get_if<InputsMessage>(&e.message)) {
                    take_inputs(o, *inputs);
                } else if (auto* sum = std::get_if<ChecksumMessage>(&e.message)) {
                    o.remote_sums[sum->tick] = sum->value;
                    compare_sums(o, sum->tick);
                } else if (auto* bye = std::get_if<ByeMessage>(&e.message)) {
                    if (bye->reason == MatchOverReason)
                        o.peer_done = true;
                    else
                        fail(o, bye->reason);
                } else if (auto* refuse = std::get_if<RefuseMessage>(&e.message)) {
                    fail(o, refuse->reason);
                } else {
                    other(e.message);
                }
                break;
            case NetEventKind::Connected:
            case NetEventKind::Refused:
                say(e.text);
                if (e.kind == NetEventKind::Connected) o.link_up = true;
                break;
            default:
                // A side that finished its match may leave before this one has run its end.
                if (!o.peer_done) fail(o, e.text);
                break;
        }
    }
}

HelloMessage local_hello(const Online& o, uint64_t seed) {
    HelloMessage hello;
    hello.engine_version = EngineVersion;
    hello.content = content_hashes();
    hello.config_hash = replay_config_hash(o.config);
    hello.seed = seed;
    return hello;
}

// Until both sides agree and the joining side has the host's set-up.
bool handshake(Online& o, RunOptions& options) {
    const bool hosting = options.host_port >= 0;
    const HelloMessage mine = local_hello(o, uint64_t(options.seed));
    bool agreed = false;
    bool chosen = hosting;
    // Each side says what it runs as soon as the link is up, before it answers the other's Hello.
    auto say_hello = [&] {
        if (!o.link_up || o.hello_sent) return;
        o.hello_sent = true;
        if (!net_send(o.net, mine)) fail(o, "cannot send the handshake");
    };
    while (o.failure.empty() && !(agreed && chosen)) {
        say_hello();
        poll(o, 20, [&](const NetMessage& message) {
            say_hello();
            if (const auto* hello = std::get_if<HelloMessage>(&message)) {
                const std::string difference = hello_mismatch(mine, *hello);
                if (!difference.empty()) {
                    net_send(o.net, RefuseMessage{difference});
                    fail(o, difference);
                    return;
                }
                agreed = true;
                if (hosting) {
                    ChoiceMessage choice;
                    for (int i = 0; i < 3; ++i) (i < 2 ? choice.character[i] : choice.stage) = options.fight[size_t(i)];
                    choice.palette[0] = uint8_t(options.pal1);
                    choice.palette[1] = uint8_t(options.pal2);
                    choice.kind = uint8_t(KindVersus);
                    if (!net_send(o.net, choice)) fail(o, "cannot send the match");
                } else {
                    options.seed = int64_t(uint32_t(hello->seed));
                }
                return;
            }
            const auto* chosen_match = std::get_if<ChoiceMessage>(&message);
            if (!chosen_match || hosting || !agreed) return;
            const ChoiceMessage& choice = *chosen_match;
            options.fight = {choice.character[0], choice.character[1], choice.stage};
            options.pal1 = std::clamp(int(choice.palette[0]), 1, 12);
            options.pal2 = std::clamp(int(choice.palette[1]), 1, 12);
            options.kind = KindVersus;
            chosen = true;
        });
    }
    return o.failure.empty();
}

// Sends the local inputs the other side has not acknowledged, with this side's acknowledgement.
void send_inputs(Online& o) {
    if (!o.session || !o.net.connected || o.net.ended) return;
    const int64_t known = o.session->local_ticks_known();
    // Every new input goes at once; while nothing new comes, a resend now and then heals losses.
    const auto now = std::chrono::steady_clock::now();
    if (known == o.sent_known && now - o.sent_at < std::chrono::milliseconds(ResendMs)) return;
    o.sent_known = known;
    o.sent_at = now;
    int64_t first = std::max<int64_t>(o.peer_ack, known - int64_t(MaxNetInputRun));
    InputsMessage m;
    for (; first < known && !o.session->local_input(first); ++first) {
    }
    m.first_tick = uint32_t(first);
    for (int64_t t = first; t < known; ++t) m.words.push_back(uint16_t(o.session->local_input(t).value_or(0)));
    m.ack = uint32_t(o.session->remote_ticks_known());
    net_send(o.net, m);
}

void on_confirmed(Online& o, const ConfirmedFightTick& c) {
    if (o.end_tick) return;
    if (c.match_over) {
        o.end_tick = c.tick;
        o.end_inputs = c.inputs;
        return;
    }
    if (run_options.ticks > 0 && o.base + c.tick > run_options.ticks) return;
    state_log_write(*c.state_line);
    o.confirmed = c.tick + 1;
    if (c.checksum) {
        o.local_sums[uint32_t(c.tick)] = *c.checksum;
        if (o.net.connected && !o.net.ended) net_send(o.net, ChecksumMessage{uint32_t(c.tick), *c.checksum});
        compare_sums(o, uint32_t(c.tick));
    }
}

bool limit_reached(const Online& o) {
    return run_options.ticks > 0 && o.base - 1 + o.confirmed >= run_options.ticks;
}

void start_fight(Online& o) {
    o.base = ticks_run + 1;
    o.sent_before_fight = o.net.bytes_sent;
    o.received_before_fight = o.net.bytes_received;
    RollbackConfig config;
    config.local_side = o.local_side;
    config.input_delay = std::clamp(int(o.config.NetplayInputDelay), 0, MaxInputDelay);
    config.window = std::clamp(int(o.config.NetplayPredictionWindow), 1, MaxWindow);
    FightRollbackHooks hooks;
    hooks.state_line = [&o](int64_t tick) { return state_log_line(o.base + tick); };
    hooks.on_confirmed = [&o](const ConfirmedFightTick& c) { on_confirmed(o, c); };
    o.fight = std::make_unique<FightRollback>(config.window, std::move(hooks));
    o.fight->set_sound_log_base(o.base);
    o.session = std::make_unique<RollbackSession>(*o.fight, config);
    for (const auto& [tick, word] : o.early_inputs) o.session->add_remote_input(tick, word);
    o.early_inputs.clear();
}

// One frame of the fight: inputs in, one tick if the window allows, inputs out.
void fight_frame(Online& o) {
    RollbackSession& s = *o.session;
    if (s.wants_local_input()) {
        // A key script holds, for the tick an input is for, what it holds offline on that tick.
        apply_run_key_script(o.base + s.local_ticks_known());
        const Player& me = o.local_side == 0 ? P1 : P2;
        s.add_local_input(pack_keys(sample_keys(me.keymap, key)));
    }
    o.waiting = s.advance() == AdvanceResult::Waiting;
    // Before the other side's first keys come it is still loading: that is no wait of the window.
    if (o.waiting && s.remote_ticks_known() > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (!o.wait_began) o.wait_began = now;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *o.wait_began).count();
        o.longest_wait_ms = std::max<int64_t>(o.longest_wait_ms, waited);
    } else {
        o.wait_began.reset();
    }
    // Gone after its own end, the other side has sent every input this side needs to reach it.
    if (o.waiting && o.peer_done && !o.end_tick && !limit_reached(o)) fail(o, o.net.peer_name + " left");
    ticks_run = std::max<int64_t>(o.base - 1, o.base + s.current_tick() - 1);
}

// The tick that ends the match, as the shell runs a tick, on both sides' confirmed keys.
void run_end_tick(Online& o, Game& g) {
    ticks_run = o.base + *o.end_tick;
    o.confirmed = *o.end_tick;
    set_sound_log_tick(ticks_run);
    update_system_keys(g);
    tick_keys[0] = unpack_keys(o.end_inputs[0]);
    tick_keys[1] = unpack_keys(o.end_inputs[1]);
    g.mode = run_game_mode(g);
    state_log_tick(ticks_run);
}

// After this side's end: its inputs reach the other side (which may still need them to confirm
// the same end), then the link is closed.
void finish(Online& o) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.net.timeout_ms);
    while (o.failure.empty() && !o.peer_done && o.net.connected && !o.net.ended && o.session &&
           int64_t(o.peer_ack) < o.session->local_ticks_known() && std::chrono::steady_clock::now() < deadline) {
        send_inputs(o);
        poll(o, 20, [](const NetMessage&) {});
    }
    net_close(o.net, o.failure.empty() ? MatchOverReason : o.failure);
}

}  // namespace

int run_online(RunOptions& options) {
    Online o;
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    load_config(o.config, config_file);
    const uint32_t timeout = uint32_t(std::clamp(int(o.config.NetplayTimeout), 500, 600000));
    if (options.seed < 0) options.seed = int64_t(uint32_t(std::time(nullptr)));
    std::string error;
    if (options.host_port >= 0) {
        if (!net_host(o.net, "", uint16_t(options.host_port), timeout, error)) {
            say(error);
            return 1;
        }
        // Tools and tests wait for this line to know where to join.
        std::printf("hosting on port %u\n", unsigned(net_port(o.net)));
        std::fflush(stdout);
    } else {
        std::string address;
        uint16_t port = 0;
        split_peer_address(options.join, address, port);
        if (!net_join(o.net, address, port, timeout, error)) {
            say(error);
            return 1;
        }
        o.local_side = 1;
    }
    if (!handshake(o, options)) {
        say(o.failure);
        net_close(o.net, o.failure);
        return 1;
    }
    if (!install_shell(options)) return 1;
    bool started = game_init(options);
    Game& g = game;
    while (started && o.failure.empty() && !g.quit) {
        // In a window the timer paces the ticks; headless they run back to back.
        if (run_options.headless)
            pending_ticks = 1;
        else if (pending_ticks <= 0) {
            poll(o, 1, [](const NetMessage&) {});
            continue;
        }
        if (!o.session) {
            poll(o, 0, [](const NetMessage&) {});
            logic_tick(g);
            if (arcade.step == StepFight && runs_arcade_flow(g.mode)) start_fight(o);
            if (run_options.ticks > 0 && ticks_run >= run_options.ticks) break;
        } else if (!o.end_tick) {
            // Headless ticks run back to back: a side held by the window waits for the network.
            poll(o, o.waiting ? 2 : 0, [](const NetMessage&) {});
            if (!o.failure.empty()) break;
            update_system_keys(g);  // Esc leaves
            fight_frame(o);
            if (!o.waiting) pending_ticks--;
            send_inputs(o);
            if (limit_reached(o)) break;
        } else {
            // The end of the match, then the screens after it, as offline.
            if (!(run_options.ticks > 0 && o.base + *o.end_tick > run_options.ticks)) run_end_tick(o, g);
            while (!g.quit && !(run_options.ticks > 0 && ticks_run >= run_options.ticks)) {
                pending_ticks = 1;
                logic_tick(g);
                if (g.hold_esc == 1) break;
            }
            break;
        }
        // Headless, a frame that waited shows nothing new: only the ticks' frames are drawn.
        if (!(run_options.headless && o.waiting)) draw_frame(g);
        if (g.hold_esc == 1) break;
    }
    finish(o);
    if (!o.failure.empty()) say(o.failure);
    if (o.session) {
        // How the link played, for whoever tunes the delay and the window.
        // The rates are the fight's own traffic over its seconds at 60 ticks a second.
        const RollbackFigures& f = o.session->figures();
        const int64_t ticks = o.session->confirmed_ticks();
        const auto per_second = [ticks](uint64_t bytes) {
            return ticks > 0 ? static_cast<unsigned long long>(bytes * 60 / uint64_t(ticks)) : 0ull;
        };
        std::printf("online: %lld ticks confirmed, %lld rollbacks (longest %lld ticks), %lld ticks run again, "
                    "%lld waits (longest %lld ms), %llu bytes sent, %llu received, %llu bytes/s sent, "
                    "%llu received\n",
                    static_cast<long long>(ticks), static_cast<long long>(f.rollbacks),
                    static_cast<long long>(f.longest_rollback), static_cast<long long>(f.ticks_run_again),
                    static_cast<long long>(f.ticks_waited), static_cast<long long>(o.longest_wait_ms),
                    static_cast<unsigned long long>(o.net.bytes_sent),
                    static_cast<unsigned long long>(o.net.bytes_received),
                    per_second(o.net.bytes_sent - o.sent_before_fight),
                    per_second(o.net.bytes_received - o.received_before_fight));
    }
    const bool logs = run_logs_complete();
    shutdown_shell();
    return started && o.failure.empty() && logs ? 0 : 1;
}

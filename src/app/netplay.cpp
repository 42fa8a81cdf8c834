// netplay.cpp: an online session (--host PORT [--versus P1 P2 STAGE], or --join ADDRESS:PORT).
// Both sides say what they run (Hello), the host sends its set-up (Choice) and its seed, and each
// sets up the same session: the select screen, or the host's match at once. Every tick of the
// session takes both sides' keys through one rollback core: the fights run ahead on predictions
// and run again when they were wrong; the screens around them cannot be restored, so their ticks
// wait for both sides' keys, behind a longer input delay that hides the round trip. Ticks are
// logged once confirmed. A match's end is run by each side on the tick the core confirmed it on,
// and the ticks after it are the screens'.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/netplay_hud.h"
#include "app/netplay_record.h"
#include "app/replay.h"
#include "audio/audio.h"
#include "audio/music.h"
#include "deffile/deffile.h"
#include "fight/player.h"
#include "fight/player_input.h"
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
constexpr const char* LeftReason = "left";
// Ticks the screens' keys wait: at 60 ticks a second, about a 250 ms round trip's one way, so
// the screens keep their pace where every one of their ticks waits for the other side's keys.
constexpr int ScreenInputDelay = 8;
constexpr int ResendMs = 16;
// The folders whose files a match may read; every file in them is compared before playing.
constexpr const char* ContentFolders[] = {"data", "chars", "stages"};

void say(const std::string& text) {
    std::fprintf(stderr, "vostri: %s\n", text.c_str());
    std::fflush(stderr);
}

// Not content: the configuration (its fight values are compared by their own hash, and its
// [Netplay] section differs between the two sides) and the learning data (each player's own;
// no online match reads them).
bool compared_content(const std::string& name) {
    return name != "data/vostri.cfg" && !(name.size() > 3 && name.compare(name.size() - 3, 3, ".ai") == 0);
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
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().generic_string();
            if (compared_content(name)) names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<ContentHash> out;
    for (const std::string& name : names) out.push_back(ContentHash{name, replay_hash_file(name).hash});
    return out;
}

class SessionGame;

struct Online {
    NetSession net;
    ConfigRecord config;
    int local_side = 0;
    std::string failure;              // set: the run ends with it, exit 1
    bool peer_done = false;           // the other side said its match is over and left
    bool peer_left = false;           // the other side's player left the session
    bool left = false;                // this side's player left (Esc)
    bool over = false;                // the session's last match is over (a --versus run's one)
    bool link_up = false;             // Connected came: the handshake may begin
    bool hello_sent = false;
    bool waiting = false;             // the last frame's tick was refused by the window
    int64_t sent_known = -1;          // local_ticks_known when Inputs last went
    std::chrono::steady_clock::time_point sent_at;
    uint32_t peer_ack = 0;            // every local tick below it has reached the other side
    std::vector<std::pair<int64_t, uint32_t>> early_inputs;  // arrived before the session began
    std::map<uint32_t, uint64_t> local_sums, remote_sums;
    DesyncWitness witness;            // this side's lines of the checksum ticks not yet compared
    std::unique_ptr<FightRollback> fight;  // the fight in progress, none on the screens
    std::unique_ptr<SessionGame> game;
    std::unique_ptr<RollbackSession> session;
    int64_t base = 1;                 // the shell tick of core tick 0
    std::optional<int64_t> end_tick;  // the core tick that ends the match, once confirmed
    std::array<uint32_t, 2> end_inputs{};  // both sides' keys of that tick
    bool restart = false;             // the end ran: the ticks run past it are the screens'
    OnlineFigures figures;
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
    if (here->second != there->second && o.failure.empty())
        fail(o, desync_report(o.witness, tick, o.base + int64_t(tick), o.local_side == 0, here->second, there->second));
    desync_forget(o.witness, tick);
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
                    else if (bye->reason == LeftReason)
                        o.peer_left = true;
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
                if (!o.peer_done && !o.peer_left) fail(o, e.text);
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
// `keep_waiting` is asked between polls; false gives up (a player who stopped waiting).
bool handshake(Online& o, RunOptions& options, const std::function<bool()>& keep_waiting) {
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
        if (!keep_waiting()) {
            o.left = true;
            return false;
        }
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
                    // No set-up: both sides start on the select screen.
                    if (options.fight.size() == 3)
                        for (int i = 0; i < 3; ++i)
                            (i < 2 ? choice.character[i] : choice.stage) = options.fight[size_t(i)];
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
            options.fight.clear();
            if (!choice.stage.empty()) options.fight = {choice.character[0], choice.character[1], choice.stage};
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
    for (int64_t t = first; t < known; ++t) m.words.push_back(o.session->local_input(t).value_or(0));
    m.ack = uint32_t(o.session->remote_ticks_known());
    net_send(o.net, m);
}

bool beyond_limit(int64_t shell_tick) { return run_options.ticks > 0 && shell_tick > run_options.ticks; }

// A confirmed checksum tick: sent, compared once the other side's comes, its line kept till then.
void note_checksum(Online& o, int64_t tick, uint64_t sum, const std::string& line) {
    desync_keep(o.witness, uint32_t(tick), o.base + tick, line, sum);
    o.local_sums[uint32_t(tick)] = sum;
    if (o.net.connected && !o.net.ended) net_send(o.net, ChecksumMessage{uint32_t(tick), sum});
    compare_sums(o, uint32_t(tick));
}

void on_confirmed(Online& o, const ConfirmedFightTick& c) {
    if (o.end_tick) return;
    if (c.match_over) {
        o.end_tick = c.tick;
        o.end_inputs = c.inputs;
        return;
    }
    if (beyond_limit(o.base + c.tick)) return;
    state_log_write(*c.state_line);
    online_record_tick(c.inputs);
    if (c.checksum) note_checksum(o, c.tick, *c.checksum, *c.state_line);
}

bool limit_reached(const Online& o) {
    return run_options.ticks > 0 && o.session && o.base - 1 + o.session->confirmed_ticks() >= run_options.ticks;
}

// The fight from the next tick on, as the core's game.
void start_fight(Online& o) {
    FightRollbackHooks hooks;
    hooks.state_line = [&o](int64_t tick) { return state_log_line(o.base + tick); };
    hooks.on_confirmed = [&o](const ConfirmedFightTick& c) { on_confirmed(o, c); };
    o.fight = std::make_unique<FightRollback>(std::clamp(int(o.config.NetplayPredictionWindow), 1, MaxWindow),
                                              std::move(hooks));
    o.fight->set_sound_log_base(o.base);
}

// A shell tick on both sides' keys and no shell key down, as every tick of a session is.
void run_shell_tick(Online& o, Game& g, int64_t tick, const std::array<uint32_t, 2>& inputs) {
    ticks_run = o.base + tick;
    set_sound_log_tick(ticks_run);
    release_system_keys(g);
    tick_keys[0] = unpack_keys(inputs[0]);
    tick_keys[1] = unpack_keys(inputs[1]);
    // The replay sees the screens' ticks as offline: a match is set up where its fight begins.
    replay_tick_begin(g);
    g.mode = run_game_mode(g);
    replay_tick_end(g);
    state_log_tick(ticks_run);
    music_after_tick(g.mode);
    // A --versus session is its one match: its end ends the session.
    if (g.mode == ModeLeave) o.over = true;
}

// What the screens' checksum covers: where the session is and where both cursors are.
uint64_t screens_checksum(const Game& g) {
    uint64_t h = net_fnv1a64(&g.mode, sizeof g.mode);
    for (int32_t v : {int32_t(arcade.step), P1.row, P1.col, P2.row, P2.col, select_screen.current,
                      select_screen.chosen, int32_t(P1.roster_entry != nullptr), int32_t(P2.roster_entry != nullptr)})
        h = net_fnv1a64(&v, sizeof v, h);
    return h;
}

// The whole session as the rollback core's game: the fight while one runs, else the screens.
class SessionGame : public RollbackGame {
public:
    SessionGame(Online& o, Game& g) : o_(o), g_(g) {}
    void save(int64_t tick) override {
        if (o_.fight) o_.fight->save(tick);
    }
    void restore(int64_t tick) override {
        if (o_.fight) o_.fight->restore(tick);
    }
    void run_tick(int64_t tick, const std::array<uint32_t, 2>& inputs, bool again) override {
        if (o_.fight) {
            o_.fight->run_tick(tick, inputs, again);
            return;
        }
        // The screens run on confirmed keys only: each of their ticks runs once, logged at once.
        if (beyond_limit(o_.base + tick) || o_.over) return;
        run_shell_tick(o_, g_, tick, inputs);
        if (arcade.step == StepFight && runs_arcade_flow(g_.mode)) start_fight(o_);
    }
    uint64_t checksum() override { return o_.fight ? fight_checksum() : screens_checksum(g_); }
    void confirmed(int64_t tick, const std::array<uint32_t, 2>& inputs, std::optional<uint64_t> sum) override {
        if (!o_.fight) {
            if (sum && !beyond_limit(o_.base + tick)) note_checksum(o_, tick, *sum, state_log_line(o_.base + tick));
            return;
        }
        o_.fight->confirmed(tick, inputs, sum);
        if (!o_.end_tick) return;
        // The match's end, run as offline on the confirmed keys of its tick; the ticks after it
        // are the screens' (or nothing, when the end ends the session).
        if (!beyond_limit(o_.base + tick)) {
            // The recording keeps the two sides' keys of the end, not one machine's shell keys.
            online_record_match_end(o_.end_inputs);
            run_shell_tick(o_, g_, tick, o_.end_inputs);
        }
        o_.fight.reset();
        o_.end_tick.reset();
        o_.restart = true;
    }
    bool restarts_after_confirmed() override { return std::exchange(o_.restart, false); }

private:
    Online& o_;
    Game& g_;
};

void start_session(Online& o, Game& g) {
    o.base = ticks_run + 1;
    o.sent_before_fight = o.net.bytes_sent;  // the session's traffic counts from here
    o.received_before_fight = o.net.bytes_received;
    RollbackConfig config;
    config.local_side = o.local_side;
    config.input_delay = std::clamp(int(o.config.NetplayInputDelay), 0, MaxInputDelay);
    config.window = std::clamp(int(o.config.NetplayPredictionWindow), 1, MaxWindow);
    o.game = std::make_unique<SessionGame>(o, g);
    o.session = std::make_unique<RollbackSession>(*o.game, config);
    for (const auto& [tick, word] : o.early_inputs) o.session->add_remote_input(tick, word);
    o.early_inputs.clear();
    // A --versus session starts in its fight.
    if (arcade.step == StepFight && runs_arcade_flow(g.mode)) start_fight(o);
}

// One frame: this frame's keys in, one tick if both sides' keys allow, inputs out.
void session_frame(Online& o) {
    RollbackSession& s = *o.session;
    // The fight's keys wait the configured delay; the screens' the longer one.
    s.set_input_delay(o.fight ? std::clamp(int(o.config.NetplayInputDelay), 0, MaxInputDelay) : ScreenInputDelay);
    while (s.wants_local_input()) {
        // A key script holds, for the tick an input is for, what it holds offline on that tick;
        // a delay grown longer fills the ticks between with the keys of this frame.
        apply_run_key_script(o.base + s.local_ticks_known());
        pads_tick(o.base + s.local_ticks_known());
        if (!s.add_local_input(pack_keys(side_keys(o.local_side)))) break;
    }
    // Only a fight can run ahead of the other side's keys, and not into its end.
    const bool may_predict = o.fight && !fight_match_ending();
    o.waiting = s.advance(may_predict) == AdvanceResult::Waiting;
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
    if (o.waiting && o.peer_done && !o.over && !limit_reached(o)) fail(o, o.net.peer_name + " left");
    if (o.fight) ticks_run = std::max<int64_t>(o.base - 1, o.base + s.current_tick() - 1);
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
    net_close(o.net, !o.failure.empty() ? o.failure : o.left ? LeftReason : MatchOverReason);
}

// Opens the link: hosting on options.host_port, or joining options.join.
bool open_link(Online& o, const RunOptions& options) {
    const uint32_t timeout = uint32_t(std::clamp(int(o.config.NetplayTimeout), 500, 600000));
    std::string error;
    if (options.host_port >= 0) {
        if (!net_host(o.net, "", uint16_t(options.host_port), timeout, error)) {
            fail(o, error);
            return false;
        }
        // Tools and tests wait for this line to know where to join.
        std::printf("hosting on port %u\n", unsigned(net_port(o.net)));
        std::fflush(stdout);
        return true;
    }
    std::string address;
    uint16_t port = 0;
    split_peer_address(options.join, address, port);
    if (!net_join(o.net, address, port, timeout, error)) {
        fail(o, error);
        return false;
    }
    o.local_side = 1;
    return true;
}

// Both sides start the same way, whatever each did before: the select screen of VERSUS (when
// no match is set up), empty key histories, the online stage key.
void enter_session(Online& o, Game& g, const RunOptions& options) {
    if (options.fight.empty()) {
        g.mode = ModeVersus;
        select_reset();
        arcade.step = StepSelect;
    }
    for (Player* side : {&P1, &P2}) {
        for (KeyState& keys : side->keybuf) keys = KeyState{};
        side->keybuf_pos = 0;
    }
    select_screen.enter_by_start = true;
    // Both machines must run every tick alike: nothing in a tick reads this one's keyboard.
    fight_keyboard_live = false;
    start_session(o, g);
}

// The session's frames until it ends: its last match over, a side gone, a failure, --ticks.
void play_session(Online& o, Game& g) {
    while (o.failure.empty() && !g.quit && !o.over && !o.peer_left) {
        // In a window the timer paces the ticks; headless they run back to back.
        if (run_options.headless)
            pending_ticks = 1;
        else if (pending_ticks <= 0) {
            poll(o, 1, [](const NetMessage&) {});
            continue;
        }
        // Headless ticks run back to back: a side held by the other waits for the network.
        poll(o, o.waiting ? 2 : 0, [](const NetMessage&) {});
        if (!o.failure.empty() || o.peer_left) break;
        update_system_keys(g);
        if (g.hold_esc == 1) {
            // Esc leaves the session, on this side's word alone.
            o.left = true;
            break;
        }
        // A side that runs ahead lets a tick go now and then (in a window), so the other catches up.
        if (!online_tick_skipped(o.figures, *o.session, o.net, o.waiting)) session_frame(o);
        if (!o.waiting) pending_ticks--;
        online_figures_update(o.figures, *o.session, o.net, online_figures_clock());
        send_inputs(o);
        if (limit_reached(o) || o.over) break;
        // Headless, a frame that waited shows nothing new: only the ticks' frames are drawn.
        if (!(run_options.headless && o.waiting)) {
            // The figures only over a fight, where they mean something.
            draw_frame(g, [&o](BITMAP* frame) {
                if (o.fight) online_figures_draw(o.figures, frame);
            });
            save_due_shots();
        }
    }
}

// How the link played, for whoever tunes the delay and the window. The rates are the session's
// own traffic (the handshake left out) over its seconds at 60 ticks a second.
void print_figures(const Online& o) {
    if (!o.session) return;
    const RollbackFigures& f = o.session->figures();
    const int64_t ticks = o.session->confirmed_ticks();
    const auto per_second = [ticks](uint64_t bytes) {
        return ticks > 0 ? static_cast<unsigned long long>(bytes * 60 / uint64_t(ticks)) : 0ull;
    };
    std::printf("online: %lld ticks confirmed, %lld rollbacks (longest %lld ticks), %lld ticks run again, "
                "%lld waits (longest %lld ms), %lld ticks skipped, %llu bytes sent, %llu received, "
                "%llu bytes/s sent, %llu received\n",
                static_cast<long long>(ticks), static_cast<long long>(f.rollbacks),
                static_cast<long long>(f.longest_rollback), static_cast<long long>(f.ticks_run_again),
                static_cast<long long>(f.ticks_waited), static_cast<long long>(o.longest_wait_ms),
                static_cast<long long>(o.figures.pacing.skipped), static_cast<unsigned long long>(o.net.bytes_sent),
                static_cast<unsigned long long>(o.net.bytes_received), per_second(o.net.bytes_sent - o.sent_before_fight),
                per_second(o.net.bytes_received - o.received_before_fight));
    std::fflush(stdout);
}

void load_netplay_config(Online& o) {
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    load_config(o.config, config_file);
}

// A waiting frame of a session started from the title: the title with what it waits for; Esc
// (of the keyboard, or of the key script's next tick) gives up.
bool menu_wait_frame(Game& g, const std::string& text) {
    apply_run_key_script(ticks_run + 1);
    update_system_keys(g);
    if (g.hold_esc == 1) return false;
    if (!run_options.headless) {
        title_draw();
        const int y = FrameBufferHeight / 2;
        rectfill(frame_buffer, 0, y - 12, FrameBufferWidth - 1, y + 12, makecol(0, 0, 0));
        textout_centre_ex(frame_buffer, font, text.c_str(), FrameBufferWidth / 2, y - 4, makecol(255, 255, 255), -1);
        present_frame();
    }
    return true;
}

}  // namespace

int run_online(RunOptions& options) {
    Online o;
    load_netplay_config(o);
    if (options.seed < 0) options.seed = int64_t(uint32_t(std::time(nullptr)));
    if (!open_link(o, options) || !handshake(o, options, [] { return true; })) {
        say(o.failure);
        net_close(o.net, o.failure);
        return 1;
    }
    online_record_start(options);
    if (!install_shell(options)) return 1;
    const bool started = game_init(options);
    Game& g = game;
    if (started) {
        enter_session(o, g, options);
        play_session(o, g);
    }
    // After the last match's end the shell leaves as offline; those ticks read no keys.
    while (o.over && o.failure.empty() && !g.quit && !(run_options.ticks > 0 && ticks_run >= run_options.ticks)) {
        pending_ticks = 1;
        logic_tick(g);
    }
    finish(o);
    if (!o.failure.empty()) say(o.failure);
    if (o.peer_left && o.failure.empty()) say(o.net.peer_name + " left the session");
    print_figures(o);
    const bool recorded = replay_finish();
    const bool logs = run_logs_complete();
    shutdown_shell();
    return started && o.failure.empty() && logs && recorded ? 0 : 1;
}

bool online_versus_configured() { return Config.NetplayPort > 0; }

void run_online_from_menu(Game& g) {
    Online o;
    load_netplay_config(o);
    RunOptions options;
    // The side that names no peer hosts; the other joins it.
    if (o.config.NetplayPeer.empty())
        options.host_port = o.config.NetplayPort;
    else
        options.join = o.config.NetplayPeer + ":" + std::to_string(o.config.NetplayPort);
    options.seed = int64_t(uint32_t(std::time(nullptr)));
    std::string waiting = options.host_port >= 0
                              ? "Waiting for the other player on port " + std::to_string(options.host_port) + " (Esc: back)"
                              : "Connecting to " + options.join + " (Esc: back)";
    const bool agreed = open_link(o, options) && handshake(o, options, [&] { return menu_wait_frame(g, waiting); });
    if (agreed) {
        // The host's seed, so that both sides draw the same.
        fight_random_seed(fight_random, unsigned(options.seed));
        enter_session(o, g, options);
        play_session(o, g);
    }
    finish(o);
    if (!o.failure.empty())
        report_error(o.failure);
    else if (o.peer_left)
        report_error(o.net.peer_name + " left the session");
    print_figures(o);
    // Back to the title, as after a VERSUS left offline.
    select_screen.enter_by_start = false;
    fight_keyboard_live = true;
    select_reset();
    arcade.step = StepSelect;
    g.mode = ModeTitle;
    pending_ticks = 0;
    // The Esc that left is spent: it must not also leave the game.
    if (g.hold_esc == 1) g.hold_esc = 2;
}

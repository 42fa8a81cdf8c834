// bench_run.cpp: vostri_bench, the speed figures of the game folder in one headless run: fight ticks
// with the computer on both sides, the fight frame composed and presented, the title and select
// frames, the start to the title, each character's first load and the peak memory of a match;
// each cost beside the floor it is judged against, measured in the same run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "audio/music.h"
#include "character/character.h"
#include "deffile/config.h"
#include "fight/fight.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/screens.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Microseconds: wall time and the CPU time of the measured work.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

Cost operator-(Cost a, Cost b) { return {a.wall - b.wall, a.cpu - b.cpu}; }
Cost operator+(Cost a, Cost b) { return {a.wall + b.wall, a.cpu + b.cpu}; }

double microseconds(const timespec& t) { return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3; }
double microseconds(const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); }

// The run is one thread (headless: no timer), so the thread's CPU time is the work's.
Cost clock_now() {
    timespec wall{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {microseconds(wall), microseconds(cpu)};
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Wall and CPU medians taken apart: a repetition slowed by another process weighs on the wall
// figure alone.
Cost median_cost(const std::vector<Cost>& costs) {
    std::vector<double> wall, cpu;
    for (const Cost& c : costs) {
        wall.push_back(c.wall);
        cpu.push_back(c.cpu);
    }
    return {median(wall), median(cpu)};
}

struct Settings {
    int reps = 5;
    int ticks = 20000;      // per repetition
    int frames = 200;       // per repetition
    int floor_calls = 2000;  // trigger floor calls per repetition
    int64_t match_tick_cap = 0;  // 0: the match runs to its end
};

Settings settings_for(int64_t reps) {
    Settings s;
    s.reps = int(reps);
    // One or two repetitions check that the command works; the counts are cut to match.
    if (reps < 3) {
        s.ticks = 2000;
        s.frames = 20;
        s.floor_calls = 200;
        s.match_tick_cap = 600;
    }
    return s;
}

// ---------------------------------------------------------------------------
// The table

enum class Unit { Micro, Milli, Megabyte };

struct Row {
    std::string figure;
    Unit unit = Unit::Micro;
    Cost value{-1, -1};  // microseconds, or megabytes in both fields
    double floor_cpu = -1;  // microseconds; negative: none
    double target = -1;     // in the row's unit; negative: none
    double ratio_target = -1;  // largest ratio to the floor; negative: none
};

std::vector<Row> rows;

double in_unit(double us, Unit unit) { return unit == Unit::Milli ? us / 1000 : us; }

const char* unit_name(Unit unit) {
    switch (unit) {
        case Unit::Micro: return "us";
        case Unit::Milli: return "ms";
        case Unit::Megabyte: return "MB";
    }
    return "";
}

std::string amount(double value, Unit unit) {
    if (value < 0) return "n/a";
    char text[40];
    std::snprintf(text, sizeof text, "%.3g %s", in_unit(value, unit), unit_name(unit));
    return text;
}

// The verdict is taken on CPU time: other processes on the machine stretch the wall time.
void print_table() {
    std::printf("%-42s %-10s %-10s %-10s %-7s %-20s %s\n", "figure", "wall", "cpu", "floor", "ratio", "target",
                "verdict");
    for (const Row& r : rows) {
        const bool has_floor = r.floor_cpu > 0 && r.value.cpu >= 0;
        const double ratio = has_floor ? r.value.cpu / r.floor_cpu : -1;
        char ratio_text[16] = "-";
        if (has_floor) std::snprintf(ratio_text, sizeof ratio_text, "%.2fx", ratio);
        std::string target = "-";
        if (r.target >= 0) target = "<= " + amount(r.unit == Unit::Milli ? r.target * 1000 : r.target, r.unit);
        if (r.ratio_target >= 0) {
            char text[24];
            std::snprintf(text, sizeof text, "%s<= %gx", target == "-" ? "" : ", ", r.ratio_target);
            target = (target == "-" ? "" : target) + text;
        }
        const char* verdict = "-";
        if (r.target >= 0 || r.ratio_target >= 0) {
            bool met = r.value.cpu >= 0;
            if (met && r.target >= 0) met = in_unit(r.value.cpu, r.unit) <= r.target;
            if (met && r.ratio_target >= 0) met = has_floor && ratio <= r.ratio_target;
            verdict = met ? "met" : "missed";
        }
        std::printf("%-42s %-10s %-10s %-10s %-7s %-20s %s\n", r.figure.c_str(), amount(r.value.wall, r.unit).c_str(),
                    amount(r.value.cpu, r.unit).c_str(), has_floor ? amount(r.floor_cpu, r.unit).c_str() : "-",
                    ratio_text, target.c_str(), verdict);
    }
}

// ---------------------------------------------------------------------------
// Measuring

// The figure is the median over repetitions of the cost per call; `between` runs untimed
// before each call (the tick that leads to the frame drawn, for instance).
Cost per_call(const Settings& s, int calls, const std::function<void()>& between,
              const std::function<void()>& timed) {
    std::vector<Cost> costs;
    for (int rep = 0; rep < s.reps; ++rep) {
        Cost total;
        for (int i = 0; i < calls; ++i) {
            if (between) between();
            const Cost start = clock_now();
            timed();
            total = total + (clock_now() - start);
        }
        costs.push_back({total.wall / calls, total.cpu / calls});
    }
    return median_cost(costs);
}

// Calls too short to time one by one are timed as a batch.
Cost per_call_batched(const Settings& s, int calls, const std::function<void()>& body) {
    std::vector<Cost> costs;
    for (int rep = 0; rep < s.reps; ++rep) {
        const Cost start = clock_now();
        for (int i = 0; i < calls; ++i) body();
        const Cost spent = clock_now() - start;
        costs.push_back({spent.wall / calls, spent.cpu / calls});
    }
    return median_cost(costs);
}

// The shell's frame: what draw_frame composes into frame_buffer, then the stretch to the screen.
void compose_frame() {
    arcade_draw();
    draw_info_line(vsync_on);
}

// The two stretches every fight frame makes, by the library's general stretch.
void stretch_floor() {
    stretch_blit(scene_buffer, frame_buffer, 0, 0, SceneWidth, SceneHeight, 0, 0, FrameBufferWidth,
                 FrameBufferHeight);
    stretch_blit(frame_buffer, screen, 0, 0, FrameBufferWidth, FrameBufferHeight, 0, 0, screen->w, screen->h);
}

// ---------------------------------------------------------------------------
// The fight

struct Pairing {
    const char* p1;
    const char* p2;
    const char* stage;
    const char* label;
};

constexpr Pairing pairings[] = {
    {"kestra", "gorran", "stages/harbour.def", "kestra vs gorran, harbour"},
    {"kestra", "kestra", "stages/temple.def", "kestra vs kestra, temple"},
};

bool in_fight_phase() { return game.mode == ModeArcade && arcade.step == StepFight && match.phase == PhaseFight; }

// Lives are topped up so that the round goes on in its fight phase for as long as it is measured.
void top_up(Player& p) {
    if (p.chardata && p.alive && p.life < p.chardata->life / 2) p.life = p.chardata->life;
}

void fight_tick_once() {
    logic_tick(game);
    top_up(P1);
    top_up(P2);
}

// Ticks until the fight phase; the computer takes both sides there.
bool reach_fight_phase() {
    for (int i = 0; i < 20000 && !game.quit; ++i) {
        if (in_fight_phase()) {
            P1.is_computer = 1;
            P2.is_computer = 1;
            return true;
        }
        fight_tick_once();
    }
    return false;
}

bool start_fight(const Pairing& pairing) {
    match_reset();
    effect_free_all(spark_list, AnyOwner);
    effect_free_all(announce_anims, AnyOwner);
    effect_free_all(announce_texts, AnyOwner);
    RunOptions fight;
    fight.fight = {pairing.p1, pairing.p2, pairing.stage};
    if (!arcade_start_fight(fight.fight, fight.pal1, fight.pal2)) return false;
    game.mode = ModeArcade;
    return reach_fight_phase();
}

// A repetition that left the fight phase (a round lost all the same) is run again.
Cost fight_ticks(const Settings& s) {
    std::vector<Cost> costs;
    for (int tries = 0; int(costs.size()) < s.reps && tries < s.reps * 3; ++tries) {
        if (!reach_fight_phase()) break;
        const Cost start = clock_now();
        for (int i = 0; i < s.ticks; ++i) fight_tick_once();
        const Cost spent = clock_now() - start;
        if (in_fight_phase()) costs.push_back({spent.wall / s.ticks, spent.cpu / s.ticks});
    }
    return median_cost(costs);
}

// The command state's triggers of both sides, evaluated without running a controller.
void command_state_triggers() {
    for (const Player* p : {&P1, &P2}) {
        if (!p->state_minus1) continue;
        for (const StateController* c = p->state_minus1->controllers.get(); c; c = c->next.get())
            controller_fires(*p, *c);
    }
}

void measure_fight(const Settings& s, const Pairing& pairing, double& frame_floor) {
    const std::string label = pairing.label;
    if (!start_fight(pairing)) {
        std::fprintf(stderr, "vostri: --bench: can't start the fight %s\n", pairing.label);
        rows.push_back({"tick, " + label});
        return;
    }
    const Cost tick_floor = per_call_batched(s, s.floor_calls, command_state_triggers);
    rows.push_back({"tick, " + label, Unit::Micro, fight_ticks(s), tick_floor.cpu, 50});
    rows.push_back({"  floor: state -1 triggers", Unit::Micro, tick_floor});

    auto next_tick = [] {
        if (!in_fight_phase()) reach_fight_phase();
        fight_tick_once();
    };
    const Cost floor = per_call(s, s.frames, next_tick, stretch_floor);
    const Cost compose = per_call(s, s.frames, next_tick, compose_frame);
    const Cost present = per_call(s, s.frames, next_tick, present_frame);
    frame_floor = floor.cpu;
    rows.push_back({"frame compose, " + label, Unit::Milli, compose, floor.cpu});
    rows.push_back({"frame present", Unit::Milli, present, floor.cpu});
    rows.push_back({"frame compose + present", Unit::Milli, compose + present, floor.cpu, 2, 3});
    rows.push_back({"  floor: two stretches", Unit::Milli, floor});
}

// ---------------------------------------------------------------------------
// The screens and the loads

// What the music adds to a drawn frame: the refill of one stream buffer, the most a frame
// decodes, for each music the game folder names (a looping track starts again at its end).
void measure_music(const Settings& s) {
    std::vector<std::string> files = {Motif.title_shared.bgm.file.fullname, Motif.select_shared.bgm.file.fullname,
                                      Motif.music.vs_bgm.file.fullname, Motif.music.victory_bgm.file.fullname};
    for (const StageSlot& slot : Roster.stages)
        if (slot.stage) files.push_back(slot.stage->bgmusic.fullname);
    std::vector<std::string> measured;
    for (const std::string& file : files) {
        if (file.empty() || std::find(measured.begin(), measured.end(), file) != measured.end()) continue;
        measured.push_back(file);
        MusicFormat format = MusicFormat::None;
        std::string error;
        std::unique_ptr<MusicDecoder> decoder = open_music(file, format, error);
        Row row{"music refill, one buffer (" + file + ")", Unit::Micro};
        row.target = 2000;  // an eighth of a 60 Hz frame
        if (decoder) {
            std::vector<int16_t> buffer(size_t(MusicStreamFrames * decoder->channels()));
            row.value = per_call(s, 40, nullptr, [&] {
                if (decoder->read(buffer.data(), MusicStreamFrames) <= 0) decoder->rewind();
            });
        }
        rows.push_back(row);
    }
}

void measure_screens(const Settings& s, double frame_floor) {
    game.mode = ModeTitle;
    auto title_tick_once = [] {
        logic_tick(game);
        game.mode = ModeTitle;  // a key press from nowhere must not leave the screen measured
    };
    rows.push_back({"title frame", Unit::Milli, per_call(s, s.frames, title_tick_once, [] { draw_frame(game); }),
                    frame_floor});

    game.mode = ModeArcade;
    arcade.step = StepSelect;
    arcade.fight_run = 0;
    auto select_tick_once = [] {
        logic_tick(game);
        game.mode = ModeArcade;
        arcade.step = StepSelect;
    };
    rows.push_back({"select frame", Unit::Milli, per_call(s, s.frames, select_tick_once, [] { draw_frame(game); }),
                    frame_floor});
    select_reset();
}

void measure_loads(const Settings& s) {
    std::vector<std::string> done;  // a character in two cells is loaded once
    for (int32_t cell = 0; cell < Roster.count; ++cell) {
        const RosterEntry& entry = Roster.entries[size_t(cell)];
        if (!entry.info || std::find(done.begin(), done.end(), entry.def.fullname) != done.end()) continue;
        done.push_back(entry.def.fullname);
        std::vector<Cost> costs;
        for (int rep = 0; rep < s.reps; ++rep) {
            CharacterEntry fresh;
            fresh.def = entry.info->def;
            const Cost start = clock_now();
            load_character_data(fresh);
            costs.push_back(clock_now() - start);
        }
        rows.push_back({"first load, " + entry.def.fullname, Unit::Milli, median_cost(costs), -1, 50});
    }
}

// ---------------------------------------------------------------------------
// Runs of the program itself

struct ChildRun {
    bool ok = false;
    Cost cost;            // wall from the spawn to the exit; CPU of the child
    int64_t peak_kb = -1;  // its peak resident memory
};

// The game program, built beside this one.
std::string game_path() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path() / "vostri").string();
}

ChildRun run_child(const std::vector<std::string>& args) {
    ChildRun run;
    const std::string exe = game_path();
    if (exe.empty()) return run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cost = {microseconds(end) - microseconds(start), microseconds(usage.ru_utime) + microseconds(usage.ru_stime)};
    run.peak_kb = usage.ru_maxrss;
    return run;
}

// Headless, the title's first frame is drawn on the second tick (start-up modes 10 and 20 take
// one tick each), so a run of two ticks ends just after it.
void measure_start(const Settings& s) {
    std::vector<Cost> costs;
    for (int rep = 0; rep < s.reps; ++rep) {
        const ChildRun run = run_child({"--headless", "--ticks", "2"});
        if (run.ok) costs.push_back(run.cost);
    }
    rows.push_back({"start to title", Unit::Milli, median_cost(costs), -1, 150});
}

// A whole match of the first pairing, in a copy of the game folder: the match end writes the
// learning data, which must not change the folder measured.
void measure_match_memory(const Settings& s) {
    Row row{"peak memory, a match", Unit::Megabyte};
    row.target = 64;
    std::error_code ec;
    const fs::path copy = fs::temp_directory_path(ec) / ("vostri-bench-" + std::to_string(getpid()));
    fs::remove_all(copy, ec);
    fs::copy(fs::current_path(), copy, fs::copy_options::recursive, ec);
    if (!ec) {
        const Pairing& p = pairings[0];
        std::vector<std::string> args = {"--headless", "--dir", copy.string(), "--seed", "1", "--fight", p.p1, p.p2,
                                         p.stage};
        if (s.match_tick_cap > 0) {
            args.push_back("--ticks");
            args.push_back(std::to_string(s.match_tick_cap));
        }
        const ChildRun run = run_child(args);
        if (run.ok && run.peak_kb > 0) row.value = {double(run.peak_kb) / 1024, double(run.peak_kb) / 1024};
    }
    fs::remove_all(copy, ec);
    rows.push_back(row);
}

std::string load_average() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "unknown";
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    std::string s = read ? text : "unknown";
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

}  // namespace

// Measures, headless in the current folder, every figure `reps` times and prints the table.
int run_bench(int64_t reps) {
    const Settings s = settings_for(reps);
    RunOptions headless;
    headless.headless = true;
    if (!install_shell(headless)) return 1;
    if (!game_init(headless)) {
        shutdown_shell();
        return 1;
    }
    std::printf("vostri_bench %d: %d repetitions, medians; CPU time is the thread's; load average %s\n", s.reps,
                s.reps, load_average().c_str());
    // Start-up modes 10 and 20, as a run does before its first title frame.
    while (game.mode != ModeTitle && !game.quit) logic_tick(game);

    // No time limit: a measured round ends only by a knock-out, which the lives topped up prevent.
    ConfigRecord config = Config;
    config.Time = -1;
    set_config(config);
    double frame_floor = -1;
    for (const Pairing& pairing : pairings) measure_fight(s, pairing, frame_floor);
    match_reset();
    measure_screens(s, frame_floor);
    measure_music(s);
    measure_loads(s);
    measure_start(s);
    measure_match_memory(s);
    print_table();
    std::printf("load average after: %s\n", load_average().c_str());
    shutdown_shell();
    return 0;
}

namespace {

constexpr const char* Usage =
    "usage: vostri_bench N [--dir DIR]\n"
    "  measures the speed figures of the game folder (DIR, or the current folder), N repetitions\n"
    "  each (1 to 99; below 3: a quick check), and prints them as a table\n";

// Up to 99: each repetition of the slower figures takes a fraction of a second.
bool read_reps(const char* text, int64_t& reps) {
    const char* end = text + std::char_traits<char>::length(text);
    const auto [stop, error] = std::from_chars(text, end, reps);
    return error == std::errc{} && stop == end && reps >= 1 && reps <= 99;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t reps = 0;
    RunOptions options;
    options.headless = true;
    std::string error;
    if (argc == 4 && std::string_view(argv[2]) == "--dir")
        options.dir = argv[3];
    else if (argc != 2)
        error = "wrong arguments";
    if (error.empty() && !read_reps(argv[1], reps))
        error = std::string("needs a repetition count from 1 to 99, not '") + argv[1] + "'";
    if (error.empty()) prepare_run(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "vostri_bench: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    return run_bench(reps);
}

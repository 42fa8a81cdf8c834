// training.cpp: training runs: --train plays matches one after another on the --fight set-up
// and reports each one with the run's peak memory; --p1-keys keeps P1 under a key script of its
// own that loops, --p1-cpu hands P1 to the computer.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "fight/fight.h"
#include "fight/player.h"
#include "match/match.h"

namespace {

struct Training {
    int64_t matches_left = 0;       // --train: matches not yet reported, the current one included
    int64_t matches_done = 0;
    int64_t ticks_at_start = 0;     // fight_tick_count when the current match began
    KeyScript p1_script;
    bool p1_script_loaded = false;
    int64_t p1_period = 0;          // the script starts again after this many ticks
    bool p1_cpu = false;
};

Training training;

const MatchRecord* last_match(const Player& player) {
    const MatchRecord* last = player.match_records;
    while (last && last->next) last = last->next;
    return last;
}

// The most memory the process has held so far, in kB (the kernel's VmHWM); -1 where the
// system does not tell. Long runs watch it to see that only the learning data grow.
int64_t peak_memory_kb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    int64_t kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long long value = 0;
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%lld", &value) == 1) {
            kb = value;
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// "match 3: winner P2, rounds won P1 1 P2 2, ticks 2710, peak memory 41236 kB"
std::string match_line(int64_t match_no, int32_t p1_rounds, int32_t p2_rounds, int64_t ticks) {
    const char* winner = p1_rounds > p2_rounds ? "P1" : p2_rounds > p1_rounds ? "P2" : "none";
    char line[200];
    int n = std::snprintf(line, sizeof line, "match %lld: winner %s, rounds won P1 %d P2 %d, ticks %lld",
                          static_cast<long long>(match_no), winner, static_cast<int>(p1_rounds),
                          static_cast<int>(p2_rounds), static_cast<long long>(ticks));
    const int64_t peak = peak_memory_kb();
    if (peak >= 0 && n > 0 && size_t(n) < sizeof line)
        std::snprintf(line + n, sizeof line - size_t(n), ", peak memory %lld kB", static_cast<long long>(peak));
    return line;
}

}  // namespace

bool train_prepare(const RunOptions& options, std::string& error) {
    training = Training{};
    if (options.train > 0 && (options.fight.empty() || options.kind != KindArcade)) {
        error = "--train needs --fight P1 P2 STAGE";
        return false;
    }
    training.matches_left = options.train;
    if (options.p1_cpu && !options.p1_keys_path.empty()) {
        error = "--p1-cpu and --p1-keys both give P1 its moves: choose one";
        return false;
    }
    training.p1_cpu = options.p1_cpu;
    if (options.p1_keys_path.empty()) return true;
    FileName keys_file;
    set_file_name(keys_file, options.p1_keys_path, WholePath);
    if (!load_key_script(training.p1_script, keys_file, error)) {
        error = "--p1-keys: " + error;
        return false;
    }
    training.p1_script_loaded = true;
    if (!training.p1_script.steps.empty()) training.p1_period = training.p1_script.steps.back().tick;
    return true;
}

void apply_p1_key_script(int64_t tick, volatile char* keys) {
    if (!training.p1_script_loaded || training.p1_period < 1 || tick < 1) return;
    const int64_t local = (tick - 1) % training.p1_period + 1;
    // Each turn of the loop reads the script from its first line again.
    if (local == 1) training.p1_script.next_step = 0;
    apply_key_script(training.p1_script, local, keys);
}

void train_match_start() {
    if (training.p1_cpu) P1.is_computer = 1;
}

bool train_next_match() {
    if (training.matches_left < 1) return false;
    const MatchRecord* p1 = last_match(P1);
    const MatchRecord* p2 = last_match(P2);
    const int64_t ticks = int64_t(fight_tick_count) - training.ticks_at_start;
    training.ticks_at_start = fight_tick_count;
    training.matches_done++;
    const std::string line =
        match_line(training.matches_done, p1 ? p1->rounds_won : 0, p2 ? p2->rounds_won : 0, ticks);
    std::printf("%s\n", line.c_str());
    // A long run is watched as it goes, and a run cut short keeps the lines it printed.
    std::fflush(stdout);
    return --training.matches_left > 0;
}

bool training_run() { return training.matches_left > 0; }

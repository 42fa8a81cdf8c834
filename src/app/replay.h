// replay.h: replays: the inputs of a run's matches with what each was set up from and a hash of
// every file and setting it read, written by --record and the replays/ folder, played by --replay.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/key_state.h"
#include "screens/game.h"

struct ConfigRecord;
struct FileName;
struct Game;
struct RunOptions;

// ---------------------------------------------------------------------------
// replay.cpp: the file format, its reader and writer, the hashes and the replays/ folder

// Version 2 adds each match's kind; a version 1 file still reads, its matches the arcade's.
constexpr uint32_t ReplayVersion = 2;
constexpr uint32_t OldestReplayVersion = 1;
// After the version: tells a replay from any other file.
constexpr char ReplayTag[8] = {'V', 'O', 'S', 'T', 'R', 'I', 'R', 'P'};

// Bounds on what a replay may make the reader allocate or loop over.
constexpr uint64_t MaxReplayFileSize = 256u * 1024u * 1024u;
constexpr uint32_t MaxReplayMatches = 100000;
constexpr uint32_t MaxReplayFiles = 4096;        // content files of one match
constexpr uint32_t MaxReplayLoads = 100000;      // learning-data loads of one match
constexpr uint32_t MaxReplayTicks = 0x7fffffff;  // logic ticks of one match
constexpr uint32_t MaxReplayName = 4096;         // bytes of a character, stage or file name
// The fight's random generator as a replay keeps it: its 31 words, then the indexes of the
// two words the next draw reads, each a 32-bit number.
constexpr uint32_t ReplayGeneratorWords = 31;
constexpr uint32_t ReplayGeneratorBytes = 4 * (ReplayGeneratorWords + 2);

// The fight's own keys of a tick, as ReplayTick::fight_keys bits. The first ten are set on the
// tick their key goes down (the tick its hold counter is 1), the keypad's while it is held.
enum : uint16_t {
    FightKeyShiftF1 = 1 << 0,
    FightKeyShiftF2 = 1 << 1,
    FightKeySpace = 1 << 2,
    FightKeyF1 = 1 << 3,
    FightKeyScrollLock = 1 << 4,
    FightKeyCtrlS = 1 << 5,
    FightKeyCtrlL = 1 << 6,
    FightKeyCtrlC = 1 << 7,
    FightKeyCtrlD = 1 << 8,
    FightKeyEsc = 1 << 9,
    FightKeyPad4 = 1 << 10,
    FightKeyPad6 = 1 << 11,
    FightKeyPad8 = 1 << 12,
    FightKeyPad2 = 1 << 13,
    // Bits 14 and 15: the training key that went down on the tick (F5 1, F6 2, F7 3, none 0;
    // with two at once, the first of them).
    FightKeyTrainingShift = 14,
    FightKeyTrainingMask = 3 << 14,
    FightKeysKnown = 0xffff,
};

// What one logic tick of a match takes in: both sides' keys and the fight's own keys.
struct ReplayTick {
    KeyState side[2];
    uint16_t fight_keys = 0;
};
bool operator==(const ReplayTick& a, const ReplayTick& b);

// `count` consecutive ticks that took in the same inputs.
struct ReplayRun {
    uint32_t count = 0;
    ReplayTick tick;
};

// A content file the match read, by the name it was opened with.
struct ReplayContent {
    std::string name;
    uint8_t present = 0;  // 0: it could not be read (its hash is then 0)
    uint64_t hash = 0;    // fnv1a64 of its bytes
};

// One load of a side's learning data: the data it left the side with, in the learning file's
// layout (empty: none), and whether the load replaced the side's data (which closes its
// decision window) or kept what the side had.
struct ReplayLearning {
    uint8_t side = 0;  // 0: P1, 1: P2
    uint8_t replaced = 0;
    std::vector<uint8_t> data;
};

struct ReplayMatch {
    std::string character[2];  // as the fight set-up takes them: a roster name or a DEF file
    int32_t palette[2] = {1, 1};
    uint8_t is_computer[2] = {0, 0};  // after the set-up
    std::string stage;
    MatchKind kind = KindArcade;  // who played the sides and whether learning data were touched
    std::vector<uint8_t> generator;  // the random generator after the set-up, or empty: the run's seed
    std::vector<ReplayContent> files;
    std::vector<ReplayLearning> learning;  // in the order the match made them
    uint32_t tick_count = 0;               // the sum of the runs' counts
    std::vector<ReplayRun> runs;
};

struct Replay {
    uint32_t seed = 0;
    uint64_t config_hash = 0;
    std::vector<ReplayMatch> matches;
};

// 64-bit FNV-1a; `hash` continues an earlier call.
constexpr uint64_t FnvOffset = 0xcbf29ce484222325ull;
uint64_t fnv1a64(const void* data, size_t size, uint64_t hash = FnvOffset);
// The configuration values a fight reads (the docs list them), hashed.
uint64_t replay_config_hash(const ConfigRecord& config);
// The file's bytes hashed; present is 0 when it cannot be read whole.
ReplayContent replay_hash_file(const std::string& name);

// Appends one tick, lengthening the last run when the inputs are the same. False (nothing
// added) once the match holds MaxReplayTicks.
bool replay_add_tick(ReplayMatch& match, const ReplayTick& tick);

// Playback position in a match's runs.
struct ReplayCursor {
    size_t run = 0;
    uint32_t used = 0;  // ticks of that run already handed out
};
// The next tick's inputs; false once the match's ticks are all played.
bool replay_next_tick(const ReplayMatch& match, ReplayCursor& cursor, ReplayTick& out);

std::vector<uint8_t> replay_encode(const Replay& replay);
// False with `reason` on anything but a whole replay of this version.
bool replay_decode(const uint8_t* data, size_t size, Replay& out, std::string& reason);
bool replay_read_file(Replay& out, const FileName& file, std::string& reason);
// Written beside the target and renamed over it, so a failed write leaves the old file.
bool replay_write_file(const Replay& replay, const FileName& file, std::string& reason);

// The first recorded name whose file differs now, "the configuration" when `config_hash`
// differs, empty when everything matches. Files are read relative to the working directory.
std::string replay_first_difference(const Replay& replay, uint64_t config_hash);

// The replays/ folder: NNNN.vrp numbered on from the highest there; afterwards the lowest
// numbers are removed until `keep` are left. False with `reason` when the file was not written.
constexpr int ReplaysKept = 20;
bool replay_folder_store(const std::string& folder, const Replay& replay, int keep, std::string& reason);

// ---------------------------------------------------------------------------
// replay_run.cpp: recording and playing back in a run

// After the options are read and the working directory entered: --replay reads its file,
// checks it against the files and configuration here, and gives the run its fight set-up and
// seed. False with a message "can't read the replay FILE: ..." or "the replay FILE does not
// match: NAME differs"; the run then ends with code 1.
bool replay_open(RunOptions& options, std::string& error);
// Before game_init: what the run records (--record FILE, or the replays/ folder for matches
// started from the menus), and the watch on the files it reads.
void replay_start(const RunOptions& options);
// Inside each logic tick: before the shell's keys are read, once they and both sides' keys are
// read (recorded, or replaced by the replay's), and after the mode has run.
void replay_tick_begin(Game& g);
void replay_tick_inputs(Game& g);
// True when a replay's match has no recorded tick left: its recording ended there, and so
// does the run.
bool replay_tick_end(Game& g);
// At the end of a replayed match: the next one's set-up into `options`; false when none follows.
bool replay_next_fight(RunOptions& options);
// Online runs (netplay.cpp) run the fight's ticks outside logic_tick, in the order their
// inputs become final, so they record them themselves.
// Instead of replay_start: every match is recorded, --record or not, so that a desync can write
// the match so far; --record's file or, for a match started from the menus, the replays/ folder.
void replay_start_online(const RunOptions& options);
// A fight tick of the match being recorded, once both sides' keys of it are final.
void replay_record_online_tick(const KeyState& p1, const KeyState& p2);
// After the tick that ended the match has run.
void replay_record_online_match_end();
// The run's matches so far, the one in progress included, written to `path`. False with
// `reason` when none was recorded or the file could not be written.
bool replay_write_so_far(const std::string& path, std::string& reason);
// At the end of the run: --record writes its file (with a match cut short by the end).
// False when it could not be written, or no match was played (reported).
bool replay_finish();

// replay_run.cpp: recording a run's matches (--record FILE, or the replays/ folder after a match
// started from the menus) and playing a replay back (--replay FILE): the inputs of every match
// tick, the set-up, the learning data the match loaded and the hashes of what it read.
#include <allegro.h>

#include <map>
#include <memory>

#include "app/app.h"
#include "app/replay.h"
#include "character/character.h"
#include "fight/fight_random.h"
#include "fight/player.h"
#include "fight/ai.h"
#include "fight/player_input.h"
#include "input/input.h"
#include "match/match.h"
#include "match/scene.h"
#include "match/training.h"
#include "screens/ai_pairing.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

constexpr const char* ReplaysFolder = "replays";

struct Recorder {
    bool on = false;
    std::string path;       // --record FILE, or empty
    bool to_folder = false;  // each match to the replays/ folder (matches started from the menus)
    bool fight_run = false;  // --fight: the set-up is named as the command line names it
    std::vector<std::string> fight_names;
    Replay replay;                               // the matches recorded so far
    bool in_match = false;
    ReplayMatch current;
    std::vector<ReplayLearning> set_up_loads;    // made by a set-up before it is seen to be one
    bool folder_reported = false;
    bool full_reported = false;
};

struct Playback {
    bool on = false;
    std::string path;
    Replay replay;
    size_t match = 0;       // the block being played, or the next to be set up
    size_t next_load = 0;   // of that block's learning loads
    bool in_match = false;
    ReplayCursor cursor;
    ReplayTick tick;        // this tick's inputs, while in a match
};

Recorder recorder;
Playback playback;
uint32_t run_seed = 0;
std::map<std::string, uint64_t> files_read;  // every file a loader read whole, by name: its hash
ArcadeStep step_before = StepSelect;
GameMode mode_before = 0;

void watch_file_read(const std::string& path, const void* data, size_t size) {
    files_read[path] = fnv1a64(data, size);
}

// ---- Learning data -----------------------------------------------------------------------

int side_of(const Player& player) { return &player == &P2 ? 1 : 0; }

std::vector<uint8_t> learning_bytes(const Player& player) {
    if (player.ai_tree.nodes.empty()) return {};
    return ai_serialise(player.ai_tree);
}

void record_learning_load(const Player& player, bool replaced) {
    ReplayLearning load;
    load.side = uint8_t(side_of(player));
    load.replaced = replaced ? 1 : 0;
    load.data = learning_bytes(player);
    (recorder.in_match ? recorder.current.learning : recorder.set_up_loads).push_back(std::move(load));
}

// The side gets the data its recording had after this load. When it holds the same data
// already, it keeps them as the recording did; otherwise (a run of other matches before) they
// are replaced, which also closes any decision window that pointed into the old ones.
void play_learning_load(Player& player) {
    if (playback.match >= playback.replay.matches.size()) return;
    const ReplayMatch& block = playback.replay.matches[playback.match];
    if (playback.next_load >= block.learning.size()) return;
    const ReplayLearning& load = block.learning[playback.next_load++];
    if (load.side != side_of(player)) return;
    const bool same = learning_bytes(player) == load.data;
    if (same && !load.replaced) return;
    AiTree tree;
    if (!load.data.empty()) ai_read_bytes(load.data, tree);
    player.ai_tree = std::move(tree);
    ai_close_window(player);
}

// ---- The random generator ---------------------------------------------------------------

static_assert(sizeof(FightRandom::words) / sizeof(FightRandom::words[0]) == ReplayGeneratorWords);

void put_word(std::vector<uint8_t>& out, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(value) >> shift));
}

int32_t word_at(const std::vector<uint8_t>& in, size_t index) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t(in[4 * index + i]) << (8 * i);
    return int32_t(v);
}

std::vector<uint8_t> generator_bytes(const FightRandom& random) {
    std::vector<uint8_t> out;
    for (int32_t word : random.words) put_word(out, word);
    put_word(out, random.front);
    put_word(out, random.rear);
    return out;
}

// The reader has checked the size and that both indexes lie among the words.
void set_generator(FightRandom& random, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < ReplayGeneratorWords; ++i) random.words[i] = word_at(bytes, i);
    random.front = word_at(bytes, ReplayGeneratorWords);
    random.rear = word_at(bytes, ReplayGeneratorWords + 1);
}

// ---- The set-up ----------------------------------------------------------------------------

// A roster character by the name its roster line gives it (its DEF file inside chars/).
std::string roster_name(const RosterEntry& entry) {
    constexpr std::string_view Folder = "chars/";
    const std::string& def = entry.def.fullname;
    return def.compare(0, Folder.size(), Folder) == 0 ? def.substr(Folder.size()) : def;
}

std::string stage_name() {
    for (const StageSlot& slot : Roster.stages)
        if (slot.stage && slot.stage.get() == camera.stage) return slot.file.fullname;
    return {};
}

void add_file(std::vector<ReplayContent>& files, const FileName& file) {
    const std::string& name = file.fullname;
    if (name.empty()) return;
    for (const ReplayContent& f : files)
        if (f.name == name) return;
    const auto seen = files_read.find(name);
    if (seen != files_read.end())
        files.push_back(ReplayContent{name, 1, seen->second});
    else
        files.push_back(replay_hash_file(name));  // not read (absent, or a palette of another size)
}

// What the match loaded: the fight screen's files, the stage's, then each side's character.
std::vector<ReplayContent> match_files() {
    std::vector<ReplayContent> files;
    for (const FileName* file : {&Motif.files.fight, &FightHud.sff, &FightHud.fightfx_sff, &FightHud.fightfx_air,
                                 &FightHud.snd, &FightHud.common_snd})
        add_file(files, *file);
    if (camera.stage) {
        // A roster stage under the name it was read by, whatever letter case --fight gave it.
        const std::string roster_stage = stage_name();
        FileName stage_file;
        set_file_name(stage_file, !roster_stage.empty() ? roster_stage
                                  : recorder.fight_run ? recorder.fight_names[2] : std::string());
        add_file(files, stage_file);
        add_file(files, camera.stage->background.file);
    }
    for (const Player* side : {&P1, &P2}) {
        if (!side->roster_entry || !side->roster_entry->info) continue;
        const CharacterDef& def = side->roster_entry->info->def;
        add_file(files, side->roster_entry->def);
        for (const FileName* file : {&def.cmd, &def.stcommon}) add_file(files, *file);
        for (const FileName& st : def.st) add_file(files, st);
        for (const FileName* file : {&def.anim, &def.sprite, &def.sound}) add_file(files, *file);
        for (int slot = 1; slot < PaletteSlots; ++slot) add_file(files, def.pal[slot]);
    }
    return files;
}

void record_set_up() {
    ReplayMatch& m = recorder.current;
    m = ReplayMatch{};
    const Player* sides[2] = {&P1, &P2};
    for (int i = 0; i < 2; ++i) {
        const Player& p = *sides[i];
        m.character[i] = recorder.fight_run ? recorder.fight_names[size_t(i)]
                                            : (p.roster_entry ? roster_name(*p.roster_entry) : std::string());
        m.palette[i] = p.palette;
        m.is_computer[i] = p.is_computer;
    }
    m.stage = recorder.fight_run ? recorder.fight_names[2] : stage_name();
    m.kind = arcade.kind;
    m.generator = generator_bytes(fight_random);
    m.files = match_files();
    m.learning = std::move(recorder.set_up_loads);
    recorder.set_up_loads.clear();
    recorder.in_match = true;
}

Replay recorded_replay(std::vector<ReplayMatch> matches) {
    Replay replay;
    replay.seed = run_seed;
    replay.config_hash = replay_config_hash(Config);
    replay.matches = std::move(matches);
    return replay;
}

// to_folder: each match to the replays/ folder as it ends, instead of --record's file.
void start_recording(const RunOptions& options, bool to_folder) {
    recorder.on = true;
    recorder.path = options.record;
    recorder.to_folder = to_folder;
    recorder.fight_run = !options.fight.empty();
    recorder.fight_names = options.fight;
    file_read_watch = watch_file_read;
    ai_pairing_hooks.loaded = record_learning_load;
}

void record_tick(const ReplayTick& tick) {
    if (!replay_add_tick(recorder.current, tick) && !recorder.full_reported) {
        recorder.full_reported = true;
        report_error("the replay holds no more ticks of this match");
    }
}

void record_match_end() {
    recorder.in_match = false;
    if (recorder.to_folder) {
        std::string reason;
        if (!replay_folder_store(ReplaysFolder, recorded_replay({recorder.current}), ReplaysKept, reason) &&
            !recorder.folder_reported) {
            recorder.folder_reported = true;
            report_error(fill_message("can't keep the replay in %s: %s", {ReplaysFolder, reason}));
        }
        return;
    }
    recorder.replay.matches.push_back(std::move(recorder.current));
    recorder.current = ReplayMatch{};
}

// The tick the replay's match was set up on, as the recording's was: who plays each side, and
// where the random draws stand (after earlier matches of a session, not where the seed put them).
void play_set_up() {
    const ReplayMatch& block = playback.replay.matches[playback.match];
    P1.is_computer = block.is_computer[0];
    P2.is_computer = block.is_computer[1];
    if (!block.generator.empty()) set_generator(fight_random, block.generator);
    playback.in_match = true;
    playback.cursor = ReplayCursor{};
}

// ---- Inputs ---------------------------------------------------------------------------------

struct FightKeyRow {
    uint16_t bit;
    int32_t Game::*counter;
};

constexpr FightKeyRow fight_key_rows[] = {
    {FightKeyShiftF1, &Game::hold_shift_f1}, {FightKeyShiftF2, &Game::hold_shift_f2},
    {FightKeySpace, &Game::hold_space},      {FightKeyF1, &Game::hold_f1},
    {FightKeyScrollLock, &Game::hold_scroll_lock}, {FightKeyCtrlS, &Game::hold_ctrl_s},
    {FightKeyCtrlL, &Game::hold_ctrl_l},     {FightKeyCtrlC, &Game::hold_ctrl_c},
    {FightKeyCtrlD, &Game::hold_ctrl_d},     {FightKeyEsc, &Game::hold_esc},
};

struct PadKeyRow {
    uint16_t bit;
    int key_code;
};

constexpr PadKeyRow pad_key_rows[] = {
    {FightKeyPad4, KEY_4_PAD}, {FightKeyPad6, KEY_6_PAD}, {FightKeyPad8, KEY_8_PAD}, {FightKeyPad2, KEY_2_PAD}};

// Where the key array holds a side's Crouch key, 0 when nowhere.
int crouch_code(const Player& side) {
    const int code = side.keymap ? side.keymap->code[SlotCrouch] : 0;
    return code > 0 && code < KEY_MAX ? code : 0;
}

ReplayTick sampled_tick(const Game& g) {
    ReplayTick tick;
    tick.side[0] = tick_keys[0];
    tick.side[1] = tick_keys[1];
    for (const FightKeyRow& row : fight_key_rows)
        if (g.*row.counter == 1) tick.fight_keys |= row.bit;
    // Online, the fight leaves the keypad alone; the replay must too.
    for (const PadKeyRow& row : pad_key_rows)
        if (fight_keyboard_live && key[row.key_code]) tick.fight_keys |= row.bit;
    tick.fight_keys |= uint16_t(training_key_of(g) << FightKeyTrainingShift);
    return tick;
}

void play_tick_inputs(Game& g) {
    const ReplayTick& tick = playback.tick;
    tick_keys[0] = tick.side[0];
    tick_keys[1] = tick.side[1];
    // Esc from the keyboard still ends a replay shown in a window.
    const bool esc_pressed = g.hold_esc == 1;
    for (const FightKeyRow& row : fight_key_rows) g.*row.counter = (tick.fight_keys & row.bit) ? 1 : 0;
    set_training_key(g, (tick.fight_keys & FightKeyTrainingMask) >> FightKeyTrainingShift);
    if (esc_pressed) g.hold_esc = 1;
}

// A match the recording played further is a replay gone another way (an engine that changed
// since, say): said, and the replay goes on with its next match.
void play_match_end() {
    const ReplayMatch& block = playback.replay.matches[playback.match];
    ReplayCursor ahead = playback.cursor;
    ReplayTick next;
    if (replay_next_tick(block, ahead, next))
        report_error(fill_message("the replay %s went another way: its match %s ended before its recording did",
                                  {playback.path, std::to_string(playback.match + 1)}));
    for (const PadKeyRow& row : pad_key_rows) key[row.key_code] = 0;
    for (const Player* side : {&P1, &P2})
        if (const int code = crouch_code(*side)) key[code] = 0;
    playback.in_match = false;
    playback.match++;
    playback.next_load = 0;
}

}  // namespace

bool replay_open(RunOptions& options, std::string& error) {
    playback = Playback{};
    if (options.replay.empty()) return true;
    playback.path = options.replay;
    std::string reason;
    FileName replay_file;
    set_file_name(replay_file, options.replay, WholePath);
    if (!replay_read_file(playback.replay, replay_file, reason)) {
        error = "can't read the replay " + options.replay + ": " + reason;
        return false;
    }
    // The configuration as the run will read it, without its messages: the run gives them.
    ErrorSink previous = set_error_sink(nullptr);
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    ConfigRecord config;
    load_config(config, config_file);
    set_error_sink(std::move(previous));
    const std::string differs = replay_first_difference(playback.replay, replay_config_hash(config));
    if (!differs.empty()) {
        error = "the replay " + options.replay + " does not match: " + differs + " differs";
        return false;
    }
    const ReplayMatch& first = playback.replay.matches.front();
    options.fight = {first.character[0], first.character[1], first.stage};
    options.pal1 = first.palette[0];
    options.pal2 = first.palette[1];
    options.kind = first.kind;
    options.seed = playback.replay.seed;
    playback.on = true;
    return true;
}

void replay_start(const RunOptions& options) {
    recorder = Recorder{};
    files_read.clear();
    run_seed = uint32_t(options.seed);
    // A replay never saves learning data, and loads the data its recording loaded.
    ai_pairing_hooks = AiPairingHooks{};
    file_read_watch = nullptr;
    if (playback.on) {
        ai_pairing_hooks.load = play_learning_load;
        ai_pairing_hooks.saves_off = true;
    }
    const bool menus = options.fight.empty() && !playback.on;
    if (options.record.empty() && !menus) return;
    start_recording(options, options.record.empty());
}

void replay_tick_begin(Game& g) {
    step_before = arcade.step;
    mode_before = g.mode;
    if (!recorder.in_match) recorder.set_up_loads.clear();
    if (!playback.in_match) return;
    const ReplayMatch& block = playback.replay.matches[playback.match];
    if (!replay_next_tick(block, playback.cursor, playback.tick)) playback.tick = ReplayTick{};
    // The keypad moves the camera wherever the shell or the fight reads it this tick.
    for (const PadKeyRow& row : pad_key_rows) key[row.key_code] = (playback.tick.fight_keys & row.bit) ? 1 : 0;
    // Turning reads each side's Crouch key in the key array: it holds what the recording's did
    // (which online is the side's Crouch key of the tick).
    for (int i = 0; i < 2; ++i)
        if (const int code = crouch_code(i == 0 ? P1 : P2)) key[code] = playback.tick.side[i].key[KeyDown];
}

void replay_tick_inputs(Game& g) {
    if (playback.in_match) play_tick_inputs(g);
    if (recorder.in_match) record_tick(sampled_tick(g));
}

bool replay_tick_end(Game& g) {
    const bool set_up = runs_arcade_flow(mode_before) && step_before == StepVersus && runs_arcade_flow(g.mode) &&
                        arcade.step == StepFight;
    const bool fight_over = !runs_arcade_flow(g.mode) || arcade.step != StepFight;
    if (recorder.on) {
        if (recorder.in_match && fight_over) record_match_end();
        if (set_up) record_set_up();
    }
    if (!playback.on) return false;
    if (playback.in_match && fight_over) play_match_end();
    if (set_up && playback.match < playback.replay.matches.size()) play_set_up();
    // The recording ended here, in the middle of its match: so does the replay.
    if (!playback.in_match) return false;
    ReplayCursor ahead = playback.cursor;
    ReplayTick next;
    return !replay_next_tick(playback.replay.matches[playback.match], ahead, next);
}

bool replay_next_fight(RunOptions& options) {
    // Called on the match's last tick, before replay_tick_end has moved on from it.
    const size_t index = playback.in_match ? playback.match + 1 : playback.match;
    if (!playback.on || index >= playback.replay.matches.size()) return false;
    const ReplayMatch& next = playback.replay.matches[index];
    options.fight = {next.character[0], next.character[1], next.stage};
    options.pal1 = next.palette[0];
    options.pal2 = next.palette[1];
    options.kind = next.kind;
    return true;
}

void replay_start_online(const RunOptions& options) {
    replay_start(options);
    start_recording(options, options.fight.empty() && options.record.empty());
}

void replay_record_online_tick(const KeyState& p1, const KeyState& p2) {
    if (!recorder.in_match) return;
    ReplayTick tick;
    tick.side[0] = p1;
    tick.side[1] = p2;
    record_tick(tick);
}

void replay_record_online_match_end() {
    if (recorder.in_match) record_match_end();
}

bool replay_write_so_far(const std::string& path, std::string& reason) {
    std::vector<ReplayMatch> matches;
    if (!recorder.to_folder) matches = recorder.replay.matches;
    if (recorder.in_match) matches.push_back(recorder.current);
    if (matches.empty()) {
        reason = "no match was recorded";
        return false;
    }
    FileName file;
    set_file_name(file, path, WholePath);
    return replay_write_file(recorded_replay(std::move(matches)), file, reason);
}

bool replay_finish() {
    if (!recorder.on || recorder.path.empty()) return true;
    std::vector<ReplayMatch> matches = std::move(recorder.replay.matches);
    if (recorder.in_match) matches.push_back(std::move(recorder.current));
    recorder.in_match = false;
    if (matches.empty()) {
        report_error(fill_message("no match was played: the replay %s is not written", {recorder.path}));
        return false;
    }
    std::string reason;
    FileName replay_file;
    set_file_name(replay_file, recorder.path, WholePath);
    if (replay_write_file(recorded_replay(std::move(matches)), replay_file, reason)) return true;
    report_error(fill_message("can't write the replay %s: %s", {recorder.path, reason}));
    return false;
}

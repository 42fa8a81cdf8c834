// input.h: key history, command files and recognizer, the learning opponent's data and files.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/deffile.h"
#include "input/ai_tree.h"
#include "input/key_state.h"

// key_history.cpp: the 400-tick input ring and the two key maps

// The two sides' key tables; Player::keymap points at one of them.
extern KeyMap p1_keymap;
extern KeyMap p2_keymap;

// Configuration key order (Jump, Crouch, Left, Right, ...) into key map order.
void fill_key_map(KeyMap& map, const uint8_t config_keys[KeyMapSize]);
// Start-up: both tables from the configuration's P1Keys and P2Keys.
void init_key_maps(const ConfigRecord& config);

inline int ring_prev(int index) { return index <= 0 ? KeyHistorySize - 1 : index - 1; }  // 399 for 0
inline int ring_next(int index) { return index > KeyHistorySize - 2 ? 0 : index + 1; }  // 0 above 398

// One entry from a key state array (Allegro's `key` in the game).
void record_key_state(KeyState& entry, const KeyMap& map, const volatile char* keys);
// A side's keys in a key state array; no map: nothing held.
KeyState sample_keys(const KeyMap* map, const volatile char* keys);
// Both sides' keys for the logic tick about to run. A tick never reads the keyboard itself:
// whoever runs it (the shell from the keyboard and key scripts, a replay from its file) sets
// these first, so that a fight depends on them alone.
extern KeyState tick_keys[2];

// key_names.cpp: Allegro's key names without their "KEY_" prefix ("ESC", "A", "0_PAD", ...)

// The code of a name written in capitals, -1 when Allegro has no key of that name.
int key_code_of_name(std::string_view name);
// The name of a key code, empty when it has none.
std::string_view key_name_of_code(int code);

// command_file.cpp: command sections and the command text compiler

// Symbol codes; directions are relative to the facing.
enum : int {
    SymF = 5000, SymB = 5001, SymD = 5002, SymU = 5003,
    SymA = 5004, SymBtnB = 5005, SymC = 5006, SymBtnD = 5007,
    SymW = 5008, SymX = 5009, SymY = 5010, SymZ = 5011,
    SymS = 5012, SymL = 5013,
    SymDF = 5100, SymUF = 5101, SymDB = 5102, SymUB = 5103
};

constexpr int DefaultCommandTime = 15;

struct CommandSymbol {
    uint8_t loose = 0;      // "$": a single direction ignores the crossing axis
    uint8_t release = 0;    // "~"
    uint8_t hold = 0;       // "/"
    uint8_t strict = 0;     // ">": read, no effect
    int release_time = 1;   // ticks the symbol must have been held before a release
    int code = 0;
};

// One comma-separated part of a command text. No symbols: always matches.
struct CommandStep {
    std::vector<CommandSymbol> symbols;
};

// One [command] section. CharacterData keeps them in file order as
// std::vector<Command> commands; the index is the command's number.
struct Command {
    std::string name;
    std::vector<CommandStep> steps;  // file order; the recognizer starts from the back
    int time = DefaultCommandTime;   // ticks within which the whole sequence must be entered
};

// Key: the leading run of ASCII letters (so "command.time" reads as "command").
// Value: after blanks, any number of '=' and blanks; a leading '"' keeps the
// text up to the next '"'.
void split_command_line(std::string_view line, std::string_view& key, std::string_view& value);
// A time value: leading blanks, optional sign, digits; nothing else.
int read_time_value(std::string_view value);
// Compiles one command text ("~D, DF, F+a") into its steps.
std::vector<CommandStep> compile_command(std::string_view text);
// Reads the [command] sections of a command file, up to "[Statedef -1]".
// The vector gets one record per "[command]" line of the whole file. False when a
// section lacks its name or command line, or a command line is empty; the
// records from the faulty section on are then left empty and never recognised.
bool load_commands(std::vector<Command>& commands, const DefFile& file);
bool load_commands(std::vector<Command>& commands, const std::vector<std::string>& lines);

// command_match.cpp: the recognizer

// The engine's own commands, looked up by name in the character's command file.
inline constexpr const char* HoldFwd = "holdfwd";
inline constexpr const char* HoldBack = "holdback";
inline constexpr const char* HoldUp = "holdup";
inline constexpr const char* HoldDown = "holddown";

// True when the command's steps are found in the history, newest entry excluded;
// timeleft receives the ticks that remained of its window.
bool command_in_history(const Command& command, const KeyState* keybuf, int keybuf_pos,
                        int facing, int& timeleft);

// ai_file.cpp: the data file of one ordered pairing

// "Vostri60701.exe" and its zero in 16 bytes, then 16 zero bytes.
constexpr int AiHeaderSize = 32;

enum class AiReadResult { NoFile, CantOpen, TooLarge, Invalid, Loaded };

// Bounds on what a learning file may make the reader allocate: a pairing has a
// node per state of the opponent and a score per command of the character.
constexpr uint64_t MaxAiFileSize = 64u * 1024u * 1024u;
constexpr int MaxAiNodes = 10000;

// dir + bare name + "_vs_" + enemy bare name + "." + ext, from the character's
// `ai` file, or its roster DEF with the extension "ai" when that is empty.
std::string ai_file_name(std::string_view ai_fullname, std::string_view entry_fullname,
                         std::string_view enemy_bare_name);
// The file's bytes for a tree (header, then its nodes in order).
std::vector<uint8_t> ai_serialise(const AiTree& tree);
// Writes beside the target and renames over it, keeping its mode; false leaves
// the old file as it was (also when the player may not write it).
bool ai_write_file(const AiTree& tree, const FileName& file);
// `tree` receives the nodes read (none when the file holds none), at most
// MaxAiNodes of them, each situation cut to `command_limit` commands.
AiReadResult ai_read_file(AiTree& tree, const FileName& file,
                          int command_limit = std::numeric_limits<int>::max());
// The same from a learning file's bytes in memory (a replay keeps them).
AiReadResult ai_read_bytes(const std::vector<uint8_t>& bytes, AiTree& tree,
                           int command_limit = std::numeric_limits<int>::max());
// A pairing's file read for a side: `tree` gets its nodes (none when none or on failure) and
// each failure is reported. A file that exists but fails to load is never saved over for the
// rest of the run, until a later load reads it (or finds it gone).
AiReadResult ai_load_file(AiTree& tree, const FileName& file, int command_limit);
// Reports "can't save AI data, disk full?" when the file cannot be written.
void ai_save_file(const AiTree& tree, const FileName& file);

// lint.h: what --check finds beyond the loaders' own messages, each told at its file and line.
// The lint reads the files the loaders read, with the same readers, and looks at what they
// loaded; it changes nothing that a fight uses.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "expr/expr.h"

struct Background;
struct KeyRow;
struct FightHudRecord;
struct MotifRecord;
struct Stage;

// lint_report.cpp: findings, silent re-reading, expressions

// While the lint reads or compiles again, the loaders' messages are not repeated; `spoke`
// tells whether one would have been.
struct QuietReports {
    bool spoke = false;
    ErrorSink previous;
    QuietReports() : previous(set_error_sink([this](const std::string&) { spoke = true; })) {}
    ~QuietReports() { set_error_sink(std::move(previous)); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};


struct LintCounts {
    int errors = 0;
    int warnings = 0;
};
extern LintCounts lint_counts;

// "vostri: FILE:LINE: message", or "vostri: FILE: message" for line 0; a warning has
// "warning: " before its message.
void lint_error(std::string_view file, int32_t line, std::string_view message);
void lint_warning(std::string_view file, int32_t line, std::string_view message);
// " (did you mean NAME?)" for the nearest known name, or nothing.
std::string did_you_mean(std::string_view name, const std::vector<const char*>& known);

// A file read again for its lines without a word: its loader has told what was wrong with it.
void lint_read(DefFile& out, const FileName& file);
// The file was there and not empty, so what names its contents can be checked against it.
bool lint_file_present(const FileName& file);

// What an expression may be checked against: the character it belongs to (its commands).
struct ExprContext {
    std::string_view file;
    int32_t line = 0;
    const CharacterData* character = nullptr;
};
// Compiles text as the loaders do and reports what does not read: an unknown name, a wrong
// argument count, a text that compiles to nothing, an unknown command name. Returns the tree
// when it is sound, else null (also when the parser itself spoke: the loader has told it).
ExprTree lint_expression(const ExprContext& at, std::string_view text);
// The value of a tree that is a plain integer (such as 200 or -1); false when it depends on
// the fight.
bool constant_int(const ExprNode* tree, int32_t& value);

// lint_keys.cpp: lines first..last read by the rows: unknown keys (an error when a row's key
// is near enough to be the one meant), values that are not numbers where numbers are read, and
// more numbers than the row reads
void lint_key_lines(std::string_view file, const DefFile& def, int32_t first, int32_t last,
                    std::span<const KeyRow> rows);
// The configuration's sections by the same rule.
void lint_config(const FileName& file);
// A character's DEF file: [Info], [Files] and [Arcade] by the same rule, and a misspelt stcommon,
// which names one more state file.
void lint_character_def(const FileName& file);
// The motif's sections: dotted keys that no row takes, with the nearest key that one takes.
void lint_motif_keys(const FileName& file);

// lint_states.cpp: a character's states, controllers, expressions and what they name
void lint_character(const CharacterEntry& character, const FightHudRecord& hud);

// lint_commands.cpp: a character's command file
void lint_commands(std::string_view file, const DefFile& def);
// One of the commands the engine itself tests (holdfwd, ...): its absence is told once, by
// lint_commands, not at every trigger that names it.
bool is_hold_command(std::string_view name);

// lint_animations.cpp: frames naming sprites their archive lacks
void lint_animations(std::string_view file, const Action* actions, const SpriteArchive& sprites,
                     std::string_view archive);

// lint_stage.cpp: stages, the motif's and the HUD's elements
void lint_stage(const Stage& stage, const FileName& file);
void lint_motif(const MotifRecord& motif, const FileName& file);
void lint_fight_hud(const FightHudRecord& hud, const FileName& file);

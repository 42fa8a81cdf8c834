// deffile.h: the one reader for every text file (lines, sections, keys, numbers,
// paths, quoted texts), the error reporter, and the configuration record.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Widths of the record fields. Longer input is truncated to these, never
// written past them.
constexpr std::size_t KeyWordWidth = 799;    // KeyLine mot1 and mot2
constexpr std::size_t ParamWidth = 99;       // each ligne param
constexpr std::size_t PathWidth = 99;        // FileName name, fullname and dir
constexpr std::size_t ExtWidth = 9;          // FileName ext
constexpr std::size_t QuotedWidth = 99;      // QuotedText text
constexpr int ParamCount = 5;

// Files larger than this are refused instead of being held in memory.
constexpr std::uint64_t MaxDefFileSize = 64u * 1024u * 1024u;

// def_file.cpp: loading a file as cleaned lines

// A text file held as lines. count is the number of line feeds plus one; a
// file whose load failed has count 0 and no lines.
struct DefFile {
    std::vector<std::string> lines;
    std::int32_t count = 0;
};

// A path and its pieces; files are opened by fullname.
struct FileName {
    std::string name;      // bare name, no directory, no extension
    std::string fullname;  // the path as written in the file
    std::string ext;       // text after the extension dot
    std::string dir;       // up to and including the last '/'
};

// The first position at or after pos that is not a space (text.size() when none is).
inline std::size_t skip_spaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// file_read.cpp: a file read whole, at most `cap` bytes. Missing: no such file (or no name);
// Empty: it holds no byte; OpenFailed and ReadShort leave errno as the failing call set it.
// `out` holds the bytes only for Ok. Loaders of content tell file_read_seen what they read.
enum class ReadResult { Ok, Missing, Empty, TooLarge, OpenFailed, ReadShort, CloseFailed };
ReadResult read_file(const std::string& path, std::uint64_t cap, std::string& out);
ReadResult read_file(const std::string& path, std::uint64_t cap, std::vector<std::uint8_t>& out);

// Told of every file a loader reads whole (text files, archives, palettes), with its bytes:
// a recording keeps a hash of each file its match loaded. Null: nobody watches.
using FileReadWatch = void (*)(const std::string& path, const void* data, std::size_t size);
extern FileReadWatch file_read_watch;
inline void file_read_seen(const std::string& path, const void* data, std::size_t size) {
    if (file_read_watch) file_read_watch(path, data, size);
}

// Every loader of a file has one shape: the record it fills first, then the file, then any
// extra argument. Failures are reported; a loader returns a result only where its callers
// branch on it.

// Loads fullname into `out`; on any failure reports its message, with the file's name, and
// leaves `out` empty.
void load_def_file(DefFile& out, const FileName& file);
// Splits text that is already in memory (a fixture, a generated file).
DefFile def_file_from_text(std::string_view text);
// One plus the number of line feeds among the size bytes.
std::int32_t count_lines(const char* text, std::size_t size);
// Exactly count cleaned lines: CR LF ends a line like LF, a lone CR stays,
// the first ';' starts a comment, trailing spaces (not tabs) are dropped.
std::vector<std::string> split_lines(const char* text, std::size_t size, std::int32_t count);

// sections.cpp: section headers and the two section walks

using SectionCode = int;
enum : SectionCode {
    SectionNone = 0,
    SectionData = 101,
    SectionSize = 102,
    SectionVelocity = 103,
    SectionMovement = 104,
    SectionStateDef = 105,  // "[StateDef" prefix, 9 characters
    SectionOptions = 106,
    SectionRules = 107,
    SectionConfig = 108,
    SectionDebug = 109,
    SectionVideo = 110,
    SectionSound = 111,
    SectionMisc = 112,
    SectionArcade = 113,
    SectionInput = 114,
    SectionP1Keys = 115,
    SectionP2Keys = 116,
    SectionP1Joystick = 117,
    SectionP2Joystick = 118,
    SectionInfo = 119,
    SectionFiles = 120,
    SectionMusic = 121,
    SectionTitleInfo = 122,
    SectionTitleBgDef = 123,
    SectionSelectInfo = 124,
    SectionSelectBgDef = 125,
    SectionVsScreen = 126,
    SectionVersusBgDef = 127,
    SectionDemoMode = 128,
    SectionContinueScreen = 129,
    SectionGameOverScreen = 130,
    SectionWinScreen = 131,
    SectionDefaultEnding = 132,
    SectionEndCredits = 133,
    SectionSurvivalResultsScreen = 134,
    SectionOptionInfo = 135,
    SectionOptionBgDef = 136,
    SectionBeginAction = 137,  // "[Begin Action" prefix, 13 characters
    SectionCharacters = 138,
    SectionExtraStages = 139,
    SectionBgDef = 140,
    SectionCamera = 141,
    SectionPlayerInfo = 142,
    SectionBound = 143,
    SectionStageInfo = 144,
    SectionLifeBar = 145,
    SectionPowerBar = 146,
    SectionFace = 147,
    SectionName = 148,
    SectionTime = 149,
    SectionCombo = 150,
    SectionRound = 151,
    SectionWinIcon = 152,
    SectionNetplay = 153,
};

// The code of a known header written from the first column, else SectionNone.
SectionCode section_code(std::string_view line);

// Range walk: every recognised header starts a section that runs to the line
// before the next recognised header or to the last line. The handler gets the
// header's index and the section's last index; false stops the walk and makes
// the result false. Lines before the first header belong to no section.
using SectionRangeHandler = std::function<bool(std::int32_t first, std::int32_t last)>;
bool walk_sections(const std::vector<std::string>& lines, std::int32_t count,
                   const SectionRangeHandler& handler);

// Streaming walk: every line from the first recognised header on, the header
// lines included, is handed over with the code of the section it belongs to.
using SectionLineHandler = std::function<void(SectionCode code, std::int32_t index)>;
void stream_sections(const std::vector<std::string>& lines, std::int32_t count,
                     const SectionLineHandler& handler);

// line_records.cpp: key lines, comma lists, paths and quoted texts

struct KeyLine {
    std::string mot1;     // the key word, up to the first space or '='
    std::string mot2;     // the value text
    bool equals = false;  // an '=' followed the key word
};

struct ligne {
    std::array<std::string, ParamCount> param;
};

struct QuotedText {
    std::string text;
    bool present = false;  // a non-empty quoted text was found
};

void split_key_value(KeyLine& key_line, std::string_view line);
void split_params(ligne& params, std::string_view line);
// A path read from content is cut to PathWidth; one given on the command line or made by the
// engine is kept whole (WholePath), so the file opened is the one named.
constexpr std::size_t WholePath = std::string_view::npos;
void set_file_name(FileName& file, std::string_view path, std::size_t width = PathWidth);
// dest takes the text between a leading '"' and the next '"' (at most width
// characters); false and dest untouched when text does not start with '"';
// false and dest empty when the closing quote is missing.
bool read_quoted(std::string& dest, std::string_view text, std::size_t width = QuotedWidth);
void read_quoted_text(QuotedText& quoted, std::string_view text);
// Strips one pair of surrounding double quotes in place.
bool unquote(std::string& text);

// text_compare.cpp: case-folded comparisons and small text helpers

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool same_word(std::string_view a, std::string_view b);
bool starts_with_word(std::string_view text, std::string_view prefix, int n);
bool starts_with_nospace(std::string_view text, std::string_view prefix);
std::string& to_upper(std::string& text);
std::string& trim_spaces(std::string& text);
char first_nonspace(std::string_view text);
std::string_view skip_equals(std::string_view text);
// The edit distance (insertions, deletions, substitutions, two neighbours swapped) between two
// texts, letter case ignored.
std::size_t edit_distance(std::string_view a, std::string_view b);
// How many edits a likely misspelling of `name` may hold: a third of its letters, two at most.
std::size_t nearness_limit(std::string_view name);
// Of the known names, the one nearest to `name` (letter case ignored) within nearness_limit, or
// null when none is near enough to be a likely misspelling of it.
const char* nearest_name(std::string_view name, std::span<const char* const> known);

// number_readers.cpp: decimal readers (they never report errors) and output

// Digit runs saturate at the 32-bit limits instead of wrapping.
std::int32_t read_int_at(std::string_view text, int pos);
std::int32_t read_int_or(std::string_view text, int pos, std::int32_t fallback);
std::int32_t read_int_after_equals(std::string_view text, int pos);
std::int32_t read_count_after_colon(std::string_view text);
float read_float_at(std::string_view text, int pos);
bool is_integer_text(std::string_view text);
bool is_number_text(std::string_view text);
// 1 sets true, 0 sets false; anything else keeps target and reports
// "no boolean value in %s" with text.
void read_bool(bool& target, std::string_view text);

std::string int_to_text(std::int32_t value);
// Truncated (not rounded) to two decimals: 1.5 -> "1.50", -0.25 -> "-0.25".
std::string float_to_text(float value);

// report_error.cpp: the one way any error is shown

// Where reported messages go. An empty sink drops them.
using ErrorSink = std::function<void(const std::string& message)>;
// Default: Allegro's modal message box with one OK button.
void message_box_sink(const std::string& message);
// For --headless runs: one line "vostri: <message>" on standard error.
void headless_sink(const std::string& message);
// Installs sink and returns the one it replaces.
ErrorSink set_error_sink(ErrorSink sink);

// Shows text through the current sink and returns; changes no other state.
void report_error(std::string_view text);
// Replaces each "%s" of pattern, in order, by the next value.
std::string fill_message(std::string_view pattern, std::initializer_list<std::string_view> values);

#include "deffile/config.h"

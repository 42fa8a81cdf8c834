// key_table.h: the one keyed-field reader. A table is a list of rows, each naming a key, how
// its value is read, where in the target record it goes, its bounds and its message; the
// loaders of every "key = value" file read their sections through it, and the authoring lint
// and the key reference walk the same rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// How a value is read. `v` below is the value with the '=' and spaces before it skipped.
enum class KeyKind : std::uint8_t {
    Int,             // read_int_at(v)
    IntOrNone,       // read_int_or(v, -1): -1 when no number is written
    Float,           // read_float_at(v)
    BoundedInt,      // read_int_at(v) kept only within min..max, else the message
    CheckedInt,      // an integer text that fits and lies in min..max, else a refusal
    CheckedByte,     // a CheckedInt stored in 8 bits
    CheckedNumber,   // a number text (digits, '-', '.'), stored as a float
    Flag,            // 0 or 1 (8 bits); anything else keeps the flag and reports the message
    Ints,            // count integers split by commas; those not written become 0
    IntsKept,        // count integers split by commas; those not written keep their value
    FloatsKept,      // count floats split by commas; those not written keep their value
    SpritePair,      // group, number (as Ints with count 2)
    ScalePair,       // two floats; the second is 0 when not written
    FontTriple,      // number (-1 when none), bank, alignment
    SoundPair,       // group, number, and a ".cancel" member flag
    MusicFile,       // a path used as written, and a ".loop" member flag
    Words,           // one of the row's words, stored as its code; others keep the field
    Quoted,          // a QuotedText: "text"
    File,            // a FileName, as written
    FileInDir,       // a FileName; a bare name is put in the context's directory
    FileAfterEquals, // a FileInDir read only when '=' follows the key
    Text,            // the value as written, at most max characters (std::string)
    TextAfterEquals, // everything after the '=' (spaces kept), at most max characters; needs '='
    Custom,          // read by the row's own reader
    Group,           // members follow: ".member = value", read by the group's table
};

// Where a value goes: the field (part < 0) or one numbered part of it (an array element, or
// a member of a small struct in declaration order), inside the record at `record`.
using KeyField = void* (*)(void* record, int part);

struct KeyRow;
struct KeyContext;
struct KeyTable {
    const KeyRow* rows = nullptr;
    std::size_t count = 0;
    constexpr std::span<const KeyRow> span() const;
};
struct KeyWord {
    std::string_view word;
    std::int32_t code;
};

// Where a value starts after its key. Files differ: most step over any run of spaces and '='
// signs, a plain key line over one optional '=', and a dotted member whose '=' its key reader
// already took over nothing but spaces.
enum class KeyEquals : std::uint8_t { Context, Any, One, None };

// A reader of one key's value for a kind only one file has. `rest` is the line after the key.
using KeyReader = void (*)(void* record, const KeyRow& row, std::string_view rest, const KeyContext& context);

struct KeyRow {
    std::string_view key = {};  // dotted members of a group's table start with '.'
    KeyKind kind = KeyKind::Int;
    KeyField at = nullptr;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();  // the width of Text kinds
    // Reported when a value is refused, "%s" filled by the value. Where the context gives its
    // own patterns (the configuration), this is the name those messages give the key.
    std::string_view message = {};
    std::uint8_t count = 1;    // Ints, IntsKept, FloatsKept; the numbers a Custom row reads
    bool prefix = false;       // the file's key (a dotted key's first word) need only start with the row's
    const KeyTable* group = nullptr;              // Group
    std::span<const KeyWord> words = {};          // Words
    KeyReader custom = nullptr;                   // Custom
    std::string_view kind_name = {};              // Custom: its name in the key reference
    KeyEquals equals = KeyEquals::Context;        // how the value starts, when not the context's
};

constexpr std::span<const KeyRow> KeyTable::span() const { return {rows, count}; }

// What a table is read with besides its rows.
struct KeyContext {
    std::string_view dir = {};  // FileInDir: where a bare file name is put
    // The configuration's messages: "%s" is the key's name, then the section's.
    std::string_view section = {};
    std::string_view not_integer = {};
    std::string_view not_number = {};
    std::string_view illegal = {};
    std::size_t value_width = std::numeric_limits<std::size_t>::max();  // longer values are refused
    KeyEquals equals = KeyEquals::Any;
};

enum class KeyRefusal { NotInteger, NotNumber, Illegal };
// Reports a refused value: the context's pattern for it when there is one, else the row's
// message, else nothing.
void refuse_key(const KeyRow& row, const KeyContext& context, KeyRefusal why, std::string_view value);

// Reads `rest`, the line after the key, into the row's field of record.
void read_key_value(const KeyRow& row, void* record, std::string_view rest, const KeyContext& context);

// The first row whose key is the word (letter case ignored), or null.
const KeyRow* find_key(std::span<const KeyRow> rows, std::string_view word);

// One "key = value" line: the key runs to the first space or '='; the first row naming it
// reads the rest (a prefix row: the rest of the key too). False when no row names it.
bool read_key_line(std::span<const KeyRow> rows, void* record, std::string_view line,
                   const KeyContext& context = {});
// Every line of lines[first..last] by read_key_line.
void read_key_lines(std::span<const KeyRow> rows, void* record, const std::vector<std::string>& lines,
                    std::int32_t first, std::int32_t last, const KeyContext& context = {});

// A dotted key ("p1.cursor.move.snd = 1,2"): a row's first word is compared with the key's
// first word (whole, or as its start for prefix rows), each dotted member whole; a Group row
// hands the rest to its table, and when none of its members matches the walk goes on to
// the next row. False when no row took the line.
bool read_dotted_key(std::span<const KeyRow> rows, void* record, std::string_view key,
                     const KeyContext& context = {});
// The member must end where the text's member ends: ".active" does not take ".active2".
// On a match, rest loses the member.
bool take_member(std::string_view& rest, std::string_view member);

// The value as the usual "key = value" split gives it: spaces, one '=', spaces skipped.
std::string_view key_value(std::string_view rest);

// For the lint: the row whose key is nearest to name (edit distance, letter case ignored),
// or null when none is within 2 edits and a third of name's length.
const KeyRow* nearest_key(std::string_view name, std::span<const KeyRow> rows);
// For the reference: the kind's short name ("int", "int pair", "font triple", ...).
std::string key_kind_name(const KeyRow& row);
// For the reference: the field's value in record (a default-made record gives the default).
std::string key_value_text(const KeyRow& row, void* record);

// ---------------------------------------------------------------------------
// Making rows: key_row<&Record::member, ...>("name", kind, {options}). The path walks members
// and array indices from the record down to the field.

namespace key_detail {

struct AnyValue {
    template <class T>
    operator T() const;
};

template <class T, class... Values>
constexpr bool takes() {
    return requires { T{Values{}...}; };
}

// How many members a small struct has (2 to 4); 0 for anything else, taken whole.
template <class T>
constexpr int member_count() {
    using A = AnyValue;
    if constexpr (!std::is_aggregate_v<T> || std::is_array_v<T> || takes<T, A, A, A, A, A>()) return 0;
    else if constexpr (takes<T, A, A, A, A>()) return 4;
    else if constexpr (takes<T, A, A, A>()) return 3;
    else if constexpr (takes<T, A, A>()) return 2;
    else return 0;
}

template <class T>
void* part_of(T& field, int part) {
    if constexpr (std::is_array_v<T>) {
        return part < 0 ? static_cast<void*>(&field) : static_cast<void*>(&field[part]);
    } else if constexpr (member_count<T>() == 2) {
        auto& [a, b] = field;
        return part < 0 ? static_cast<void*>(&field) : part == 0 ? static_cast<void*>(&a) : static_cast<void*>(&b);
    } else if constexpr (member_count<T>() == 3) {
        auto& [a, b, c] = field;
        void* parts[] = {&a, &b, &c};
        return part < 0 ? static_cast<void*>(&field) : parts[part];
    } else if constexpr (member_count<T>() == 4) {
        auto& [a, b, c, d] = field;
        void* parts[] = {&a, &b, &c, &d};
        return part < 0 ? static_cast<void*>(&field) : parts[part];
    } else {
        return &field;
    }
}

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Record = C;
};

template <auto Step, auto... Rest, class T>
auto& reach(T& from) {
    if constexpr (std::is_member_object_pointer_v<decltype(Step)>) {
        if constexpr (sizeof...(Rest) == 0) return from.*Step;
        else return reach<Rest...>(from.*Step);
    } else {
        if constexpr (sizeof...(Rest) == 0) return from[Step];
        else return reach<Rest...>(from[Step]);
    }
}

template <auto First, auto... Rest>
void* field_at(void* record, int part) {
    using Record = typename MemberOf<decltype(First)>::Record;
    return part_of(reach<First, Rest...>(*static_cast<Record*>(record)), part);
}

// Two separate members taken as the two parts of one field.
template <auto First, auto Second>
void* pair_at(void* record, int part) {
    using Record = typename MemberOf<decltype(First)>::Record;
    Record& r = *static_cast<Record*>(record);
    return part == 1 ? static_cast<void*>(&(r.*Second)) : static_cast<void*>(&(r.*First));
}

}  // namespace key_detail

template <auto... Path>
constexpr KeyRow key_row(std::string_view name, KeyKind kind, KeyRow options = {}) {
    options.key = name;
    options.kind = kind;
    options.at = &key_detail::field_at<Path...>;
    return options;
}

// A row whose two parts are two members of the record.
template <auto First, auto Second>
constexpr KeyRow key_pair_row(std::string_view name, KeyKind kind, KeyRow options = {}) {
    options.key = name;
    options.kind = kind;
    options.at = &key_detail::pair_at<First, Second>;
    return options;
}

// A row whose field is reached by a function of the caller's (a path no template can spell).
constexpr KeyRow key_at(std::string_view name, KeyKind kind, KeyField at, KeyRow options = {}) {
    options.key = name;
    options.kind = kind;
    options.at = at;
    return options;
}

// A row with no field of its own (a custom reader that finds its place, a checked word).
constexpr KeyRow key_only(std::string_view name, KeyKind kind, KeyRow options = {}) {
    options.key = name;
    options.kind = kind;
    return options;
}

template <std::size_t N>
constexpr KeyTable key_table(const KeyRow (&rows)[N]) {
    return {rows, N};
}

// key_table.cpp: reading keyed values by table rows, the two key grammars, and what the lint
// and the reference ask of the rows.
#include "deffile/key_table.h"

#include <algorithm>

#include "deffile/deffile.h"
#include "deffile/deffile_internal.h"

namespace {

// Casts what row.at gives for this record and index to T, so T must match the field the row points
// at. Callers pass -1 for a row's single value and 0 upward for the parts of a list.
template <class T>
T& part(const KeyRow& row, void* record, int index) {
    return *static_cast<T*>(row.at(record, index));
}

// The position just after the n-th comma (1-based), or npos when there is no such comma.
std::size_t after_comma(std::string_view text, int n) {
    // Each search starts one past the comma just found. For "a,b,c" and n = 2, the first find
    // stops at 1 and pos becomes 2; the second stops at 3 and pos becomes 4, at 'c'. With n = 0
    // the result is 0.
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = text.find(',', pos);
        if (pos == std::string_view::npos) return pos;
        ++pos;
    }
    return pos;
}

// The numbers of a comma list into the row's parts: the first at the start of v, each next
// one after a comma and its spaces. With keep, the parts after the last comma keep their
// values; without, they become 0.
template <class T>
void read_numbers(const KeyRow& row, void* record, std::string_view v, int count, bool keep) {
    // Each part is looked up again from the start of v. For "3, 4" with count 3: part 0 reads 3 at
    // position 0; part 1 starts after the comma at 2, skips the space to 3 and reads 4; part 2
    // finds no second comma and becomes 0. With keep it would stay as it was.
    for (int i = 0; i < count; ++i) {
        const std::size_t at = i == 0 ? 0 : after_comma(v, i);
        if (at == std::string_view::npos) {
            if (keep) return;
            part<T>(row, record, i) = T{};
            continue;
        }
        // Only spaces are skipped here, not tabs.
        const int pos = int(skip_spaces(v, at));
        if constexpr (std::is_same_v<T, float>) part<T>(row, record, i) = read_float_at(v, pos);
        else part<T>(row, record, i) = read_int_at(v, pos);
    }
}

// The value text of a row: rest without what comes before the value in this file.
std::string_view value_text(const KeyRow& row, std::string_view rest, const KeyContext& context) {
    // A row marked Context takes the file's own rule from the context. Any, or a context that is
    // itself Context, falls through to skip_equals after the switch.
    switch (row.equals == KeyEquals::Context ? context.equals : row.equals) {
    case KeyEquals::One: return key_value(rest);
    case KeyEquals::None: return rest.substr(skip_spaces(rest, 0));
    case KeyEquals::Any:
    case KeyEquals::Context: break;
    }
    return skip_equals(rest);
}

// 0 or 1 into an 8-bit flag; anything else keeps it and is refused.
void read_flag(const KeyRow& row, std::uint8_t& flag, std::string_view rest, const KeyContext& context) {
    // With no number after the '=', read_int_or yields the fallback -1, which is refused like any
    // value other than 0 and 1. The flag is then left unchanged.
    const std::int32_t n = read_int_or(skip_equals(rest), 0, -1);
    if (n == 0 || n == 1) flag = std::uint8_t(n);
    else refuse_key(row, context, KeyRefusal::Illegal, key_value(rest));
}

// The path is cut to PathWidth by the default width of set_file_name. Trailing spaces are trimmed
// first so they do not become part of the name.
void set_path(FileName& file, std::string_view rest) {
    std::string path(skip_equals(rest));
    trim_spaces(path);
    set_file_name(file, path);
}

// Only the first non-space character counts, so "x = a" passes and "x a = b" does not.
bool equals_follows(std::string_view rest) { return first_nonspace(rest) == '='; }

// The flag members that two kinds carry, with the messages they give.
constexpr KeyRow SoundCancel = {.key = ".cancel", .kind = KeyKind::Flag, .message = "incorrect value for snd.cancel"};
constexpr KeyRow MusicLoop = {.key = ".loop", .kind = KeyKind::Flag, .message = "invalid value for bgm.loop"};

// The width and digit test comes first and gives NotInteger. The range test then gives Illegal.
// int_text_fits is needed because read_int_at saturates: an overflowing text would read as the
// 32-bit maximum and pass a max of that size. For CheckedByte the cast keeps only the low 8 bits,
// so the row's min and max must hold the value under 256.
void read_checked_int(const KeyRow& row, void* record, std::string_view v, const KeyContext& context) {
    if (v.size() > context.value_width || !is_integer_text(v)) {
        refuse_key(row, context, KeyRefusal::NotInteger, v);
        return;
    }
    const std::int32_t n = read_int_at(v, 0);
    if (!int_text_fits(v) || n < row.min || n > row.max) {
        refuse_key(row, context, KeyRefusal::Illegal, v);
        return;
    }
    if (row.kind == KeyKind::CheckedByte) part<std::uint8_t>(row, record, -1) = std::uint8_t(n);
    else part<std::int32_t>(row, record, -1) = n;
}

// The first word that matches with letter case folded wins. A row with no target field only checks
// the word. Text wider than value_width or matching no word is refused and leaves the field
// unchanged.
void read_words(const KeyRow& row, void* record, std::string_view v, const KeyContext& context) {
    if (v.size() <= context.value_width) {
        for (const KeyWord& word : row.words) {
            if (!same_word(v, word.word)) continue;
            if (row.at) part<std::int32_t>(row, record, -1) = word.code;
            return;
        }
    }
    refuse_key(row, context, KeyRefusal::Illegal, v);
}

// Matches a row's key against the key text; rest receives what follows the row's last member.
bool match_dotted(const KeyRow& row, std::string_view key, std::string_view& rest) {
    // A path starting with '.' matches a member at the very start of key. Otherwise the first word
    // of key, up to a space, '=' or '.', is compared with the first word of the path, and each
    // remaining member is then taken. For path "title.font" and key "Title.font = 1", "Title"
    // matches "title", and rest becomes " = 1".
    const std::string_view path = row.key;
    if (path.empty()) return false;
    if (path.front() == '.') {
        rest = key;
        return take_member(rest, path);
    }
    const std::size_t word_end = key.find_first_of(" =.");
    const std::string_view word = key.substr(0, word_end == std::string_view::npos ? key.size() : word_end);
    const std::size_t dot = path.find('.');
    const std::string_view path_word = path.substr(0, dot == std::string_view::npos ? path.size() : dot);
    if (row.prefix ? !starts_with_word(word, path_word, int(path_word.size())) : !same_word(word, path_word))
        return false;
    rest = key.substr(word.size());
    if (dot == std::string_view::npos) return true;
    return take_member(rest, path.substr(dot));
}

}  // namespace

// A context pattern wins: it is filled with the row's message (or its key when there is none) and
// the section name. With no pattern, the row's own message is filled with the offending value.
// With neither, nothing is reported.
void refuse_key(const KeyRow& row, const KeyContext& context, KeyRefusal why, std::string_view value) {
    const std::string_view pattern = why == KeyRefusal::NotInteger ? context.not_integer
                                     : why == KeyRefusal::NotNumber ? context.not_number
                                                                    : context.illegal;
    if (!pattern.empty()) {
        const std::string_view name = row.message.empty() ? row.key : row.message;
        report_error(fill_message(pattern, {name, context.section}));
    } else if (!row.message.empty()) {
        report_error(fill_message(row.message, {value}));
    }
}

// At most one '=' is skipped, so "  = = 5" gives "= 5".
std::string_view key_value(std::string_view rest) {
    std::size_t pos = skip_spaces(rest, 0);
    if (pos < rest.size() && rest[pos] == '=') ++pos;
    return rest.substr(skip_spaces(rest, pos));
}

// The character after the member must not continue a name. ".font" therefore matches ".font = 1"
// and ".font.x" but not ".fonts".
bool take_member(std::string_view& rest, std::string_view member) {
    if (!starts_with_word(rest, member, int(member.size()))) return false;
    if (rest.size() > member.size()) {
        const char next = rest[member.size()];
        if (is_letter(next) || is_digit(next) || next == '_') return false;
    }
    rest.remove_prefix(member.size());
    return true;
}

// v is worked out once for the row. Flag, SoundPair, MusicFile, Quoted, the File kinds,
// TextAfterEquals, Custom and Group read rest themselves.
void read_key_value(const KeyRow& row, void* record, std::string_view rest, const KeyContext& context) {
    const std::string_view v = value_text(row, rest, context);
    switch (row.kind) {
        case KeyKind::Int: part<std::int32_t>(row, record, -1) = read_int_at(v, 0); break;
        case KeyKind::IntOrNone: part<std::int32_t>(row, record, -1) = read_int_or(v, 0, -1); break;
        case KeyKind::Float: part<float>(row, record, -1) = read_float_at(v, 0); break;
        case KeyKind::BoundedInt: {
            const std::int32_t n = read_int_at(v, 0);
            // Out of range, the field keeps its value and the row is refused.
            if (n >= row.min && n <= row.max) part<std::int32_t>(row, record, -1) = n;
            else refuse_key(row, context, KeyRefusal::Illegal, v);
            break;
        }
        case KeyKind::CheckedInt:
        case KeyKind::CheckedByte: read_checked_int(row, record, v, context); break;
        case KeyKind::CheckedNumber:
            // A value wider than value_width is refused before its form is checked.
            if (v.size() > context.value_width || !is_number_text(v))
                refuse_key(row, context, KeyRefusal::NotNumber, v);
            else
                part<float>(row, record, -1) = read_float_at(v, 0);
            break;
        case KeyKind::Flag: read_flag(row, part<std::uint8_t>(row, record, -1), rest, context); break;
        case KeyKind::Ints: read_numbers<std::int32_t>(row, record, v, row.count, false); break;
        case KeyKind::IntsKept: read_numbers<std::int32_t>(row, record, v, row.count, true); break;
        case KeyKind::FloatsKept: read_numbers<float>(row, record, v, row.count, true); break;
        // These always fill exactly two parts; a missing second value becomes 0.
        case KeyKind::SpritePair: read_numbers<std::int32_t>(row, record, v, 2, false); break;
        case KeyKind::ScalePair: read_numbers<float>(row, record, v, 2, false); break;
        case KeyKind::FontTriple: {
            // Only the first part falls back to -1 when no number is read. Parts 1 and 2 become 0
            // both when their comma is missing and when no number follows it.
            const std::size_t first = after_comma(v, 1), second = after_comma(v, 2);
            part<std::int32_t>(row, record, 0) = read_int_or(v, 0, -1);
            part<std::int32_t>(row, record, 1) = first == std::string_view::npos ? 0 : read_int_or(v, int(first), 0);
            part<std::int32_t>(row, record, 2) = second == std::string_view::npos ? 0 : read_int_or(v, int(second), 0);
            break;
        }
        case KeyKind::SoundPair:
            // "snd.cancel"-style members store the flag in part 2. Otherwise parts 0 and 1 take
            // two numbers, and the flag stays as it was.
            if (take_member(rest, SoundCancel.key))
                read_flag(SoundCancel, part<std::uint8_t>(row, record, 2), rest, {});
            else
                read_numbers<std::int32_t>(row, record, v, 2, false);
            break;
        case KeyKind::MusicFile:
            // Part 0 holds the music file and part 1 its loop flag. The ".loop" member is tried
            // first, so a path is read only when the member is absent.
            if (take_member(rest, MusicLoop.key))
                read_flag(MusicLoop, part<std::uint8_t>(row, record, 1), rest, {});
            else
                set_path(part<FileName>(row, record, 0), rest);
            break;
        case KeyKind::Words: read_words(row, record, v, context); break;
        case KeyKind::Quoted: read_quoted_text(part<QuotedText>(row, record, -1), rest); break;
        case KeyKind::File: set_path(part<FileName>(row, record, -1), rest); break;
        case KeyKind::FileAfterEquals:
            // Without a leading '=', the file name is left untouched. Otherwise it is handled as
            // FileInDir.
            if (!equals_follows(rest)) break;
            [[fallthrough]];
        case KeyKind::FileInDir: {
            FileName& file = part<FileName>(row, record, -1);
            set_path(file, rest);
            // A bare name sits in the context's directory; a name with a directory is taken as written.
            if (file.dir.empty() && !file.fullname.empty()) set_file_name(file, std::string(context.dir) + file.fullname);
            break;
        }
        case KeyKind::Text:
            // This checks the context's rule, not the row's. row.max serves as the width of the
            // stored text.
            part<std::string>(row, record, -1)
                .assign((context.equals == KeyEquals::None ? v : key_value(rest)).substr(0, std::size_t(row.max)));
            break;
        case KeyKind::TextAfterEquals:
            if (!equals_follows(rest)) break;
            // equals_follows guarantees an '=' exists. The text right after it is kept as written,
            // leading spaces included, up to row.max characters.
            part<std::string>(row, record, -1).assign(rest.substr(rest.find('=') + 1).substr(0, std::size_t(row.max)));
            break;
        case KeyKind::Custom:
            // A Custom row without a handler reads nothing.
            if (row.custom) row.custom(record, row, rest, context);
            break;
        case KeyKind::Group:
            // The group's rows work on the sub-record that row.at gives, and rest is read as a
            // dotted key.
            if (row.group) read_dotted_key(row.group->span(), row.at(record, -1), rest, context);
            break;
    }
}

bool key_matches(const KeyRow& row, std::string_view word) {
    // A prefix row matches any word that starts with its key; for example, "st" matches "st1".
    return row.prefix ? starts_with_word(word, row.key, int(row.key.size())) : same_word(word, row.key);
}

const KeyRow* find_key(std::span<const KeyRow> rows, std::string_view word) {
    // The first matching row in table order wins. A prefix row placed before a longer exact key
    // would therefore take that key's lines.
    for (const KeyRow& row : rows)
        if (key_matches(row, word)) return &row;
    return nullptr;
}

bool read_key_line(std::span<const KeyRow> rows, void* record, std::string_view line, const KeyContext& context) {
    // The key word ends at the first space or '='. A line that is empty or starts with either of
    // them names no key and returns false.
    std::size_t key_end = line.find_first_of(" =");
    if (key_end == std::string_view::npos) key_end = line.size();
    const std::string_view word = line.substr(0, key_end);
    if (word.empty()) return false;
    const KeyRow* row = find_key(rows, word);
    if (!row) return false;
    // A family of keys read by one row ("st", "st1", ...) leaves the rest of the key to it.
    read_key_value(*row, record, line.substr(row->prefix ? row->key.size() : key_end), context);
    return true;
}

void read_key_lines(std::span<const KeyRow> rows, void* record, const std::vector<std::string>& lines,
                    std::int32_t first, std::int32_t last, const KeyContext& context) {
    // Lines naming no known key are passed over silently. first and last are inclusive and must
    // lie within lines.
    for (std::int32_t i = first; i <= last; ++i) read_key_line(rows, record, lines[std::size_t(i)], context);
}

bool read_dotted_key(std::span<const KeyRow> rows, void* record, std::string_view key, const KeyContext& context) {
    for (const KeyRow& row : rows) {
        std::string_view rest;
        if (!match_dotted(row, key, rest)) continue;
        if (row.kind == KeyKind::Group) {
            // A group whose rows match nothing does not end the search; later rows are still
            // tried.
            if (row.group && read_dotted_key(row.group->span(), row.at(record, -1), rest, context)) return true;
            continue;
        }
        read_key_value(row, record, rest, context);
        return true;
    }
    return false;
}

const KeyRow* nearest_key(std::string_view name, std::span<const KeyRow> rows) {
    const KeyRow* best = nullptr;
    // Starting one past the limit accepts only distances within nearness_limit. The strict
    // comparison keeps the earlier row on a tie. A nine-letter name allows two edits at most.
    std::size_t best_distance = nearness_limit(name) + 1;
    for (const KeyRow& row : rows) {
        const std::size_t distance = edit_distance(name, row.key);
        if (distance < best_distance) {
            best = &row;
            best_distance = distance;
        }
    }
    return best;
}

// Bounded kinds show their range: min 0 and max 255 give "int 0 to 255". A max equal to the 32-bit
// limit gives "int 0 or more".
std::string key_kind_name(const KeyRow& row) {
    switch (row.kind) {
        case KeyKind::Int: return "int";
        case KeyKind::IntOrNone: return "int or none";
        case KeyKind::Float: return "float";
        case KeyKind::BoundedInt:
        case KeyKind::CheckedInt:
        case KeyKind::CheckedByte: {
            std::string name = "int " + int_to_text(row.min);
            return row.max == std::numeric_limits<std::int32_t>::max() ? name + " or more"
                                                                        : name + " to " + int_to_text(row.max);
        }
        case KeyKind::CheckedNumber: return "number";
        case KeyKind::Flag: return "flag";
        case KeyKind::Ints:
        case KeyKind::IntsKept: return row.count == 2 ? "int pair" : int_to_text(row.count) + " ints";
        case KeyKind::FloatsKept: return row.count == 2 ? "float pair" : int_to_text(row.count) + " floats";
        case KeyKind::SpritePair: return "sprite pair";
        case KeyKind::ScalePair: return "scale pair";
        case KeyKind::FontTriple: return "font triple";
        case KeyKind::SoundPair: return "sound pair";
        case KeyKind::MusicFile: return "music file";
        case KeyKind::Words: {
            std::string name;
            // The words are joined with " | ", in table order.
            for (const KeyWord& word : row.words) name += (name.empty() ? "" : " | ") + std::string(word.word);
            return name;
        }
        case KeyKind::Quoted: return "quoted text";
        case KeyKind::File:
        case KeyKind::FileInDir:
        case KeyKind::FileAfterEquals: return "file name";
        case KeyKind::Text:
        case KeyKind::TextAfterEquals: return "text";
        case KeyKind::Custom: return std::string(row.kind_name);
        case KeyKind::Group: return "group";
    }
    return "";
}

std::string key_value_text(const KeyRow& row, void* record) {
    // Rows without a target field have no value to show.
    if (!row.at) return "";
    const auto ints = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + int_to_text(part<std::int32_t>(row, record, i));
        return text;
    };
    const auto floats = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + float_to_text(part<float>(row, record, i));
        return text;
    };
    switch (row.kind) {
        case KeyKind::Int:
        case KeyKind::IntOrNone:
        case KeyKind::BoundedInt:
        case KeyKind::CheckedInt: return int_to_text(part<std::int32_t>(row, record, -1));
        case KeyKind::CheckedByte:
        case KeyKind::Flag: return int_to_text(part<std::uint8_t>(row, record, -1));
        case KeyKind::Float:
        case KeyKind::CheckedNumber: return float_to_text(part<float>(row, record, -1));
        case KeyKind::Ints:
        case KeyKind::IntsKept: return ints(row.count);
        case KeyKind::FloatsKept: return floats(row.count);
        case KeyKind::SpritePair:
        // SoundPair shows its two numbers only, not the cancel flag in part 2.
        case KeyKind::SoundPair: return ints(2);
        case KeyKind::ScalePair: return floats(2);
        case KeyKind::FontTriple: return ints(3);
        case KeyKind::Words:
            // A stored code that matches no word shows as empty text.
            for (const KeyWord& word : row.words)
                if (word.code == part<std::int32_t>(row, record, -1)) return std::string(word.word);
            return "";
        case KeyKind::Quoted: return part<QuotedText>(row, record, -1).text;
        case KeyKind::File:
        case KeyKind::FileInDir:
        case KeyKind::FileAfterEquals: return part<FileName>(row, record, -1).fullname;
        // Only the path is shown; the loop flag in part 1 is not.
        case KeyKind::MusicFile: return part<FileName>(row, record, 0).fullname;
        case KeyKind::Text:
        case KeyKind::TextAfterEquals: return part<std::string>(row, record, -1);
        case KeyKind::Custom:
        case KeyKind::Group: return "";
    }
    return "";
}

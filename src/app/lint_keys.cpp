// lint_keys.cpp: "key = value" sections read through the loaders' key tables: keys that no
// row reads, numbers that do not read as numbers, and more numbers than a row reads. The
// loaders pass over all three without a word; a misspelt key or a stray comma silently
// leaves a fighter or a stage with the default.
#include <string>
#include <vector>

#include "app/lint.h"
#include "deffile/config.h"
#include "deffile/key_table.h"

namespace {

// How many numbers a row reads; 0 for rows whose value is not a list of numbers.
int numbers_read(const KeyRow& row) {
    switch (row.kind) {
    case KeyKind::Int:
    case KeyKind::IntOrNone:
    case KeyKind::Float:
    case KeyKind::BoundedInt: return 1;
    case KeyKind::Ints:
    case KeyKind::IntsKept:
    case KeyKind::FloatsKept: return row.count;
    case KeyKind::SpritePair:
    case KeyKind::ScalePair: return 2;
    case KeyKind::FontTriple: return 3;
    case KeyKind::Custom: return row.count > 1 ? row.count : 0;  // custom number lists say their count
    default: return 0;  // words, texts, files, flags and checked values speak for themselves
    }
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void check_numbers(std::string_view file, int32_t line, const KeyRow& row, std::string_view key,
                   std::string_view value) {
    const int expected = numbers_read(row);
    if (expected == 0) return;
    std::vector<std::string_view> items;
    for (size_t start = 0;;) {
        const size_t comma = value.find(',', start);
        items.push_back(trimmed(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (size_t i = 0; i < items.size() && i < size_t(expected); ++i) {
        if (items[i].empty() || is_number_text(items[i])) continue;
        lint_error(file, line, std::string(key) + " = " + std::string(value) + ": \"" + std::string(items[i]) +
                                   "\" is not a number, and reads as 0");
        return;
    }
    if (int(items.size()) > expected)
        lint_error(file, line, std::string(key) + " = " + std::string(value) + ": " + std::to_string(items.size()) +
                                   " values where " + std::to_string(expected) + " " +
                                   (expected == 1 ? "is" : "are") + " read; the rest is ignored");
}

}  // namespace

void lint_key_lines(std::string_view file, const DefFile& def, int32_t first, int32_t last,
                    std::span<const KeyRow> rows) {
    for (int32_t i = first; i <= last && i < int32_t(def.lines.size()); ++i) {
        const std::string& line = def.lines[size_t(i)];
        size_t key_end = line.find_first_of(" =");
        if (key_end == std::string::npos) key_end = line.size();
        const std::string_view key = std::string_view(line).substr(0, key_end);
        if (key.empty()) continue;
        const KeyRow* row = find_key(rows, key);
        if (!row) {
            if (const KeyRow* near = nearest_key(key, rows))
                lint_error(file, i + 1, "unknown key " + std::string(key) + " (did you mean " + std::string(near->key) +
                                            "?): the line is not read");
            else
                lint_warning(file, i + 1, "unknown key " + std::string(key) + ": the line is not read");
            continue;
        }
        check_numbers(file, i + 1, *row, key, skip_equals(std::string_view(line).substr(key_end)));
    }
}

void lint_config(const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    walk_sections(def.lines, def.count, [&](int32_t first, int32_t last) {
        const SectionCode code = section_code(def.lines[size_t(first)]);
        for (const ConfigSection& section : ConfigSections)
            if (section.code == code) lint_key_lines(file.fullname, def, first + 1, last, section.keys);
        return true;
    });
}

// lint_keys.cpp: "key = value" sections read through the loaders' key tables: keys that no
// row reads, numbers that do not read as numbers, and more numbers than a row reads. The
// loaders pass over all three without a word; a misspelt key or a stray comma silently
// leaves a fighter or a stage with the default.
#include <memory>
#include <string>
#include <vector>

#include "app/lint.h"
#include "deffile/config.h"
#include "deffile/key_table.h"
#include "screens/screens.h"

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

// Every key a table takes, its groups' members written after the group's key ("title.font").
void dotted_names(std::span<const KeyRow> rows, const std::string& prefix, std::vector<std::string>& out) {
    for (const KeyRow& row : rows) {
        const std::string key = prefix + std::string(row.key);
        if (row.kind == KeyKind::Group && row.group) dotted_names(row.group->span(), key, out);
        else out.push_back(key);
    }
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

void lint_motif_keys(const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    // The lines are read again into a record of their own, quietly: a line that no row takes
    // is one the motif passes over.
    auto scratch = std::make_unique<MotifRecord>();
    QuietReports quiet;
    walk_sections(def.lines, def.count, [&](int32_t first, int32_t last) {
        const SectionCode code = section_code(def.lines[size_t(first)]);
        for (const MotifSection& section : MotifSections) {
            if (section.code != code) continue;
            std::vector<std::string> names;
            dotted_names(section.keys, "", names);
            std::vector<const char*> known;
            for (const std::string& name : names) known.push_back(name.c_str());
            for (int32_t i = first + 1; i <= last; ++i) {
                const std::string& line = def.lines[size_t(i)];
                if (line.empty() || read_dotted_key(section.keys, scratch.get(), line, {.dir = file.dir})) continue;
                const std::string_view key = std::string_view(line).substr(0, line.find_first_of(" ="));
                if (const char* near = nearest_name(key, known))
                    lint_error(file.fullname, i + 1, "unknown key " + std::string(key) + " (did you mean " + near +
                                                         "?): the line is not read");
                else
                    lint_warning(file.fullname, i + 1, "unknown key " + std::string(key) + ": the line is not read");
            }
        }
        return true;
    });
}

void lint_character_def(const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    walk_sections(def.lines, def.count, [&](int32_t first, int32_t last) {
        const SectionCode code = section_code(def.lines[size_t(first)]);
        for (const CharacterDefSection& section : CharacterDefSections) {
            if (section.code != code) continue;
            lint_key_lines(file.fullname, def, first + 1, last, section.keys);
            if (code != SectionFiles) continue;
            // Every key starting with "st" names a state file: a misspelt stcommon is one.
            for (int32_t i = first + 1; i <= last; ++i) {
                const std::string& line = def.lines[size_t(i)];
                const std::string_view key = std::string_view(line).substr(0, line.find_first_of(" ="));
                if (key.size() > 2 && !same_word(key, "stcommon") && starts_with_word(key, "st", 2) &&
                    !is_integer_text(key.substr(2)) && edit_distance(key, "stcommon") <= nearness_limit(key))
                    lint_error(file.fullname, i + 1, "key " + std::string(key) +
                                                         " names one more state file (did you mean stcommon?)");
            }
        }
        return true;
    });
}

// character_def.cpp: reading a character's DEF file ([Info], [Files], [Arcade]).
#include <allegro.h>

#include <string>
#include <string_view>
#include <utility>

#include "character/character.h"

namespace {

// The file named by value, placed in the DEF file's directory: whatever directory the value
// wrote is dropped, and a value without an extension ends in ".".
FileName in_def_directory(std::string_view value, std::string_view dir) {
    FileName file;
    set_file_name(file, value);
    file.dir = std::string(dir);
    file.fullname = file.dir + file.name + "." + file.ext;
    return file;
}

// "pal.defaults = 1, 2, 3": one number per slot; numbers outside 0..16 are reported and skipped,
// so the numbers after them move up a slot.
void read_pal_defaults(CharacterDef& def, std::string_view value) {
    for (int& slot : def.pal_defaults) slot = 0;
    if (value.empty()) return;
    int slot = 0;
    size_t pos = 0;
    while (slot < PalDefaultsCount) {
        int number = read_int_at(value, static_cast<int>(pos));
        if (number < 0 || number > 16) {
            report_error("character's palette index are from 1 to 16, check your character DEF file");
        } else {
            def.pal_defaults[slot++] = number;
        }
        size_t comma = value.find(',', pos);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
        while (pos < value.size() && value[pos] == ' ') ++pos;
    }
}

// "pal1" to "pal12": the slot number, else 0.
int palette_slot(std::string_view key) {
    if (key.size() < 4 || !starts_with_word(key, "pal", 3)) return 0;
    std::string_view digits = key.substr(3);
    if (!is_integer_text(digits) || digits[0] == '-') return 0;
    int slot = read_int_at(digits, 0);
    return slot >= 1 && slot <= 12 ? slot : 0;
}

// "intro" followed by ".storyboard": the key's family and member, with the "=" the DEF requires.
bool is_member(const KeyLine& line, std::string_view family, std::string_view member) {
    std::string_view key = line.mot1;
    return line.equals && key.size() == family.size() + member.size() &&
           starts_with_word(key, family, static_cast<int>(family.size())) &&
           same_word(key.substr(family.size()), member);
}

void read_info_line(CharacterDef& def, const KeyLine& line) {
    if (same_word(line.mot1, "name")) read_quoted_text(def.name, line.mot2);
    else if (same_word(line.mot1, "displayname")) read_quoted_text(def.displayname, line.mot2);
    else if (same_word(line.mot1, "author")) read_quoted_text(def.author, line.mot2);
    else if (is_member(line, "pal", ".defaults")) read_pal_defaults(def, line.mot2);
}

void read_files_line(CharacterDef& def, const FileName& def_file, const KeyLine& line) {
    std::string_view key = line.mot1;
    const std::string& dir = def_file.dir;
    struct FileKey {
        const char* key;
        FileName CharacterDef::*file;
    };
    static constexpr FileKey file_keys[] = {
        {"cmd", &CharacterDef::cmd},       {"cns", &CharacterDef::cns},   {"ai", &CharacterDef::ai},
        {"sprite", &CharacterDef::sprite}, {"anim", &CharacterDef::anim}, {"sound", &CharacterDef::sound},
    };
    for (const FileKey& entry : file_keys) {
        if (same_word(key, entry.key)) {
            def.*entry.file = in_def_directory(line.mot2, dir);
            return;
        }
    }
    if (int slot = palette_slot(key); slot != 0) {
        def.pal[slot] = in_def_directory(line.mot2, dir);
        return;
    }
    if (starts_with_word(key, "pal", 3)) return;  // pal0, pal13 and the like name no slot
    if (same_word(key, "stcommon")) {
        def.stcommon = in_def_directory(line.mot2, dir);
        if (file_size_ex(def.stcommon.fullname.c_str()) == 0)
            def.stcommon = in_def_directory(line.mot2, "data/");
        return;
    }
    if (starts_with_word(key, "st", 2)) {
        def.st.push_back(in_def_directory(line.mot2, dir));
        def.st_count = static_cast<int>(def.st.size());
    }
}

void read_arcade_line(CharacterDef& def, const FileName& def_file, const KeyLine& line) {
    if (is_member(line, "intro", ".storyboard")) {
        def.intro_storyboard = in_def_directory(line.mot2, def_file.dir);
    } else if (line.mot1.size() == 16 && starts_with_word(line.mot1, "intro", 5) &&
               same_word(std::string_view(line.mot1).substr(5), ".waitcycles")) {
        int cycles = read_int_at(line.mot2, 0);
        if (cycles < -1) report_error("invalid value for intro.waitcycles");
        else def.intro_waitcycles = cycles;
    } else if (is_member(line, "ending", ".storyboard")) {
        def.ending_storyboard = in_def_directory(line.mot2, def_file.dir);
    }
}

}  // namespace

void load_character_def(CharacterDef& out, const FileName& def_file) {
    CharacterDef def;
    DefFile file;
    load_def_file(file, def_file);
    stream_sections(file.lines, file.count, [&](SectionCode code, int32_t index) {
        if (code != SectionInfo && code != SectionFiles && code != SectionArcade) return;
        KeyLine line;
        split_key_value(line, file.lines[static_cast<size_t>(index)]);
        if (code == SectionInfo) read_info_line(def, line);
        else if (code == SectionFiles) read_files_line(def, def_file, line);
        else read_arcade_line(def, def_file, line);
    });
    out = std::move(def);
}

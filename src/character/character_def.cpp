// character_def.cpp: reading a character's DEF file ([Info], [Files], [Arcade]).
#include <allegro.h>

#include <algorithm>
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

// The rest of a "pal" key ("1" of "pal1"): the slot number 1 to 12, else 0.
int palette_slot(std::string_view digits) {
    if (digits.empty() || !is_integer_text(digits) || digits[0] == '-') return 0;
    int slot = read_int_at(digits, 0);
    return slot >= 1 && slot <= 12 ? slot : 0;
}

CharacterDef& def_of(void* record) { return *static_cast<CharacterDef*>(record); }

// A file named by the DEF, in the DEF's directory.
void read_def_file(void* record, const KeyRow& row, std::string_view rest, const KeyContext& context) {
    *static_cast<FileName*>(row.at(record, -1)) = in_def_directory(key_value(rest), context.dir);
}

// Members such as "intro.storyboard" are read only when written with their '='.
void read_def_member_file(void* record, const KeyRow& row, std::string_view rest, const KeyContext& context) {
    if (first_nonspace(rest) == '=') read_def_file(record, row, rest, context);
}

void read_pal_defaults_key(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    if (first_nonspace(rest) == '=') read_pal_defaults(def_of(record), key_value(rest));
}

// "pal1" to "pal12"; pal0, pal13 and the like name no slot and are passed over.
void read_palette_key(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    const size_t digits_end = std::min(rest.find_first_of(" ="), rest.size());
    if (int slot = palette_slot(rest.substr(0, digits_end)); slot != 0)
        def_of(record).pal[slot] = in_def_directory(key_value(rest.substr(digits_end)), context.dir);
}

// The common states: in the character's folder, else in data/.
void read_stcommon(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    CharacterDef& def = def_of(record);
    def.stcommon = in_def_directory(key_value(rest), context.dir);
    if (file_size_ex(def.stcommon.fullname.c_str()) == 0) def.stcommon = in_def_directory(key_value(rest), "data/");
}

// Every other key starting with "st" names one more state file, read in the order written.
void read_state_file(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    CharacterDef& def = def_of(record);
    const size_t key_end = std::min(rest.find_first_of(" ="), rest.size());
    def.st.push_back(in_def_directory(key_value(rest.substr(key_end)), context.dir));
    def.st_count = static_cast<int>(def.st.size());
}

using CD = CharacterDef;
using K = KeyKind;

constexpr KeyRow InfoKeys[] = {
    key_row<&CD::name>("name", K::Quoted),
    key_row<&CD::displayname>("displayname", K::Quoted),
    key_row<&CD::author>("author", K::Quoted),
    key_only("pal.defaults", K::Custom, {.custom = read_pal_defaults_key, .kind_name = "up to 16 ints"}),
};

constexpr KeyRow FilesKeys[] = {
    key_row<&CD::cmd>("cmd", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_row<&CD::cns>("cns", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_row<&CD::ai>("ai", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_row<&CD::sprite>("sprite", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_row<&CD::anim>("anim", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_row<&CD::sound>("sound", K::Custom, {.custom = read_def_file, .kind_name = "file name"}),
    key_only("pal", K::Custom, {.prefix = true, .custom = read_palette_key, .kind_name = "pal1 to pal12: file name"}),
    key_only("stcommon", K::Custom, {.custom = read_stcommon, .kind_name = "file name"}),
    key_only("st", K::Custom, {.prefix = true, .custom = read_state_file, .kind_name = "st, st1, ...: file name"}),
};

constexpr KeyRow ArcadeKeys[] = {
    key_row<&CD::intro_storyboard>("intro.storyboard", K::Custom, {.custom = read_def_member_file, .kind_name = "file name"}),
    key_row<&CD::intro_waitcycles>("intro.waitcycles", K::BoundedInt, {.min = -1, .message = "invalid value for intro.waitcycles"}),
    key_row<&CD::ending_storyboard>("ending.storyboard", K::Custom, {.custom = read_def_member_file, .kind_name = "file name"}),
};

}  // namespace

const CharacterDefSection CharacterDefSections[CharacterDefSectionCount] = {
    {SectionInfo, InfoKeys},
    {SectionFiles, FilesKeys},
    {SectionArcade, ArcadeKeys},
};

void load_character_def(CharacterDef& out, const FileName& def_file) {
    CharacterDef def;
    DefFile file;
    load_def_file(file, def_file);
    const KeyContext context{.dir = def_file.dir, .equals = KeyEquals::One};
    stream_sections(file.lines, file.count, [&](SectionCode code, int32_t index) {
        for (const CharacterDefSection& section : CharacterDefSections)
            if (section.code == code) read_key_line(section.keys, &def, file.lines[static_cast<size_t>(index)], context);
    });
    out = std::move(def);
}

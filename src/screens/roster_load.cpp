// roster_load.cpp: the roster file: [Characters] lines into cells (DEF, options, portraits),
// [ExtraStages] into stage slots, [Options], and the two faults that end the program.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/screens.h"

RosterRecord Roster;

namespace {

// The reported text when the motif names no roster file; read_roster still goes on with an empty
// DefFile, so it finds no lines and yields an empty roster rather than a fault.
constexpr const char* NoRosterNamed = "Can't find file: the motif names no roster file ([Files] select)";
constexpr int32_t PortraitGroup = 9000;
constexpr int32_t SmallPortraitNumber = 0;
constexpr int32_t BigPortraitNumber = 1;

bool file_exists(const std::string& path) {
    std::error_code ec;
    // An empty path is false before the filesystem is asked; the error_code overload turns a
    // filesystem failure into false instead of an exception.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A roster option written as "key = value" (the '=' may be left out).
KeyLine option_line(std::string_view text) {
    KeyLine line;
    split_key_value(line, text);
    return line;
}

void read_character_options(RosterEntry& entry, const ligne& params) {
    // Index 0 is the character's name. Index 1, the stage, is scanned too, but only a key of
    // music, includestage or order changes the entry; any other text is ignored.
    for (int i = 1; i < ParamCount; ++i) {
        const std::string& param = params.param[size_t(i)];
        const KeyLine option = option_line(param);
        if (same_word(option.mot1, "music")) {
            set_file_name(entry.music, option.mot2);
        } else if (same_word(option.mot1, "includestage")) {
            // read_bool works on a bool, so the byte field is bridged through one seeded with its
            // current value and written back as 1 or 0.
            bool include = entry.includestage != 0;
            read_bool(include, option.mot2);
            entry.includestage = include ? 1 : 0;
        } else if (same_word(option.mot1, "order")) {
            // An order outside 1..10 is reported but kept as read.
            entry.order = read_int_at(option.mot2, 0);
            if (entry.order < 1 || entry.order > 10)
                report_error(fill_message("wrong order value, check your select.def file : %s", {param}));
        }
    }
}

// The portrait with its axis at the corner; an empty Sprite when the archive lacks it.
Sprite portrait_of(const SpriteArchive& archive, int32_t number) {
    const Sprite* found = find_sprite(archive, PortraitGroup, number);
    if (!found) return Sprite{};
    Sprite portrait = *found;
    // The axis is zeroed on the copy, so draw_portrait can place it by its top-left corner; the
    // archive's sprite is left as it was.
    portrait.axis_x = 0;
    portrait.axis_y = 0;
    return portrait;
}

void load_portraits(RosterEntry& entry) {
    SpriteArchive archive;
    load_sprite_archive(archive, entry.info->def.sprite);
    entry.smallportrait = portrait_of(archive, SmallPortraitNumber);
    entry.bigportrait = portrait_of(archive, BigPortraitNumber);
}

void add_stage(RosterRecord& roster, const std::string& line) {
    FileName file;
    set_file_name(file, line);
    // A stage file that does not exist is dropped without a message. A name already listed is
    // dropped too, so the first line keeps its place in the order.
    if (!file_exists(file.fullname)) return;
    for (const StageSlot& slot : roster.stages)
        if (same_word(slot.file.fullname, file.fullname)) return;
    StageSlot slot;
    slot.file = file;
    roster.stages.push_back(std::move(slot));
}

// Up to ten counts separated by commas; a negative one is reported and left out.
void read_max_matches(int32_t (&out)[RosterMaxMatches], std::string_view value) {
    int stored = 0;
    size_t pos = 0;
    // The loop stops at ten stored values or when no comma follows. A negative value takes no
    // slot, so "3,-1,5" stores 3 and 5 in slots 0 and 1.
    while (stored < RosterMaxMatches && pos <= value.size()) {
        const int32_t n = read_int_at(value, int(pos));
        if (n < 0)
            report_error("a character's order can't be negative");
        else
            out[stored++] = n;
        const size_t comma = value.find(',', pos);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
}

void read_option(RosterRecord& roster, std::string_view text) {
    const KeyLine option = option_line(text);
    if (same_word(option.mot1, "arcade.maxmatches"))
        read_max_matches(roster.arcade_maxmatches, option.mot2);
    else if (same_word(option.mot1, "team.maxmatches"))
        read_max_matches(roster.team_maxmatches, option.mot2);
}

// Empty lines and section headers carry no list item.
bool is_list_line(const std::string& line) { return !line.empty() && line[0] != '['; }

}  // namespace

int32_t roster_capacity(const MotifSelectInfo& select) {
    if (select.rows < 1 || select.columns < 1) return 0;
    // The product is taken in 64 bits so that, for example, 100000 rows x 100000 columns saturates
    // at INT32_MAX instead of wrapping.
    const int64_t cells = int64_t(select.rows) * select.columns;
    return cells > INT32_MAX ? INT32_MAX : int32_t(cells);
}

bool roster_def_file(FileName& def, std::string_view name) {
    set_file_name(def, name);
    const bool has_dir = !def.dir.empty(), has_ext = !def.ext.empty();
    // Either both a directory and an extension or neither. In the mixed case def keeps the name as
    // written, and the caller reports it.
    if (!has_dir && !has_ext) {
        const std::string bare(name);
        set_file_name(def, "chars/" + bare + "/" + bare + ".def");
        return true;
    }
    if (has_dir && has_ext) {
        set_file_name(def, "chars/" + std::string(name));
        return true;
    }
    return false;
}

std::string missing_character_message(const FileName& def) {
    std::string message = fill_message("Can't find character file %s", {def.fullname});
    // The roster puts chars/ in front of a path, so a line that starts with it names chars/chars/.
    constexpr std::string_view Folder = "chars/";
    // std::min keeps substr from throwing on names shorter than the folder. With
    // "chars/chars/kfm/kfm.def", written is "chars/kfm/kfm.def" and meant is "kfm/kfm.def".
    const std::string_view written = std::string_view(def.fullname).substr(std::min(def.fullname.size(), Folder.size()));
    if (starts_with_word(def.fullname, Folder, int(Folder.size())) &&
        starts_with_word(written, Folder, int(Folder.size()))) {
        const std::string_view meant = written.substr(Folder.size());
        message += fill_message(": roster names are read inside chars/, so write %s, not %s", {meant, written});
    }
    return message;
}

bool parse_roster_line(RosterRecord& roster, RosterEntry& entry, std::string_view line) {
    ligne params;
    split_params(params, line);
    if (!roster_def_file(entry.def, params.param[0])) {
        report_error("check select.def");
        return false;
    }
    // A missing DEF file is not a fault. The entry keeps its def, its info stays null, and
    // read_roster still counts the cell, so it shows as an empty cell.
    if (!file_exists(entry.def.fullname)) return true;
    set_file_name(entry.stage, params.param[1]);
    read_character_options(entry, params);

    // Each CharacterEntry is held by unique_ptr, so entry.info stays valid when the characters
    // vector later grows.
    roster.characters.push_back(std::make_unique<CharacterEntry>());
    CharacterEntry& character = *roster.characters.back();
    load_character_def(character.def, entry.def);
    entry.info = &character;
    entry.displayname = character.def.displayname.text.substr(0, RosterNameWidth);
    load_portraits(entry);
    return true;
}

RosterStatus read_roster(RosterRecord& roster, const FileName& file, int32_t capacity) {
    // Emptied first, so a second read keeps nothing from the first.
    roster = RosterRecord{};
    // Without a name there is no file to name: say where the name belongs.
    DefFile def;
    if (file.fullname.empty())
        report_error(NoRosterNamed);
    else
        load_def_file(def, file);
    // The capacity is checked only after the file is loaded. A negative capacity becomes 0, so
    // every [Characters] line is skipped.
    if (capacity > MaxRosterCapacity) {
        report_error("Can't load so many characters, check columns and rows in your motif file");
        return RosterStatus::TooManyCells;
    }
    roster.capacity = capacity > 0 ? capacity : 0;
    // The entries are sized once before streaming; parse_roster_line writes through a reference
    // into the vector, which is never resized afterwards.
    roster.entries.resize(size_t(roster.capacity));

    bool bad_name = false;
    stream_sections(def.lines, def.count, [&](SectionCode section, int32_t index) {
        const std::string& line = def.lines[size_t(index)];
        // The stream cannot be stopped from here, so after a bad name every later line is ignored.
        if (bad_name || !is_list_line(line)) return;
        if (section == SectionCharacters) {
            // Characters beyond capacity are ignored without a message.
            if (roster.count >= roster.capacity) return;
            if (!parse_roster_line(roster, roster.entries[size_t(roster.count)], line)) {
                bad_name = true;
                return;
            }
            roster.count++;
        } else if (section == SectionExtraStages) {
            add_stage(roster, line);
        } else if (section == SectionOptions) {
            read_option(roster, line);
        }
    });
    if (bad_name) return RosterStatus::BadCharacterName;
    // Stages are loaded only after the whole file, once missing and repeated files have been
    // dropped.
    for (StageSlot& slot : roster.stages) load_stage(slot.stage, slot.file);
    return RosterStatus::Loaded;
}

void load_roster(RosterRecord& roster, const FileName& file, int32_t capacity) {
    // Both faults leave the grid unusable; the message has been shown.
    if (read_roster(roster, file, capacity) != RosterStatus::Loaded) std::exit(0);
}

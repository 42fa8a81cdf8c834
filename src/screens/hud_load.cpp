// hud_load.cpp: reading the fight file (its dotted keys, element members and [Files]) into the
// HUD record, and loading the archives and actions it names.
#include <algorithm>
#include <cstddef>

#include "audio/audio.h"
#include "fight/explod.h"
#include "screens/hud.h"

FightHudRecord FightHud;

namespace {

// One level of a dotted key: the word (up to a space, '.' or '='), the separator stepped
// over ('.', '=' or 0 when there is none) and the rest, spaces skipped on both sides.
struct KeyLevel {
    std::string_view word;
    char separator = 0;
    std::string_view rest;
};

KeyLevel next_level(std::string_view text) {
    KeyLevel level;
    size_t i = 0;
    while (i < text.size() && text[i] != ' ' && text[i] != '.' && text[i] != '=') ++i;
    level.word = text.substr(0, i);
    i = skip_spaces(text, i);
    // Only a separator is stepped over: a value written without '=' keeps its first character.
    if (i < text.size() && (text[i] == '.' || text[i] == '=')) level.separator = text[i++];
    level.rest = text.substr(skip_spaces(text, i));
    return level;
}

bool dotted(const KeyLevel& level) { return level.separator == '.'; }

// Two integers: the first at the value's start, the second after its first comma (0 without).
void read_int_pair(std::string_view value, int32_t (&out)[2]) {
    value = skip_equals(value);
    out[0] = read_int_at(value, 0);
    const size_t comma = value.find(',');
    out[1] = comma == std::string_view::npos ? 0 : read_int_at(value, int(comma + 1));
}

void read_font(std::string_view value, int32_t (&out)[3]) {
    out[0] = read_int_or(value, 0, -1);
    const size_t first = value.find(',');
    const size_t second = first == std::string_view::npos ? first : value.find(',', first + 1);
    out[1] = first == std::string_view::npos ? 0 : read_int_or(value, int(first + 1), 0);
    out[2] = second == std::string_view::npos ? 0 : read_int_or(value, int(second + 1), 0);
}

void read_scale(std::string_view value, float (&out)[2]) {
    value = skip_equals(value);
    out[0] = read_float_at(value, 0);
    const size_t comma = value.find(',');
    out[1] = comma == std::string_view::npos ? 0.0f : read_float_at(value, int(skip_spaces(value, comma + 1)));
}

int32_t read_one_int(std::string_view value) { return read_int_at(value, 0); }

// ---------------------------------------------------------------------------
// Element members

using MemberReader = void (*)(HudElement& element, std::string_view value);

struct MemberRow {
    const char* word;
    const char* subword;  // the word after a dot ("snd.cancel"), or null for a one-word member
    MemberReader read;
};

constexpr MemberRow member_rows[] = {
    {"anim", nullptr, [](HudElement& e, std::string_view v) { e.anim = read_one_int(v); }},
    {"spr", nullptr, [](HudElement& e, std::string_view v) { read_int_pair(v, e.spr); }},
    {"font", nullptr, [](HudElement& e, std::string_view v) { read_font(v, e.font); }},
    {"text", nullptr, [](HudElement& e, std::string_view v) { e.text.assign(v.substr(0, HudTextWidth)); }},
    {"snd", nullptr, [](HudElement& e, std::string_view v) { read_int_pair(v, e.snd); }},
    {"snd", "cancel",
     [](HudElement& e, std::string_view v) {
         const int32_t flag = read_int_after_equals(v, 0);
         if (flag == 0 || flag == 1) e.sndcancel = uint8_t(flag);
         else report_error("incorrect value for snd.cancel");
     }},
    {"offset", nullptr, [](HudElement& e, std::string_view v) { read_int_pair(v, e.offset); }},
    {"displaytime", nullptr, [](HudElement& e, std::string_view v) { e.displaytime = read_one_int(v); }},
    {"facing", nullptr, [](HudElement& e, std::string_view v) { e.facing = read_one_int(v); }},
    {"vfacing", nullptr, [](HudElement& e, std::string_view v) { e.vfacing = read_one_int(v); }},
    {"layerno", nullptr, [](HudElement& e, std::string_view v) { e.layerno = read_one_int(v); }},
    {"scale", nullptr, [](HudElement& e, std::string_view v) { read_scale(v, e.scale); }},
    {"time", nullptr, [](HudElement& e, std::string_view v) { e.time = read_one_int(v); }},
    {"sndtime", nullptr, [](HudElement& e, std::string_view v) { e.sndtime = read_one_int(v); }},
};

// member is the key text after the element's name and its dot ("spr = 1,0").
void read_member(HudElement& element, std::string_view member) {
    const KeyLevel level = next_level(member);
    for (const MemberRow& row : member_rows) {
        if (!same_word(level.word, row.word)) continue;
        if (!row.subword) {
            if (dotted(level)) continue;
            row.read(element, level.rest);
            return;
        }
        if (!dotted(level)) continue;
        const KeyLevel sub = next_level(level.rest);
        if (!same_word(sub.word, row.subword)) continue;
        row.read(element, sub.rest);
        return;
    }
}

// An element named by level.word among the rows, given its member text.
template <typename Record, size_t N>
bool read_named_element(Record& record, const std::pair<const char*, HudElement Record::*> (&rows)[N],
                        const KeyLevel& level) {
    if (!dotted(level)) return false;
    for (const auto& [word, element] : rows) {
        if (!same_word(level.word, word)) continue;
        read_member(record.*element, level.rest);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// [Files]

constexpr std::pair<const char*, FileName FightHudRecord::*> file_rows[] = {
    {"sff", &FightHudRecord::sff},
    {"snd", &FightHudRecord::snd},
    {"fightfx.sff", &FightHudRecord::fightfx_sff},
    {"fightfx.air", &FightHudRecord::fightfx_air},
    {"common.snd", &FightHudRecord::common_snd},
};

constexpr const char* font_words[HudFontCount] = {"font1", "font2", "font3", "font4", "font5",
                                                  "font6", "font7", "font8", "font9"};

// A bare file name is looked up in "data/"; a name with a directory is taken as written.
void put_in_data_dir(FileName& file) {
    if (!file.dir.empty() || file.fullname.empty()) return;
    const std::string path = "data/" + file.fullname;
    set_file_name(file, path);
}

void read_files_line(FightHudRecord& hud, std::string_view line) {
    KeyLine key;
    split_key_value(key, line);
    for (const auto& [word, file] : file_rows) {
        if (same_word(key.mot1, word)) set_file_name(hud.*file, key.mot2);
    }
    for (int i = 0; i < HudFontCount; ++i) {
        if (same_word(key.mot1, font_words[i])) set_file_name(hud.font[i], key.mot2);
    }
    for (const auto& [word, file] : file_rows) put_in_data_dir(hud.*file);
}

// ---------------------------------------------------------------------------
// Per-side sections: [LifeBar], [PowerBar], [Face], [Name], [WinIcon]

constexpr std::pair<const char*, HudElement HudSide::*> side_element_rows[] = {
    {"face", &HudSide::face},   {"bg", &HudSide::bg},           {"bg0", &HudSide::bg0},
    {"bg1", &HudSide::bg1},     {"mid", &HudSide::mid},         {"front", &HudSide::front},
    {"name", &HudSide::name},   {"counter", &HudSide::counter}, {"n", &HudSide::n},
    {"s", &HudSide::s},         {"h", &HudSide::h},             {"throw", &HudSide::throw_},
    {"c", &HudSide::c},         {"t", &HudSide::t},             {"suicide", &HudSide::suicide},
    {"teammate", &HudSide::teammate}, {"perfect", &HudSide::perfect},
};

// key is the text after "p1." or "p2.".
void read_side_key(HudSide& side, std::string_view key) {
    const KeyLevel level = next_level(key);
    if (same_word(level.word, "pos") && !dotted(level)) {
        read_int_pair(level.rest, side.pos);
    } else if (same_word(level.word, "iconoffset") && !dotted(level)) {
        read_int_pair(level.rest, side.iconoffset);
    } else if (same_word(level.word, "range") && dotted(level)) {
        read_int_pair(next_level(level.rest).rest, side.range);  // any word after the dot
    } else {
        read_named_element(side, side_element_rows, level);
    }
}

// The p1 or p2 group of the key, if the first word names one.
bool read_sides_key(HudSide (&sides)[2], const KeyLevel& level) {
    if (!dotted(level)) return false;
    if (same_word(level.word, "p1")) read_side_key(sides[0], level.rest);
    else if (same_word(level.word, "p2")) read_side_key(sides[1], level.rest);
    else return false;
    return true;
}

constexpr std::pair<const char*, HudElement HudPowerBar::*> power_level_rows[] = {
    {"level1", &HudPowerBar::level1},
    {"level2", &HudPowerBar::level2},
    {"level3", &HudPowerBar::level3},
};

void read_lifebar_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.lifebar.side, level); }

void read_powerbar_line(FightHudRecord& hud, const KeyLevel& level) {
    if (!read_sides_key(hud.powerbar.side, level)) read_named_element(hud.powerbar, power_level_rows, level);
}

void read_face_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.face.side, level); }

void read_name_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.name.side, level); }

void read_winicon_line(FightHudRecord& hud, const KeyLevel& level) {
    if (read_sides_key(hud.winicon.side, level)) return;
    if (same_word(level.word, "useiconupto") && !dotted(level)) hud.winicon.useiconupto = read_one_int(level.rest);
}

// ---------------------------------------------------------------------------
// [Time], [Combo], [Round]

constexpr std::pair<const char*, HudElement HudTime::*> time_element_rows[] = {
    {"bg", &HudTime::bg},
    {"counter", &HudTime::counter},
};

void read_time_line(FightHudRecord& hud, const KeyLevel& level) {
    HudTime& time = hud.time;
    if (same_word(level.word, "pos") && !dotted(level)) read_int_pair(level.rest, time.pos);
    else if (same_word(level.word, "framespercount") && !dotted(level)) time.framespercount = read_one_int(level.rest);
    else read_named_element(time, time_element_rows, level);
}

void read_combo_line(FightHudRecord& hud, const KeyLevel& level) {
    HudCombo& combo = hud.combo;
    if (same_word(level.word, "pos") && !dotted(level)) {
        read_int_pair(level.rest, combo.pos);
    } else if (same_word(level.word, "start") && dotted(level)) {
        combo.start_x = read_one_int(next_level(level.rest).rest);
    } else if (same_word(level.word, "counter") && dotted(level)) {
        const KeyLevel member = next_level(level.rest);
        if (!same_word(member.word, "shake") || dotted(member)) {
            read_member(combo.counter, level.rest);
            return;
        }
        const int32_t flag = read_int_or(skip_equals(member.rest), 0, -1);
        if (flag == 0 || flag == 1) combo.counter_shake = uint8_t(flag);
        else report_error(fill_message("no boolean value in %s", {member.rest}));
    } else if (same_word(level.word, "text") && dotted(level)) {
        read_member(combo.text, level.rest);
    } else if (same_word(level.word, "displaytime") && !dotted(level)) {
        combo.displaytime = read_one_int(level.rest);
    }
}

constexpr std::pair<const char*, HudElement HudRound::*> round_element_rows[] = {
    {"fight", &HudRound::fight}, {"ctrl", &HudRound::ctrl}, {"KO", &HudRound::KO},
    {"DKO", &HudRound::DKO},     {"TO", &HudRound::TO},     {"slow", &HudRound::slow},
    {"win", &HudRound::win},     {"win2", &HudRound::win2}, {"draw", &HudRound::draw},
};

constexpr const char* round_n_words[HudRoundCount] = {"round1", "round2", "round3", "round4", "round5",
                                                      "round6", "round7", "round8", "round9"};

// "family.member = n" for the [Round] integers.
bool read_round_int(HudRound& round, const KeyLevel& level) {
    struct IntRow {
        const char* family;
        const char* member;
        int32_t HudRound::*field;
    };
    static constexpr IntRow rows[] = {
        {"match", "wins", &HudRound::match_wins},
        {"match", "maxdrawgames", &HudRound::match_maxdrawgames},
        {"over", "waittime", &HudRound::over_waittime},
        {"over", "hittime", &HudRound::over_hittime},
        {"over", "wintime", &HudRound::over_wintime},
        {"over", "time", &HudRound::over_time},
    };
    if (!dotted(level)) return false;
    const KeyLevel member = next_level(level.rest);
    for (const IntRow& row : rows) {
        if (same_word(level.word, row.family) && same_word(member.word, row.member)) {
            round.*row.field = read_one_int(member.rest);
            return true;
        }
    }
    return false;
}

void read_round_line(FightHudRecord& hud, const KeyLevel& level) {
    HudRound& round = hud.round;
    if (same_word(level.word, "pos") && !dotted(level)) {
        read_int_pair(level.rest, round.pos);
    } else if (same_word(level.word, "start") && dotted(level)) {
        round.start_waittime = read_one_int(next_level(level.rest).rest);  // any word after the dot
    } else if (same_word(level.word, "round") && dotted(level)) {
        const KeyLevel member = next_level(level.rest);
        if (same_word(member.word, "default") && dotted(member)) read_member(round.round_default, member.rest);
        else read_member(round.round, level.rest);
    } else if (!read_round_int(round, level) && !read_named_element(round, round_element_rows, level) &&
               dotted(level)) {
        for (int i = 0; i < HudRoundCount; ++i) {
            if (same_word(level.word, round_n_words[i])) read_member(round.round_n[i], level.rest);
        }
    }
}

// ---------------------------------------------------------------------------

using LineReader = void (*)(FightHudRecord& hud, const KeyLevel& level);

constexpr std::pair<SectionCode, LineReader> section_rows[] = {
    {SectionLifeBar, read_lifebar_line}, {SectionPowerBar, read_powerbar_line},
    {SectionFace, read_face_line},       {SectionName, read_name_line},
    {SectionTime, read_time_line},       {SectionCombo, read_combo_line},
    {SectionRound, read_round_line},     {SectionWinIcon, read_winicon_line},
};

// The index after the last line of the section whose header is at first.
int32_t section_end(const DefFile& file, int32_t first) {
    int32_t end = first + 1;
    while (end < file.count && section_code(file.lines[size_t(end)]) == SectionNone) ++end;
    return end;
}

}  // namespace

void read_fight_hud(FightHudRecord& hud, DefFile& file, std::string_view path) {
    file.count = std::min<int32_t>(file.count, int32_t(file.lines.size()));
    stream_sections(file.lines, file.count, [&](SectionCode code, int32_t index) {
        std::string& line = file.lines[size_t(index)];
        if (code == SectionFiles) {
            read_files_line(hud, line);
            return;
        }
        if (code == SectionBeginAction) {
            if (section_code(line) != SectionBeginAction) return;  // a line of the block read below
            if (!hud.actions) hud.actions = std::make_unique<Action>();
            load_action_block(*hud.actions, &line, section_end(file, index) - index, path, index + 1);
            return;
        }
        for (const auto& [section, read] : section_rows) {
            if (section == code) read(hud, next_level(line));
        }
    });
}

void load_fight_hud(FightHudRecord& hud, const FileName& file) {
    DefFile def = load_def_file(file);
    read_fight_hud(hud, def, file.fullname);
    load_sprite_archive(hud.sprites, hud.sff);
    load_sprite_archive(hud.fightfx_sprites, hud.fightfx_sff);
    // A file that names no effect actions has nothing to report.
    if (!hud.fightfx_air.fullname.empty()) hud.fightfx_actions = load_animations(hud.fightfx_air);
    load_sound_archive(hud.sounds, hud.snd);
    load_sound_archive(hud.common_sounds, hud.common_snd);
}

void use_fight_hud(const FightHudRecord& hud) {
    fight_effect_actions = hud.fightfx_actions.get();
    fight_effect_sprites = &hud.fightfx_sprites;
    common_sound_archive = &hud.common_sounds;
    name_sound_archive(&hud.sounds, "fight");
}

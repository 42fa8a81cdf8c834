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

// The row named by the level's word, or by "word.member" with the level's next word; a row
// of one word takes only a level that is not dotted. value gets the text after the key.
const KeyRow* find_level_row(std::span<const KeyRow> rows, const KeyLevel& level, std::string_view& value) {
    for (const KeyRow& row : rows) {
        const size_t dot = row.key.find('.');
        if (!same_word(level.word, row.key.substr(0, dot))) continue;
        if (dot == std::string_view::npos) {
            if (dotted(level)) continue;
            value = level.rest;
            return &row;
        }
        if (!dotted(level)) continue;
        const KeyLevel member = next_level(level.rest);
        // "word.*" takes any member.
        if (row.key.substr(dot + 1) != "*" && !same_word(member.word, row.key.substr(dot + 1))) continue;
        value = member.rest;
        return &row;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Element members

// Any value but 0 or 1 reads as 0 or is refused as the number it starts with.
void read_sound_cancel(void* record, const KeyRow&, std::string_view value, const KeyContext&) {
    const int32_t flag = read_int_after_equals(value, 0);
    if (flag == 0 || flag == 1) static_cast<HudElement*>(record)->sndcancel = uint8_t(flag);
    else report_error("incorrect value for snd.cancel");
}

using E = HudElement;
constexpr KeyRow IntPair = {.kind = KeyKind::Ints, .count = 2, .equals = KeyEquals::Any};

constexpr KeyRow ElementKeys[] = {
    key_row<&E::anim>("anim", KeyKind::Int),
    key_row<&E::spr>("spr", KeyKind::SpritePair, {.equals = KeyEquals::Any}),
    key_row<&E::font>("font", KeyKind::FontTriple),
    key_row<&E::text>("text", KeyKind::Text, {.max = int32_t(HudTextWidth)}),
    key_row<&E::snd>("snd", KeyKind::Ints, IntPair),
    key_only("snd.cancel", KeyKind::Custom, {.custom = read_sound_cancel, .kind_name = "flag"}),
    key_row<&E::offset>("offset", KeyKind::Ints, IntPair),
    key_row<&E::displaytime>("displaytime", KeyKind::Int),
    key_row<&E::facing>("facing", KeyKind::Int),
    key_row<&E::vfacing>("vfacing", KeyKind::Int),
    key_row<&E::layerno>("layerno", KeyKind::Int),
    key_row<&E::scale>("scale", KeyKind::ScalePair, {.equals = KeyEquals::Any}),
    key_row<&E::time>("time", KeyKind::Int),
    key_row<&E::sndtime>("sndtime", KeyKind::Int),
};
constexpr KeyTable ElementTable = key_table(ElementKeys);

// Reads the level through the rows into record; false when no row names it.
bool read_level(std::span<const KeyRow> rows, void* record, const KeyLevel& level) {
    std::string_view value;
    const KeyRow* row = find_level_row(rows, level, value);
    if (row) read_key_value(*row, record, value, {.equals = KeyEquals::None});
    return row;
}

// member is the key text after the element's name and its dot ("spr = 1,0").
void read_member(HudElement& element, std::string_view member) { read_level(ElementKeys, &element, next_level(member)); }

template <auto... Path>
constexpr KeyRow element(std::string_view key) {
    return key_row<Path...>(key, KeyKind::Group, {.group = &ElementTable});
}

// An element named by level.word among the rows, given its member text.
bool read_named_element(void* record, std::span<const KeyRow> rows, const KeyLevel& level) {
    if (!dotted(level)) return false;
    const KeyRow* row = find_key(rows, level.word);
    if (!row) return false;
    read_member(*static_cast<HudElement*>(row->at(record, -1)), level.rest);
    return true;
}

// ---------------------------------------------------------------------------
// [Files]

using H = FightHudRecord;
constexpr KeyKind InData = KeyKind::FileInDir;  // a bare file name is looked up in "data/"

constexpr KeyRow FilesKeys[] = {
    key_row<&H::sff>("sff", InData),
    key_row<&H::snd>("snd", InData),
    key_row<&H::fightfx_sff>("fightfx.sff", InData),
    key_row<&H::fightfx_air>("fightfx.air", InData),
    key_row<&H::common_snd>("common.snd", InData),
    key_row<&H::font, 0>("font1", KeyKind::File),
    key_row<&H::font, 1>("font2", KeyKind::File),
    key_row<&H::font, 2>("font3", KeyKind::File),
    key_row<&H::font, 3>("font4", KeyKind::File),
    key_row<&H::font, 4>("font5", KeyKind::File),
    key_row<&H::font, 5>("font6", KeyKind::File),
    key_row<&H::font, 6>("font7", KeyKind::File),
    key_row<&H::font, 7>("font8", KeyKind::File),
    key_row<&H::font, 8>("font9", KeyKind::File),
};

// ---------------------------------------------------------------------------
// Per-side sections: [LifeBar], [PowerBar], [Face], [Name], [WinIcon]

using S = HudSide;
constexpr KeyRow SideElementKeys[] = {
    element<&S::face>("face"),     element<&S::bg>("bg"),       element<&S::bg0>("bg0"),
    element<&S::bg1>("bg1"),       element<&S::mid>("mid"),     element<&S::front>("front"),
    element<&S::name>("name"),     element<&S::counter>("counter"), element<&S::n>("n"),
    element<&S::s>("s"),           element<&S::h>("h"),         element<&S::throw_>("throw"),
    element<&S::c>("c"),           element<&S::t>("t"),         element<&S::suicide>("suicide"),
    element<&S::teammate>("teammate"), element<&S::perfect>("perfect"),
};

constexpr KeyRow SideKeys[] = {
    key_row<&S::pos>("pos", KeyKind::Ints, IntPair),
    key_row<&S::iconoffset>("iconoffset", KeyKind::Ints, IntPair),
    key_row<&S::range>("range.*", KeyKind::Ints, IntPair),
};

// key is the text after "p1." or "p2.".
void read_side_key(HudSide& side, std::string_view key) {
    const KeyLevel level = next_level(key);
    if (!read_level(SideKeys, &side, level)) read_named_element(&side, SideElementKeys, level);
}

// The p1 or p2 group of the key, if the first word names one.
bool read_sides_key(HudSide (&sides)[2], const KeyLevel& level) {
    if (!dotted(level)) return false;
    if (same_word(level.word, "p1")) read_side_key(sides[0], level.rest);
    else if (same_word(level.word, "p2")) read_side_key(sides[1], level.rest);
    else return false;
    return true;
}

constexpr KeyRow PowerLevelKeys[] = {
    element<&HudPowerBar::level1>("level1"),
    element<&HudPowerBar::level2>("level2"),
    element<&HudPowerBar::level3>("level3"),
};

void read_lifebar_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.lifebar.side, level); }

void read_powerbar_line(FightHudRecord& hud, const KeyLevel& level) {
    if (!read_sides_key(hud.powerbar.side, level)) read_named_element(&hud.powerbar, PowerLevelKeys, level);
}

void read_face_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.face.side, level); }

void read_name_line(FightHudRecord& hud, const KeyLevel& level) { read_sides_key(hud.name.side, level); }

constexpr KeyRow WinIconKeys[] = {
    key_row<&HudWinIcon::useiconupto>("useiconupto", KeyKind::Int),
};

void read_winicon_line(FightHudRecord& hud, const KeyLevel& level) {
    if (!read_sides_key(hud.winicon.side, level)) read_level(WinIconKeys, &hud.winicon, level);
}

// ---------------------------------------------------------------------------
// [Time], [Combo], [Round]

constexpr KeyRow TimeElementKeys[] = {
    element<&HudTime::bg>("bg"),
    element<&HudTime::counter>("counter"),
};

constexpr KeyRow TimeKeys[] = {
    key_row<&HudTime::pos>("pos", KeyKind::Ints, IntPair),
    key_row<&HudTime::framespercount>("framespercount", KeyKind::Int),
};

void read_time_line(FightHudRecord& hud, const KeyLevel& level) {
    if (!read_level(TimeKeys, &hud.time, level)) read_named_element(&hud.time, TimeElementKeys, level);
}

constexpr KeyRow ComboKeys[] = {
    key_row<&HudCombo::pos>("pos", KeyKind::Ints, IntPair),
    key_row<&HudCombo::start_x>("start.*", KeyKind::Int),
    key_row<&HudCombo::displaytime>("displaytime", KeyKind::Int),
};
constexpr KeyRow ComboElementKeys[] = {
    element<&HudCombo::counter>("counter"),
    element<&HudCombo::text>("text"),
};
constexpr KeyRow CounterShake =
    key_row<&HudCombo::counter_shake>("counter.shake", KeyKind::Flag, {.message = "no boolean value in %s"});

void read_combo_line(FightHudRecord& hud, const KeyLevel& level) {
    HudCombo& combo = hud.combo;
    if (read_level(ComboKeys, &combo, level)) return;
    if (same_word(level.word, "counter") && dotted(level)) {
        // counter.shake is the counter's own flag; its other members are the element's.
        const KeyLevel member = next_level(level.rest);
        if (same_word(member.word, "shake") && !dotted(member)) {
            read_key_value(CounterShake, &combo, member.rest, {});
            return;
        }
    }
    read_named_element(&combo, ComboElementKeys, level);
}

using Round = HudRound;
constexpr KeyRow RoundElementKeys[] = {
    element<&Round::fight>("fight"), element<&Round::ctrl>("ctrl"), element<&Round::KO>("KO"),
    element<&Round::DKO>("DKO"),     element<&Round::TO>("TO"),     element<&Round::slow>("slow"),
    element<&Round::win>("win"),     element<&Round::win2>("win2"), element<&Round::draw>("draw"),
    element<&Round::round_n, 0>("round1"), element<&Round::round_n, 1>("round2"),
    element<&Round::round_n, 2>("round3"), element<&Round::round_n, 3>("round4"),
    element<&Round::round_n, 4>("round5"), element<&Round::round_n, 5>("round6"),
    element<&Round::round_n, 6>("round7"), element<&Round::round_n, 7>("round8"),
    element<&Round::round_n, 8>("round9"),
};

// "family.member = n" for the [Round] integers.
constexpr KeyRow RoundIntKeys[] = {
    key_row<&Round::match_wins>("match.wins", KeyKind::Int),
    key_row<&Round::match_maxdrawgames>("match.maxdrawgames", KeyKind::Int),
    key_row<&Round::over_waittime>("over.waittime", KeyKind::Int),
    key_row<&Round::over_hittime>("over.hittime", KeyKind::Int),
    key_row<&Round::over_wintime>("over.wintime", KeyKind::Int),
    key_row<&Round::over_time>("over.time", KeyKind::Int),
};

constexpr KeyRow RoundKeys[] = {
    key_row<&Round::pos>("pos", KeyKind::Ints, IntPair),
    key_row<&Round::start_waittime>("start.*", KeyKind::Int),
};

void read_round_line(FightHudRecord& hud, const KeyLevel& level) {
    HudRound& round = hud.round;
    if (read_level(RoundKeys, &round, level)) return;
    if (same_word(level.word, "round") && dotted(level)) {
        const KeyLevel member = next_level(level.rest);
        if (same_word(member.word, "default") && dotted(member)) read_member(round.round_default, member.rest);
        else read_member(round.round, level.rest);
    } else if (!read_level(RoundIntKeys, &round, level)) {
        read_named_element(&round, RoundElementKeys, level);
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
            read_key_line(FilesKeys, &hud, line, {.dir = "data/"});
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
    DefFile def;
    load_def_file(def, file);
    read_fight_hud(hud, def, file.fullname);
    load_sprite_archive(hud.sprites, hud.sff);
    load_sprite_archive(hud.fightfx_sprites, hud.fightfx_sff);
    // A file that names no effect actions has nothing to report.
    if (!hud.fightfx_air.fullname.empty()) load_animations(hud.fightfx_actions, hud.fightfx_air);
    load_sound_archive(hud.sounds, hud.snd);
    load_sound_archive(hud.common_sounds, hud.common_snd);
}

void use_fight_hud(const FightHudRecord& hud) {
    fight_effect_actions = hud.fightfx_actions.get();
    fight_effect_sprites = &hud.fightfx_sprites;
    common_sound_archive = &hud.common_sounds;
    name_sound_archive(&hud.sounds, "fight");
}

// constants.cpp: the [Data], [Size], [Velocity] and [Movement] sections of a state file.
#include <string>
#include <type_traits>
#include <string_view>

#include "character/character.h"

namespace {

// Where the second number of a pair starts: the first digit or minus sign (or, for floats, point)
// after the first comma; -1 when the value has no comma or nothing to read after it.
int second_number_at(std::string_view value, bool is_float) {
    // The pair is split at the first comma only. For "1.5, -2" the comma is at 3, the space at 4
    // is passed over and 5 is returned. An int pair also skips a '.', so ", .5" reads from the 5.
    size_t comma = value.find(',');
    if (comma == std::string_view::npos) return -1;
    for (size_t i = comma + 1; i < value.size(); ++i) {
        char c = value[i];
        if (is_digit(c) || c == '-' || (is_float && c == '.')) return static_cast<int>(i);
    }
    return -1;
}

// A pair whose second number is found after the comma, whatever stands between.
template <class T>
void read_pair(void* record, const KeyRow& row, std::string_view rest, const KeyContext&) {
    // The first number is read from offset 0 of the value past the '=', so it is read whether or
    // not a comma follows.
    const std::string_view value = skip_equals(rest);
    const auto read = [&](int at) {
        if constexpr (std::is_same_v<T, float>) return read_float_at(value, at);
        else return read_int_at(value, at);
    };
    *static_cast<T*>(row.at(record, 0)) = read(0);
    // With no second number the second member is set to zero rather than kept. "HEAD.POS = 5" thus
    // leaves head_pos_y at 0 even if an earlier file set it.
    const int at = second_number_at(value, std::is_same_v<T, float>);
    *static_cast<T*>(row.at(record, 1)) = at < 0 ? T{} : read(at);
}

void read_doscale(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    // Only a value of exactly 1 turns the flag on; 2, -1 or text that reads as 0 all give 0.
    static_cast<CharacterData*>(record)->proj_doscale = read_int_at(skip_equals(rest), 0) == 1 ? 1 : 0;
}

// The two numbers of a velocity pair: its x and the y after it.
template <int X>
void* velocity_pair(void* record, int part) {
    // read_pair asks for part 0 and then part 1. For RUN.FWD, X is VelRunFwdX (2), so part 1 lands
    // on velocity[3], VelRunFwdY. This holds only while each Y follows its X in the enum.
    return &static_cast<CharacterData*>(record)->velocity[part == 1 ? X + 1 : X];
}

using CD = CharacterData;
constexpr KeyKind Int = KeyKind::Int;
constexpr KeyKind Float = KeyKind::Float;

template <auto X, auto Y>
constexpr KeyRow int_pair(std::string_view key) {
    // Both members are filled by read_pair<int>, so a pair key never goes through the plain Int
    // reader.
    return key_pair_row<X, Y>(key, KeyKind::Custom, {.count = 2, .custom = read_pair<int>, .kind_name = "int pair"});
}
template <int X>
constexpr KeyRow velocity_pair(std::string_view key) {
    // The row's accessor is swapped for the velocity one, so the two parsed floats go to the array
    // slots X and X+1 and not to named members.
    KeyRow row = key_only(key, KeyKind::Custom, {.count = 2, .custom = read_pair<float>, .kind_name = "float pair"});
    row.at = velocity_pair<X>;
    return row;
}

constexpr KeyRow data_keys[] = {
    key_row<&CD::life>("LIFE", Int),
    key_row<&CD::power>("POWER", Int),
    key_row<&CD::attack>("ATTACK", Int),
    key_row<&CD::defence>("DEFENCE", Int),
    key_row<&CD::fall_defence_up>("FALL.DEFENCE_UP", Int),
    key_row<&CD::liedown_time>("LIEDOWN.TIME", Int),
    key_row<&CD::airjuggle>("AIRJUGGLE", Int),
    key_row<&CD::sparkno>("SPARKNO", Int),
    key_row<&CD::guard_sparkno>("GUARD.SPARKNO", Int),
    key_row<&CD::ko_echo>("KO.ECHO", Int),
    key_row<&CD::volume>("VOLUME", Int),
    key_row<&CD::intpersistindex>("INTPERSISTINDEX", Int),
    key_row<&CD::floatpersistindex>("FLOATPERSISTINDEX", Int),
};

constexpr KeyRow size_keys[] = {
    key_row<&CD::xscale>("XSCALE", Float),
    key_row<&CD::yscale>("YSCALE", Float),
    key_row<&CD::ground_back>("GROUND.BACK", Int),
    key_row<&CD::ground_front>("GROUND.FRONT", Int),
    key_row<&CD::air_back>("AIR.BACK", Int),
    key_row<&CD::air_front>("AIR.FRONT", Int),
    key_row<&CD::height>("HEIGHT", Int),
    key_row<&CD::attack_dist>("ATTACK.DIST", Int),
    key_row<&CD::proj_attack_dist>("PROJ.ATTACK.DIST", Int),
    key_row<&CD::proj_doscale>("PROJ.DOSCALE", KeyKind::Custom, {.custom = read_doscale, .kind_name = "flag"}),
    int_pair<&CD::head_pos_x, &CD::head_pos_y>("HEAD.POS"),
    int_pair<&CD::mid_pos_x, &CD::mid_pos_y>("MID.POS"),
    key_row<&CD::shadowoffset>("SHADOWOFFSET", Int),
    int_pair<&CD::draw_offset_x, &CD::draw_offset_y>("DRAW.OFFSET"),
};

constexpr KeyRow velocity_keys[] = {
    key_row<&CD::velocity, VelWalkFwdX>("WALK.FWD", Float),
    key_row<&CD::velocity, VelWalkBackX>("WALK.BACK", Float),
    velocity_pair<VelRunFwdX>("RUN.FWD"),
    velocity_pair<VelRunBackX>("RUN.BACK"),
    velocity_pair<VelJumpNeuX>("JUMP.NEU"),
    velocity_pair<VelJumpBackX>("JUMP.BACK"),
    velocity_pair<VelJumpFwdX>("JUMP.FWD"),
    velocity_pair<VelRunjumpBackX>("RUNJUMP.BACK"),
    velocity_pair<VelRunjumpFwdX>("RUNJUMP.FWD"),
    velocity_pair<VelAirjumpNeuX>("AIRJUMP.NEU"),
    velocity_pair<VelAirjumpBackX>("AIRJUMP.BACK"),
    velocity_pair<VelAirjumpFwdX>("AIRJUMP.FWD"),
};

constexpr KeyRow movement_keys[] = {
    key_row<&CD::airjump_num>("AIRJUMP.NUM", Int),
    key_row<&CD::airjump_height>("AIRJUMP.HEIGHT", Int),
    key_row<&CD::yaccel>("YACCEL", Float),
    key_row<&CD::stand_friction>("STAND.FRICTION", Float),
    key_row<&CD::crouch_friction>("CROUCH.FRICTION", Float),
};

}  // namespace

// Each entry ties a section code to its key table. Because load_constants compares the header
// against all four, a section of any other code is skipped here and left to load_states, which
// reads the same file.
const ConstantSection ConstantSections[4] = {
    {SectionData, data_keys},
    {SectionSize, size_keys},
    {SectionVelocity, velocity_keys},
    {SectionMovement, movement_keys},
};

bool load_constants(CharacterData& data, const DefFile& file) {
    // A state file that could not be read has nothing to give; the caller reports it.
    if (file.count <= 0) return false;
    // The callback gets the header line's index as first. It returns true for every section,
    // matched or not, so the result is whatever walk_sections itself reports.
    return walk_sections(file.lines, file.count, [&](int32_t first, int32_t last) {
        for (const ConstantSection& section : ConstantSections) {
            if (section.code == section_code(file.lines[static_cast<size_t>(first)]))
                read_key_lines(section.keys, &data, file.lines, first, last);
        }
        return true;
    });
}

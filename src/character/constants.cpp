// constants.cpp: the [Data], [Size], [Velocity] and [Movement] sections of a state file.
#include <string>
#include <string_view>

#include "character/character.h"

namespace {

enum class ConstForm { Int, Float, IntPair, FloatPair, Byte };

struct ConstKey {
    const char* key;  // in capitals: keys are compared after turning them into capitals
    ConstForm form;
    int CharacterData::*int_field;
    int CharacterData::*int_second;  // second number of an integer pair
    float CharacterData::*float_field;
    int velocity;  // index into velocity for the [Velocity] pairs, else -1
};

constexpr ConstKey int_key(const char* key, int CharacterData::*field) {
    return {key, ConstForm::Int, field, nullptr, nullptr, -1};
}
constexpr ConstKey float_key(const char* key, float CharacterData::*field) {
    return {key, ConstForm::Float, nullptr, nullptr, field, -1};
}
constexpr ConstKey int_pair(const char* key, int CharacterData::*x, int CharacterData::*y) {
    return {key, ConstForm::IntPair, x, y, nullptr, -1};
}
constexpr ConstKey velocity_x(const char* key, int index) {
    return {key, ConstForm::Float, nullptr, nullptr, nullptr, index};
}
constexpr ConstKey velocity_pair(const char* key, int index) {
    return {key, ConstForm::FloatPair, nullptr, nullptr, nullptr, index};
}

using CD = CharacterData;

constexpr ConstKey data_keys[] = {
    int_key("LIFE", &CD::life),
    int_key("POWER", &CD::power),
    int_key("ATTACK", &CD::attack),
    int_key("DEFENCE", &CD::defence),
    int_key("FALL.DEFENCE_UP", &CD::fall_defence_up),
    int_key("LIEDOWN.TIME", &CD::liedown_time),
    int_key("AIRJUGGLE", &CD::airjuggle),
    int_key("SPARKNO", &CD::sparkno),
    int_key("GUARD.SPARKNO", &CD::guard_sparkno),
    int_key("KO.ECHO", &CD::ko_echo),
    int_key("VOLUME", &CD::volume),
    int_key("INTPERSISTINDEX", &CD::intpersistindex),
    int_key("FLOATPERSISTINDEX", &CD::floatpersistindex),
};

constexpr ConstKey size_keys[] = {
    float_key("XSCALE", &CD::xscale),
    float_key("YSCALE", &CD::yscale),
    int_key("GROUND.BACK", &CD::ground_back),
    int_key("GROUND.FRONT", &CD::ground_front),
    int_key("AIR.BACK", &CD::air_back),
    int_key("AIR.FRONT", &CD::air_front),
    int_key("HEIGHT", &CD::height),
    int_key("ATTACK.DIST", &CD::attack_dist),
    int_key("PROJ.ATTACK.DIST", &CD::proj_attack_dist),
    {"PROJ.DOSCALE", ConstForm::Byte, nullptr, nullptr, nullptr, -1},
    int_pair("HEAD.POS", &CD::head_pos_x, &CD::head_pos_y),
    int_pair("MID.POS", &CD::mid_pos_x, &CD::mid_pos_y),
    int_key("SHADOWOFFSET", &CD::shadowoffset),
    int_pair("DRAW.OFFSET", &CD::draw_offset_x, &CD::draw_offset_y),
};

constexpr ConstKey velocity_keys[] = {
    velocity_x("WALK.FWD", VelWalkFwdX),
    velocity_x("WALK.BACK", VelWalkBackX),
    velocity_pair("RUN.FWD", VelRunFwdX),
    velocity_pair("RUN.BACK", VelRunBackX),
    velocity_pair("JUMP.NEU", VelJumpNeuX),
    velocity_pair("JUMP.BACK", VelJumpBackX),
    velocity_pair("JUMP.FWD", VelJumpFwdX),
    velocity_pair("RUNJUMP.BACK", VelRunjumpBackX),
    velocity_pair("RUNJUMP.FWD", VelRunjumpFwdX),
    velocity_pair("AIRJUMP.NEU", VelAirjumpNeuX),
    velocity_pair("AIRJUMP.BACK", VelAirjumpBackX),
    velocity_pair("AIRJUMP.FWD", VelAirjumpFwdX),
};

constexpr ConstKey movement_keys[] = {
    int_key("AIRJUMP.NUM", &CD::airjump_num),
    int_key("AIRJUMP.HEIGHT", &CD::airjump_height),
    float_key("YACCEL", &CD::yaccel),
    float_key("STAND.FRICTION", &CD::stand_friction),
    float_key("CROUCH.FRICTION", &CD::crouch_friction),
};

// Where the second number of a pair starts: the first digit or minus sign (or, for floats, point)
// after the first comma; -1 when the value has no comma or nothing to read after it.
int second_number_at(std::string_view value, bool is_float) {
    size_t comma = value.find(',');
    if (comma == std::string_view::npos) return -1;
    for (size_t i = comma + 1; i < value.size(); ++i) {
        char c = value[i];
        if (is_digit(c) || c == '-' || (is_float && c == '.')) return static_cast<int>(i);
    }
    return -1;
}

void store_constant(CharacterData& data, const ConstKey& key, std::string_view value) {
    switch (key.form) {
    case ConstForm::Int:
        data.*key.int_field = read_int_at(value, 0);
        break;
    case ConstForm::Float:
        if (key.velocity >= 0) data.velocity[key.velocity] = read_float_at(value, 0);
        else data.*key.float_field = read_float_at(value, 0);
        break;
    case ConstForm::IntPair: {
        data.*key.int_field = read_int_at(value, 0);
        int at = second_number_at(value, false);
        data.*key.int_second = at < 0 ? 0 : read_int_at(value, at);
        break;
    }
    case ConstForm::FloatPair: {
        data.velocity[key.velocity] = read_float_at(value, 0);
        int at = second_number_at(value, true);
        data.velocity[key.velocity + 1] = at < 0 ? 0.0f : read_float_at(value, at);
        break;
    }
    case ConstForm::Byte:
        data.proj_doscale = read_int_at(value, 0) == 1 ? 1 : 0;
        break;
    }
}

template <size_t N>
void read_constant_section(CharacterData& data, const ConstKey (&keys)[N], const DefFile& file,
                           int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        std::string_view line = file.lines[static_cast<size_t>(i)];
        size_t key_end = line.find_first_of("= ");
        if (key_end == std::string_view::npos) key_end = line.size();
        std::string key(line.substr(0, key_end));
        to_upper(key);
        size_t value_at = line.find_first_not_of("= ", key_end);
        std::string_view value = value_at == std::string_view::npos ? std::string_view() : line.substr(value_at);
        for (const ConstKey& entry : keys) {
            if (key == entry.key) {
                store_constant(data, entry, value);
                break;
            }
        }
    }
}

}  // namespace

bool load_constants(CharacterData& data, const DefFile& file) {
    // A state file that could not be read has nothing to give; the caller reports it.
    if (file.count <= 0) return false;
    return walk_sections(file.lines, file.count, [&](int32_t first, int32_t last) {
        switch (section_code(file.lines[static_cast<size_t>(first)])) {
        case SectionData: read_constant_section(data, data_keys, file, first, last); break;
        case SectionSize: read_constant_section(data, size_keys, file, first, last); break;
        case SectionVelocity: read_constant_section(data, velocity_keys, file, first, last); break;
        case SectionMovement: read_constant_section(data, movement_keys, file, first, last); break;
        default: break;
        }
        return true;
    });
}

// controller_parse.cpp: the controller catalogue and the reading of one "[State " section.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "deffile/deffile.h"
#include "character/character.h"
#include "character/controller_catalogue.h"
#include "expr/expr.h"

namespace {

// Offers one key line to a controller's parameter block; true when the line was taken.
using SlotReader = bool (*)(StateController& controller, std::span<const char* const> slots,
                            const KeyLine& line);

struct ControllerDef {
    const char* name;
    int code;
    std::span<const char* const> slots;  // null entries name no key
    SlotReader reader;
};

bool read_named_slot(StateController& controller, std::span<const char* const> slots, const KeyLine& line) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && same_word(line.mot1, slots[i])) {
            controller.params[i] = parse_expression(line.mot2);
            return true;
        }
    }
    return false;
}

// VarSet and VarAdd: the whole-word keys first, then the indexed forms ("var(3) = 7"), whose
// key after the letters is the index and whose value is the new value.
bool read_var_slot(StateController& controller, std::span<const char* const> slots, const KeyLine& line) {
    if (same_word(line.mot1, "v")) {
        controller.params[VarSlotV] = parse_expression(line.mot2);
        return true;
    }
    if (same_word(line.mot1, "fv")) {
        controller.params[VarSlotFv] = parse_expression(line.mot2);
        return true;
    }
    if (same_word(line.mot1, "value")) {
        controller.params[VarSlotValue] = parse_expression(line.mot2);
        return true;
    }
    struct IndexedForm {
        const char* prefix;
        int index_slot;
    };
    static constexpr IndexedForm forms[] = {
        {"var", VarSlotVarIndex},
        {"fvar", VarSlotFvarIndex},
        {"sysvar", VarSlotSysvarIndex},
        {"sysfvar", VarSlotSysfvarIndex},
    };
    std::string_view key = line.mot1;
    for (const IndexedForm& form : forms) {
        const int length = static_cast<int>(std::string_view(form.prefix).size());
        if (starts_with_word(key, form.prefix, length)) {
            controller.params[static_cast<size_t>(form.index_slot)] = parse_expression(key.substr(length));
            controller.params[static_cast<size_t>(form.index_slot + 1)] = parse_expression(line.mot2);
            return true;
        }
    }
    return false;
}

// HitDef: the flag letters of hitflag and guardflag become an integer constant.
bool read_hitdef_slot(StateController& controller, std::span<const char* const> slots, const KeyLine& line) {
    if (same_word(line.mot1, "hitflag") || same_word(line.mot1, "guardflag")) {
        size_t slot = same_word(line.mot1, "hitflag") ? HdHitflag : HdGuardflag;
        controller.params[slot] = parse_expression(std::to_string(hit_flag_bits(line.mot2)));
        return true;
    }
    return read_named_slot(controller, slots, line);
}

constexpr const char* assert_special_slots[] = {"flag", "flag2", "flag3"};
constexpr const char* value_slot[] = {"value"};
constexpr const char* change_anim_slots[] = {"value", "elem"};
constexpr const char* change_state_slots[] = {"value", "ctrl", "anim"};
constexpr const char* hit_fall_set_slots[] = {"value", "xvel", "yvel"};
constexpr const char* xy_slots[] = {"x", "y"};
constexpr const char* life_add_slots[] = {"value", "kill", "absolute"};
constexpr const char* play_snd_slots[] = {"value", "volume", "channel", "lowpriority",
                                          "freqmul", "loop", "pan", "abspan"};
constexpr const char* state_type_set_slots[] = {"statetype", "movetype", "physics"};
constexpr const char* target_bind_slots[] = {"time", "ID", "pos"};
constexpr const char* var_slots[VarSlotCount] = {"v", "fv", nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, "value"};
constexpr const char* var_random_slots[] = {"v", "range"};
constexpr const char* var_range_set_slots[] = {"value", "fvalue", "first", "last"};
constexpr const char* width_slots[] = {"edge", "player", "value"};

constexpr const char* explod_slots[ExplodSlotCount] = {
    "anim", "id", "pos", "postype", "facing", "vfacing", "bindtime", "vel", "accel", "random",
    "removetime", "supermove", "supermovetime", "pausemovetime", "scale", "sprpriority", "ontop",
    "shadow", "ownpal", "removeongethit", "ignorehitpause", "trans", "alpha",
};

constexpr const char* hitdef_slots[HitDefSlotCount] = {
    "attr", "hitflag", "guardflag", "affectteam", "animtype", "air.animtype", "air.type",
    "air.hittime", "air.velocity", "air.cornerpush.veloff", "air.juggle", "air.fall", "fall",
    "fall.animtype", "fall.xvelocity", "fall.yvelocity", "fall.recover", "fall.recovertime",
    "fall.damage", "fall.kill", "fall.envshake.time", "fall.envshake.freq", "fall.envshake.ampl",
    "fall.envshake.phase", "priority", "damage", "pausetime", "guard.pausetime", "guard.sparkno",
    "guard.slidetime", "guard.hittime", "guard.ctrltime", "guard.dist", "guard.velocity",
    "guard.cornerpush.veloff", "guard.kill", "sparkno", "sparkxy", "hitsound", "guardsound",
    "ground.type", "ground.slidetime", "ground.hittime", "ground.velocity",
    "ground.cornerpush.veloff", "yaccel", "airguard.ctrltime", "airguard.velocity",
    "airguard.cornerpush.veloff", "down.bounce", "down.hittime", "down.velocity",
    "down.cornerpush.veloff", "mindist", "maxdist", "snap", "p1sprpriority", "p2sprpriority",
    "p1facing", "p1getp2facing", "p2facing", "p1stateno", "p2stateno", "p2getp1state",
    "forcestand", "id", "chainID", "nochainID", "hitonce", "kill", nullptr, "numhits", "getpower",
    "givepower", "palfx.time", "palfx.mul", "palfx.add", "envshake.time", "envshake.freq",
    "envshake.ampl", "envshake.phase",
};

constexpr std::span<const char* const> none{};

constexpr ControllerDef controllers[] = {
    {"AssertSpecial", CtrlAssertSpecial, assert_special_slots, read_named_slot},
    {"AttackMulSet", CtrlAttackMulSet, value_slot, read_named_slot},
    {"ChangeAnim", CtrlChangeAnim, change_anim_slots, read_named_slot},
    {"ChangeAnim2", CtrlChangeAnim2, change_anim_slots, read_named_slot},
    {"ChangeState", CtrlChangeState, change_state_slots, read_named_slot},
    {"CtrlSet", CtrlCtrlSet, value_slot, read_named_slot},
    {"DefenceMulSet", CtrlDefenceMulSet, value_slot, read_named_slot},
    {"DefenseMulSet", CtrlDefenceMulSet, value_slot, read_named_slot},
    {"Explod", CtrlExplod, explod_slots, read_named_slot},
    {"Gravity", CtrlGravity, none, read_named_slot},
    {"HitDef", CtrlHitDef, hitdef_slots, read_hitdef_slot},
    {"HitFallDamage", CtrlHitFallDamage, none, read_named_slot},
    {"HitFallSet", CtrlHitFallSet, hit_fall_set_slots, read_named_slot},
    {"HitFallVel", CtrlHitFallVel, none, read_named_slot},
    {"HitVelSet", CtrlHitVelSet, xy_slots, read_named_slot},
    {"LifeAdd", CtrlLifeAdd, life_add_slots, read_named_slot},
    {"LifeSet", CtrlLifeSet, value_slot, read_named_slot},
    {"Null", CtrlNull, none, read_named_slot},
    {"PlaySnd", CtrlPlaySnd, play_snd_slots, read_named_slot},
    {"PosAdd", CtrlPosAdd, xy_slots, read_named_slot},
    {"PosSet", CtrlPosSet, xy_slots, read_named_slot},
    {"PowerAdd", CtrlPowerAdd, value_slot, read_named_slot},
    {"PowerSet", CtrlPowerSet, value_slot, read_named_slot},
    {"SelfState", CtrlSelfState, change_state_slots, read_named_slot},
    {"SprPriority", CtrlSprPriority, value_slot, read_named_slot},
    {"StateTypeSet", CtrlStateTypeSet, state_type_set_slots, read_named_slot},
    {"TargetBind", CtrlTargetBind, target_bind_slots, read_named_slot},
    {"Turn", CtrlTurn, none, read_named_slot},
    {"VarAdd", CtrlVarAdd, var_slots, read_var_slot},
    {"VarRandom", CtrlVarRandom, var_random_slots, read_named_slot},
    {"VarRangeSet", CtrlVarRangeSet, var_range_set_slots, read_named_slot},
    {"VarSet", CtrlVarSet, var_slots, read_var_slot},
    {"VelAdd", CtrlVelAdd, xy_slots, read_named_slot},
    {"VelMul", CtrlVelMul, xy_slots, read_named_slot},
    {"VelSet", CtrlVelSet, xy_slots, read_named_slot},
    {"Width", CtrlWidth, width_slots, read_named_slot},
};

const ControllerDef* find_controller(std::string_view name) {
    for (const ControllerDef& def : controllers)
        if (same_word(name, def.name)) return &def;
    return nullptr;
}

// The trigger groups of one section as they are read: each group by its number, and the end
// of the list where a new number's group goes.
struct GroupIndex {
    std::unordered_map<int, TriggerGroup*> by_number;
    std::unique_ptr<TriggerGroup>* end = nullptr;
};

// Adds one trigger line's value to its group; the lines of a group are ANDed in file order.
void add_to_group(std::unique_ptr<TriggerGroup>& group, int number, std::string_view value) {
    if (!group) {
        group = std::make_unique<TriggerGroup>();
        group->number = number;
    }
    group->lines.push_back(parse_expression(value));
}

void read_trigger_line(StateController& controller, GroupIndex& groups, const std::string& text) {
    KeyLine line;
    split_key_value(line, text);
    const int number = read_int_or(line.mot1, 7, -1);
    if (number == -1) {
        if (same_word(line.mot1, "triggerall")) add_to_group(controller.triggerall, -1, line.mot2);
        else report_error(fill_message("invalid trigger : %s = %s", {line.mot1, line.mot2}));
        return;
    }
    // Groups keep the order in which their numbers first appear.
    auto [found, is_new] = groups.by_number.try_emplace(number, nullptr);
    if (is_new) {
        add_to_group(*groups.end, number, line.mot2);
        found->second = groups.end->get();
        groups.end = &(*groups.end)->next;
        return;
    }
    found->second->lines.push_back(parse_expression(line.mot2));
}

}  // namespace

int hit_flag_bits(std::string_view text) {
    int bits = 0;
    for (char c : text) {
        switch (c) {
        case 'H': bits |= 1; break;
        case 'L': bits |= 2; break;
        case 'M': bits |= 1 | 2; break;
        case 'A': bits |= 4; break;
        case 'F': bits |= 8; break;
        case 'D': bits |= 16; break;
        case '+': bits = (bits & ~64) | 32; break;
        case '-': bits = (bits & ~(16 | 32 | 64)) | 64; break;
        default: break;
        }
    }
    return bits;
}

int controller_code(std::string_view name) {
    const ControllerDef* def = find_controller(name);
    return def ? def->code : ControllerNone;
}

void parse_controller(StateController& controller, const std::string* lines, int count) {
    GroupIndex groups;
    groups.end = &controller.triggers;
    while (*groups.end) {
        groups.by_number.try_emplace((*groups.end)->number, groups.end->get());
        groups.end = &(*groups.end)->next;
    }
    for (int i = 0; i < count; ++i)
        if (starts_with_word(lines[i], "trigger", 7)) read_trigger_line(controller, groups, lines[i]);

    // Each recognised type line would read the section again from scratch, so only the last
    // one, whose reading is the one that stays, is read.
    const ControllerDef* def = nullptr;
    for (int i = 0; i < count; ++i) {
        KeyLine type_line;
        split_key_value(type_line, lines[i]);
        if (!same_word(type_line.mot1, "type")) continue;
        if (const ControllerDef* named = find_controller(type_line.mot2)) def = named;
    }
    if (!def) return;
    controller.type = def->code;
    controller.params.clear();
    controller.params.resize(def->slots.size());
    for (int j = 0; j < count; ++j) {
        KeyLine line;
        split_key_value(line, lines[j]);
        if (def->reader(controller, def->slots, line)) continue;
        if (same_word(line.mot1, "ignorehitpause")) controller.ignorehitpause = parse_expression(line.mot2);
        else if (same_word(line.mot1, "persistent")) controller.persistent = parse_expression(line.mot2);
    }
}

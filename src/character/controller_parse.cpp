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
bool read_named_slot(StateController& controller, std::span<const ParamDef> params, const KeyLine& line) {
    for (const ParamDef& param : params) {
        if (param.name && same_word(line.mot1, param.name)) {
            controller.params[static_cast<size_t>(param.slot)] = parse_expression(line.mot2);
            return true;
        }
    }
    return false;
}

// VarSet and VarAdd: the whole-word keys first, then the indexed forms ("var(3) = 7"), whose
// key after the letters is the index and whose value is the new value.
bool read_var_slot(StateController& controller, std::span<const ParamDef> params, const KeyLine& line) {
    if (read_named_slot(controller, params, line)) return true;
    struct IndexedForm {
        const char* prefix;
        int index_slot;
        int value_slot;
    };
    static constexpr IndexedForm forms[] = {
        {"var", VarSlotVarIndex, VarSlotVarValue},
        {"fvar", VarSlotFvarIndex, VarSlotFvarValue},
        {"sysvar", VarSlotSysvarIndex, VarSlotSysvarValue},
        {"sysfvar", VarSlotSysfvarIndex, VarSlotSysfvarValue},
    };
    std::string_view key = line.mot1;
    for (const IndexedForm& form : forms) {
        const int length = static_cast<int>(std::string_view(form.prefix).size());
        if (starts_with_word(key, form.prefix, length)) {
            controller.params[static_cast<size_t>(form.index_slot)] = parse_expression(key.substr(length));
            controller.params[static_cast<size_t>(form.value_slot)] = parse_expression(line.mot2);
            return true;
        }
    }
    return false;
}

// HitDef: the flag letters of hitflag and guardflag become an integer constant.
bool read_hitdef_slot(StateController& controller, std::span<const ParamDef> params, const KeyLine& line) {
    if (same_word(line.mot1, "hitflag") || same_word(line.mot1, "guardflag")) {
        size_t slot = same_word(line.mot1, "hitflag") ? HdHitflag : HdGuardflag;
        controller.params[slot] = parse_expression(std::to_string(hit_flag_bits(line.mot2)));
        return true;
    }
    return read_named_slot(controller, params, line);
}

bool read_slot(StateController& controller, const ControllerDef& def, const KeyLine& line) {
    switch (def.reading) {
    case ParamReading::Var: return read_var_slot(controller, def.params, line);
    case ParamReading::HitDef: return read_hitdef_slot(controller, def.params, line);
    case ParamReading::ByName: break;
    }
    return read_named_slot(controller, def.params, line);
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

const char* param_kind_name(ParamKind kind) {
    switch (kind) {
    case ParamKind::Int: return "int";
    case ParamKind::Float: return "float";
    case ParamKind::IntPair: return "int pair";
    case ParamKind::FloatPair: return "float pair";
    case ParamKind::IntTriple: return "int triple";
    case ParamKind::Flags: return "flag letters";
    case ParamKind::Word: return "word";
    case ParamKind::WordPair: return "int, word";
    case ParamKind::Attr: return "attr";
    case ParamKind::Spark: return "spark";
    case ParamKind::Sound: return "sound";
    case ParamKind::Anim: return "action";
    case ParamKind::Sound2: return "sound (F for common)";
    case ParamKind::Index: return "index";
    }
    return "";
}

const ControllerDef* find_controller(std::string_view name) {
    for (const ControllerDef& def : controller_catalogue)
        if (same_word(name, def.name)) return &def;
    return nullptr;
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
    controller.params.resize(def->params.size());
    for (int j = 0; j < count; ++j) {
        KeyLine line;
        split_key_value(line, lines[j]);
        if (read_slot(controller, *def, line)) continue;
        if (same_word(line.mot1, "ignorehitpause")) controller.ignorehitpause = parse_expression(line.mot2);
        else if (same_word(line.mot1, "persistent")) controller.persistent = parse_expression(line.mot2);
    }
}

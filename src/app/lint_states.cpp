// lint_states.cpp: a character's state files read again section by section, as the state
// loader splits them: headers it does not read, states defined twice, controllers before any
// state, controllers whose type, parameters or triggers do not read, and the actions, states,
// sparks and sounds their constant values name.
#include <algorithm>
#include <map>

#include "app/lint.h"
#include "character/controller_catalogue.h"
#include "deffile/key_table.h"
#include "input/input.h"
#include "screens/hud.h"

namespace {

// What any controller accepts besides its parameters.
constexpr const char* CommonKeys[] = {"type", "triggerall", "ignorehitpause", "persistent"};

// Commands is the command file, which may also hold states. Common is the shared state file, and
// Own is each of the character's state files. statedef uses the role to tell whether a repeated
// number replaces a common state.
enum class FileRole { Commands, Common, Own };

// The place of the latest Statedef seen for a number, used to name it when the number appears
// again.
struct StateSeen {
    std::string file;
    int32_t line = 0;
    FileRole role = FileRole::Own;
};

// What a character's references are checked against; a part whose file is missing was
// reported by its loader and is not checked again.
struct Targets {
    const CharacterData& data;
    const FightHudRecord& hud;
    std::string anim_file;
    std::string sound_file;
    // Each flag is true only when its file is present; every check first consults its flag.
    bool actions = false;
    bool sounds = false;
    bool states = false;
    bool common_actions = false;
    bool common_sounds = false;
};

// One instance is used for all of a character's files, so seen and any_state carry over from file
// to file in the order lint_character reads them.
struct StateLint {
    const Targets& targets;
    // Keyed by Statedef number; each entry is overwritten by the latest definition.
    std::map<int32_t, StateSeen> seen = {};
    // Set by the first Statedef of any file and never cleared.
    bool any_state = false;
    // Actions the current controller's triggers test with SelfAnimExist or AnimExist: the
    // controller names them only when the fighter has them.
    std::vector<int32_t> guarded = {};

    void file(const FileName& name, FileRole role);
    void header(std::string_view file, const DefFile& def, int32_t at, int32_t end, FileRole role,
                bool state_in_file);
    void statedef(std::string_view file, const DefFile& def, int32_t at, int32_t end, FileRole role);
    void controller(std::string_view file, const DefFile& def, int32_t at, int32_t end);
    void note_guards(const ExprNode* tree);
    void references(const ExprContext& at, const ControllerDef& def, std::string_view key, const ExprNode* tree);
    void action(const ExprContext& at, const ExprNode* tree, bool common);
    void state(const ExprContext& at, const ExprNode* tree);
    void sound(const ExprContext& at, int32_t group, int32_t number, bool common);
};

// "[Stat 200, 1]" gives "[Stat".
std::string header_word(std::string_view header) {
    // Starting at index 1 keeps the '[' and stops at the first non-letter, which drops the space
    // and the number. An empty header gives an empty word.
    size_t end = 1;
    while (end < header.size() && is_letter(header[end])) ++end;
    return std::string(header.substr(0, end));
}

void StateLint::file(const FileName& name, FileRole role) {
    if (!lint_file_present(name)) return;
    DefFile def;
    lint_read(def, name);
    const std::string_view file = name.fullname;
    const int32_t count = std::min<int32_t>(def.count, static_cast<int32_t>(def.lines.size()));
    // Only the command file has its commands checked.
    if (role == FileRole::Commands) lint_commands(file, def);
    // Tells header whether this file has shown a Statedef yet. It is set only after its header is
    // handled, so controllers below it see true.
    bool state_in_file = false;
    int32_t i = 0;
    while (i < count && (def.lines[size_t(i)].empty() || def.lines[size_t(i)][0] != '[')) ++i;
    while (i < count) {
        int32_t next = i + 1;
        // A section ends at the next line with '[' in its first column.
        while (next < count && (def.lines[size_t(next)].empty() || def.lines[size_t(next)][0] != '[')) {
            // A header after spaces is no header: its lines join the section above.
            if (first_nonspace(def.lines[size_t(next)]) == '[')
                lint_error(file, next + 1, "a header must start in the first column: this line is not read as one");
            ++next;
        }
        header(file, def, i, next, role, state_in_file);
        // The 10 is the length of "[Statedef ", space included.
        if (starts_with_word(def.lines[size_t(i)], "[Statedef ", 10)) state_in_file = true;
        i = next;
    }
}

void StateLint::header(std::string_view file, const DefFile& def, int32_t at, int32_t end, FileRole role,
                       bool state_in_file) {
    const std::string& text = def.lines[size_t(at)];
    if (starts_with_word(text, "[Statedef ", 10)) {
        statedef(file, def, at, end, role);
        return;
    }
    if (starts_with_word(text, "[State ", 7)) {
        // any_state spans files, so a controller at the top of an own file still follows the
        // common file's states. That case gets only a warning.
        if (!any_state)
            lint_error(file, at + 1, "controller before any Statedef: it is dropped");
        else if (!state_in_file)
            lint_warning(file, at + 1, "controller before any Statedef of this file: it joins the last state read");
        controller(file, def, at, end);
        return;
    }
    // In the command file, "[command]" sections before its first Statedef are checked by
    // lint_commands. A "[command]" after a Statedef falls through to the unknown-header error.
    if (role == FileRole::Commands && !state_in_file && same_word(text, "[command]")) return;
    const SectionCode code = section_code(text);
    // Every code from SectionData to SectionMovement is a constant section, checked against its
    // key table; only non-command files are checked this way.
    if (role != FileRole::Commands && code >= SectionData && code <= SectionMovement) {
        for (const ConstantSection& section : ConstantSections)
            if (section.code == code) lint_key_lines(file, def, at + 1, end - 1, section.keys);
        return;
    }
    // These lists are the candidates for the did_you_mean hint.
    std::vector<const char*> known = {"[State", "[Statedef"};
    if (role == FileRole::Commands) known.push_back("[command]");
    else known.insert(known.end(), {"[Data]", "[Size]", "[Velocity]", "[Movement]"});
    const std::string word = header_word(text);
    std::string hint = did_you_mean(word, known);
    // A header that starts with "[State" but matched neither form above, e.g. "[Statedef200]"
    // without its space, gets the format hint instead.
    if (starts_with_word(text, "[State", 6)) hint = " (a Statedef header is \"[Statedef N]\")";
    lint_error(file, at + 1, "unknown header " + text + hint + ": its section is not read");
}

void StateLint::statedef(std::string_view file, const DefFile& def, int32_t at, int32_t end, FileRole role) {
    // The number is read from column 10, just past "[Statedef ".
    const int32_t number = read_int_at(def.lines[size_t(at)], 10);
    any_state = true;
    // try_emplace leaves an existing entry in place, so found then points at the earlier
    // definition.
    auto [found, is_new] = seen.try_emplace(number, StateSeen{std::string(file), at + 1, role});
    if (!is_new) {
        const StateSeen& first = found->second;
        // The character's own files may replace a common state: that is what they are for.
        const bool replaces_common = first.role == FileRole::Common && role != FileRole::Common;
        if (!replaces_common)
            lint_error(file, at + 1, "Statedef " + std::to_string(number) + " is defined again (first at " +
                                         first.file + ":" + std::to_string(first.line) +
                                         "): the first one's controllers are dropped");
        // The entry now holds the latest definition, so a third definition names the second one.
        found->second = StateSeen{std::string(file), at + 1, role};
    }
    lint_key_lines(file, def, at + 1, end - 1, StatedefKeys);
    for (int32_t i = at + 1; i < end; ++i) {
        KeyLine line;
        split_key_value(line, def.lines[size_t(i)]);
        if (line.mot2.empty()) continue;
        if (const KeyRow* row = find_key(StatedefKeys, line.mot1)) {
            const ExprContext where{file, i + 1, &targets.data};
            ExprTree tree = lint_expression(where, line.mot2);
            // Only the anim key names a reference here, and it is checked against the character's
            // own actions.
            if (tree && same_word(row->key, "anim")) action(where, tree.get(), false);
        }
    }
}

// Whether the controller's reading takes a key line, as parse_controller offers it.
bool takes_key(const ControllerDef& def, std::string_view key) {
    // Parameters with a null name are skipped.
    for (const ParamDef& param : def.params)
        if (param.name && same_word(key, param.name)) return true;
    // Var reading also accepts keys that begin with a variable form, so "var(3)" and "sysfvar(0)"
    // are taken.
    if (def.reading == ParamReading::Var)
        for (const char* prefix : {"var", "fvar", "sysvar", "sysfvar"})
            if (starts_with_word(key, prefix, int(std::string_view(prefix).size()))) return true;
    return false;
}

// The Var forms: "var(3) = value" keeps its index in the key.
void lint_var_key(const ExprContext& at, std::string_view key) {
    for (const char* prefix : {"sysfvar", "sysvar", "fvar", "var"}) {
        const size_t length = std::string_view(prefix).size();
        if (starts_with_word(key, prefix, int(length))) {
            // For "var(3)" the rest, "(3)", is parsed as an expression, so the index is checked.
            lint_expression(at, key.substr(length));
            return;
        }
    }
}

void StateLint::note_guards(const ExprNode* tree) {
    if (!tree) return;
    int32_t number = 0;
    // Only a constant argument is recorded: "SelfAnimExist(200)" guards action 200, while an
    // argument that is not constant guards nothing.
    if (tree->kind == NodeName && (tree->code == TrigSelfAnimExist || tree->code == TrigAnimExist) &&
        constant_int(tree->right.get(), number))
        guarded.push_back(number);
    // The walk covers left, right and every list item, so a guard nested inside "&&" or "||" still
    // counts.
    note_guards(tree->left.get());
    note_guards(tree->right.get());
    for (const ExprTree& item : tree->items) note_guards(item.get());
}

void StateLint::controller(std::string_view file, const DefFile& def, int32_t at, int32_t end) {
    // Cleared for each controller, so guards never carry over to the next one.
    guarded.clear();
    const ControllerDef* type = nullptr;
    bool type_line = false;
    bool fires = false;
    std::vector<std::string> given;
    struct NamedValue {
        ExprContext at;
        std::string key;
        ExprTree tree;
    };
    std::vector<NamedValue> named;
    // The first pass finds the type before any parameter is judged. A later known type line
    // overrides an earlier one, while an unknown one keeps the type found before it.
    for (int32_t i = at + 1; i < end; ++i) {
        KeyLine line;
        split_key_value(line, def.lines[size_t(i)]);
        if (!same_word(line.mot1, "type")) continue;
        type_line = true;
        if (const ControllerDef* named = find_controller(line.mot2)) {
            type = named;
            continue;
        }
        std::vector<const char*> names;
        for (const ControllerDef& row : controller_catalogue) names.push_back(row.name);
        lint_error(file, i + 1, "unknown controller type " + line.mot2 + did_you_mean(line.mot2, names) +
                                    ": the controller does nothing");
    }
    if (!type_line) lint_error(file, at + 1, "controller without a type line: it does nothing");

    // The second pass checks each key against the type found by the first pass.
    for (int32_t i = at + 1; i < end; ++i) {
        KeyLine line;
        split_key_value(line, def.lines[size_t(i)]);
        if (line.mot1.empty()) continue;
        const ExprContext where{file, i + 1, &targets.data};
        if (starts_with_word(line.mot1, "trigger", 7)) {
            // Reads the number after "trigger": "trigger2" gives 2 and "triggerall" gives -1. Any
            // other "trigger..." key without a number is left to the loader.
            const int32_t number = read_int_or(line.mot1, 7, -1);
            if (number == -1 && !same_word(line.mot1, "triggerall")) continue;  // told by the loader
            // Only numbered triggers make the controller fire; triggerall alone does not.
            if (number != -1) fires = true;
            if (line.mot2.empty()) lint_error(file, i + 1, line.mot1 + " is empty: it never holds");
            else if (ExprTree tree = lint_expression(where, line.mot2)) note_guards(tree.get());
            continue;
        }
        bool common = false;
        for (const char* key : CommonKeys) common = common || same_word(line.mot1, key);
        if (common) {
            // The type's value is a controller name, not an expression, so it is not parsed.
            if (!same_word(line.mot1, "type") && !line.mot2.empty()) lint_expression(where, line.mot2);
            continue;
        }
        // Without a known type there are no parameters to check the key against.
        if (!type) continue;
        // HitDef's hitflag and guardflag are accepted but never parsed as expressions.
        const bool flags = type->reading == ParamReading::HitDef &&
                           (same_word(line.mot1, "hitflag") || same_word(line.mot1, "guardflag"));
        if (!flags && !takes_key(*type, line.mot1)) {
            std::vector<const char*> names(CommonKeys, CommonKeys + std::size(CommonKeys));
            for (const ParamDef& param : type->params)
                if (param.name) names.push_back(param.name);
            lint_error(file, i + 1, "unknown parameter " + line.mot1 + " for " + type->name +
                                        did_you_mean(line.mot1, names) + ": it is ignored");
            continue;
        }
        // Recorded even when the value is empty, for the needs check below.
        given.push_back(line.mot1);
        if (flags || line.mot2.empty()) continue;
        // A copy of the type with ByName reading matches only named parameters. A key it rejects
        // must then be a variable form, whose index is checked.
        if (type->reading == ParamReading::Var && !takes_key(ControllerDef{type->name, type->code, type->params,
                                                                           ParamReading::ByName, nullptr, ""},
                                                             line.mot1))
            lint_var_key(where, line.mot1);
        // References are checked later, once every guard is known.
        if (ExprTree tree = lint_expression(where, line.mot2))
            named.push_back(NamedValue{where, line.mot1, std::move(tree)});
    }
    // After every trigger is read, so that a guard written below the value still counts.
    for (const NamedValue& value : named) references(value.at, *type, value.key, value.tree.get());
    if (!fires) lint_warning(file, at + 1, "controller without a trigger1 (or any triggerN): it never fires");
    // needs names a parameter the type cannot do without; the controller is reported when none of
    // the given keys matches it.
    if (type && type->needs) {
        bool has = false;
        for (const std::string& key : given) has = has || same_word(key, type->needs);
        if (!has)
            lint_error(file, at + 1, std::string(type->name) + " without " + type->needs + ": it does nothing");
    }
}

void StateLint::references(const ExprContext& at, const ControllerDef& def, std::string_view key,
                           const ExprNode* tree) {
    const bool value = same_word(key, "value");
    switch (def.code) {
    case CtrlChangeAnim:
        if (value) action(at, tree, false);
        break;
    case CtrlChangeState:
    case CtrlSelfState:
        if (value) state(at, tree);
        if (same_word(key, "anim")) action(at, tree, false);
        break;
    case CtrlHitDef:
        if (same_word(key, "p1stateno") || same_word(key, "p2stateno")) state(at, tree);
        if (same_word(key, "sparkno") || same_word(key, "guard.sparkno")) {
            // "S2" is the fighter's own action 2; a plain number is a common spark.
            if (tree->kind == NodeCodeList && tree->code == 2 && tree->right)
                action(at, tree->right->items[1].get(), false);
            else
                action(at, tree, true);
        }
        if (same_word(key, "hitsound") || same_word(key, "guardsound")) {
            int32_t group = 0, number = 0;
            // "S5,2" is a comma list of two items; its first item is a code list whose letter
            // TypeS marks the fighter's own sounds. With a single value, number stays 0. "5,2" has
            // no letter, so it is checked against the common sounds.
            const ExprNode* first = tree->kind == NodeCommaList && tree->right ? tree->right->items[0].get() : tree;
            const ExprNode* second =
                tree->kind == NodeCommaList && tree->right && tree->code == 2 ? tree->right->items[1].get() : nullptr;
            bool own = false;
            if (first && first->kind == NodeCodeList && first->code == 2 && first->right) {
                own = first->right->items[0] && first->right->items[0]->code == TypeS;
                first = first->right->items[1].get();
            }
            // The sound is checked only when the group and the number, if one is given, are
            // constants.
            if (constant_int(first, group) && (!second || constant_int(second, number))) sound(at, group, number, !own);
        }
        break;
    case CtrlPlaySnd:
        if (value) {
            int32_t group = 0, number = 0;
            // Unlike HitDef, PlaySnd defaults to the fighter's own sounds: "F7,0" is checked
            // against the common sounds and "7,0" against the own sounds.
            const bool pair = tree->kind == NodeCommaList && tree->right && tree->code == 2;
            const ExprNode* first = pair ? tree->right->items[0].get() : tree;
            bool common = false;
            if (first && first->kind == NodeCodeList && first->code == 2 && first->right) {
                common = first->right->items[0] && first->right->items[0]->code == TypeF;
                first = first->right->items[1].get();
            }
            if (constant_int(first, group) && (!pair || constant_int(tree->right->items[1].get(), number)))
                sound(at, group, number, common);
        }
        break;
    case CtrlExplod:
        if (same_word(key, "anim")) {
            // "F30" is checked as common action 30; any other form is checked against the
            // fighter's own actions.
            if (tree->kind == NodeCodeList && tree->code == 2 && tree->right) {
                const ExprNode* letter = tree->right->items[0].get();
                action(at, tree->right->items[1].get(), letter && letter->code == TypeF);
            } else {
                action(at, tree, false);
            }
        }
        break;
    default:
        break;
    }
}

void StateLint::action(const ExprContext& at, const ExprNode* tree, bool common) {
    int32_t number = 0;
    // Only a constant, non-negative action is checked.
    if (!constant_int(tree, number) || number < 0) return;
    if (common) {
        if (targets.common_actions && !find_action(targets.hud.fightfx_actions.get(), number))
            lint_error(at.file, at.line, "action " + std::to_string(number) + " is not in the common effects " +
                                             targets.hud.fightfx_air.fullname);
        return;
    }
    // A guarded action is skipped only among the fighter's own actions; common effects are always
    // checked.
    if (std::find(guarded.begin(), guarded.end(), number) != guarded.end()) return;
    if (targets.actions && !find_action(targets.data.actions.get(), number))
        lint_error(at.file, at.line, "action " + std::to_string(number) + " is not in " + targets.anim_file);
}

void StateLint::state(const ExprContext& at, const ExprNode* tree) {
    int32_t number = 0;
    // Nothing is checked unless every state file was present, because a state from a missing file
    // would be reported falsely.
    if (!targets.states || !constant_int(tree, number) || number < 0) return;
    if (!find_statedef(targets.data.states.get(), number))
        lint_error(at.file, at.line, "state " + std::to_string(number) +
                                         " is defined neither by the character nor by the common states");
}

void StateLint::sound(const ExprContext& at, int32_t group, int32_t number, bool common) {
    // A negative group or number is never looked up.
    if (group < 0 || number < 0) return;
    const bool checked = common ? targets.common_sounds : targets.sounds;
    const SoundArchive& archive = common ? targets.hud.common_sounds : targets.data.sounds;
    if (checked && !find_sound(archive, group, number))
        lint_error(at.file, at.line, "sound " + std::to_string(group) + "," + std::to_string(number) + " is not in " +
                                         (common ? targets.hud.common_snd.fullname : targets.sound_file));
}

}  // namespace

void lint_character(const CharacterEntry& character, const FightHudRecord& hud) {
    // A character whose data was not loaded is not checked.
    if (!character.data) return;
    const CharacterDef& def = character.def;
    const CharacterData& data = *character.data;
    Targets targets{data, hud, def.anim.fullname, def.sound.fullname};
    targets.actions = lint_file_present(def.anim);
    targets.sounds = lint_file_present(def.sound);
    targets.common_actions = lint_file_present(hud.fightfx_air);
    targets.common_sounds = lint_file_present(hud.common_snd);
    // Needs the command file, the common file and every own state file, since each of them may
    // define states.
    targets.states = lint_file_present(def.cmd) && lint_file_present(def.stcommon);
    for (const FileName& file : def.st) targets.states = targets.states && lint_file_present(file);

    StateLint lint{targets};
    // The files are read in this order, command, common, then own, so an own state that replaces a
    // common one comes second and passes statedef's replacement rule.
    lint.file(def.cmd, FileRole::Commands);
    lint.file(def.stcommon, FileRole::Common);
    for (const FileName& file : def.st) lint.file(file, FileRole::Own);

    // Frames are checked only when the sprite file is present.
    if (lint_file_present(def.sprite)) lint_animations(def.anim.fullname, data.actions.get(), data.sprites, def.sprite.fullname);
}

// state_loader.cpp: splitting a file into state sections, compiling Statedef headers, merging.
#include <algorithm>
#include <string>
#include <string_view>

#include "character/character.h"
#include "expr/expr.h"
#include "fight/fight.h"

namespace {

struct HeaderKey {
    const char* key;
    std::unique_ptr<ExprNode> Statedef::*tree;
};

constexpr HeaderKey header_keys[] = {
    {"type", &Statedef::type},
    {"movetype", &Statedef::movetype},
    {"physics", &Statedef::physics},
    {"anim", &Statedef::anim},
    {"velset", &Statedef::velset},
    {"ctrl", &Statedef::ctrl},
    {"poweradd", &Statedef::poweradd},
    {"juggle", &Statedef::juggle},
    {"facep2", &Statedef::facep2},
    {"hitdefpersist", &Statedef::hitdefpersist},
    {"movehitpersist", &Statedef::movehitpersist},
    {"hitcountpersist", &Statedef::hitcountpersist},
    {"sprpriority", &Statedef::sprpriority},
};

// The record that holds state `number`: the first with that number, else the first free one
// (controllers written before any Statedef wait there and are dropped when a state takes it
// over), else a new free record at the end of the list.
Statedef& record_for(CharacterData& data, int number) {
    if (!data.states) data.states = std::make_unique<Statedef>();
    Statedef* free_record = nullptr;
    Statedef* last = nullptr;
    for (Statedef* s = data.states.get(); s; s = s->next.get()) {
        if (s->number == number) return *s;
        if (s->number == StatedefFree && !free_record) free_record = s;
        last = s;
    }
    if (free_record) return *free_record;
    last->next = std::make_unique<Statedef>();
    return *last->next;
}

void drop_controllers(Statedef& state) {
    std::unique_ptr<StateController> rest = std::move(state.controllers);
    while (rest) rest = std::move(rest->next);
}

void read_statedef_header(Statedef& state, const DefFile& file, int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
        KeyLine line;
        split_key_value(line, file.lines[static_cast<size_t>(i)]);
        for (const HeaderKey& key : header_keys) {
            if (same_word(line.mot1, key.key)) {
                state.*key.tree = parse_expression(line.mot2);
                break;
            }
        }
    }
}

void append_controller(Statedef& state, const DefFile& file, int32_t first, int32_t end) {
    auto controller = std::make_unique<StateController>();
    parse_controller(*controller, &file.lines[static_cast<size_t>(first)], end - first);
    std::unique_ptr<StateController>* slot = &state.controllers;
    while (*slot) slot = &(*slot)->next;
    *slot = std::move(controller);
}

}  // namespace

const Statedef* find_statedef(const Statedef* head, int number) {
    for (const Statedef* s = head; s; s = s->next.get())
        if (s->number == number) return s;
    return nullptr;
}

void load_states(CharacterData& data, const DefFile& file) {
    const int32_t count = std::min<int32_t>(file.count, static_cast<int32_t>(file.lines.size()));
    int32_t i = 0;
    while (i < count) {
        // A section starts at a '[' in the first column and runs to the next one.
        if (file.lines[static_cast<size_t>(i)].empty() || file.lines[static_cast<size_t>(i)][0] != '[') {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < count && (file.lines[static_cast<size_t>(end)].empty() ||
                               file.lines[static_cast<size_t>(end)][0] != '['))
            ++end;
        const std::string& header = file.lines[static_cast<size_t>(i)];
        if (starts_with_word(header, "[State", 6)) {
            bool is_statedef = starts_with_word(header, "[Statedef ", 10);
            if (is_statedef) data.loader_stateno = read_int_at(header, 10);
            if (is_statedef) {
                Statedef& state = record_for(data, data.loader_stateno);
                state.number = data.loader_stateno;
                drop_controllers(state);
                read_statedef_header(state, file, i, end);
            } else if (starts_with_word(header, "[State ", 7)) {
                append_controller(record_for(data, data.loader_stateno), file, i, end);
            }
            // Any other "[State..." header ("[StateDef200]") is ignored.
        }
        i = end;
    }
}

// state_loader.cpp: splitting a file into state sections, compiling Statedef headers, merging.
#include <algorithm>
#include <string>
#include <string_view>

#include "character/character.h"
#include "expr/expr.h"
#include "character/controller_catalogue.h"

namespace {

// A header value is an expression, compiled as the state is entered.
void read_header_expression(void* record, const KeyRow& row, std::string_view rest, const KeyContext&) {
    *static_cast<std::unique_ptr<ExprNode>*>(row.at(record, -1)) = parse_expression(key_value(rest).substr(0, KeyWordWidth));
}

template <auto Field>
constexpr KeyRow expression(std::string_view key) {
    return key_row<Field>(key, KeyKind::Custom, {.custom = read_header_expression, .kind_name = "expression"});
}

}  // namespace

const KeyRow StatedefKeys[StatedefKeyCount] = {
    expression<&Statedef::type>("type"),
    expression<&Statedef::movetype>("movetype"),
    expression<&Statedef::physics>("physics"),
    expression<&Statedef::anim>("anim"),
    expression<&Statedef::velset>("velset"),
    expression<&Statedef::ctrl>("ctrl"),
    expression<&Statedef::poweradd>("poweradd"),
    expression<&Statedef::juggle>("juggle"),
    expression<&Statedef::facep2>("facep2"),
    expression<&Statedef::hitdefpersist>("hitdefpersist"),
    expression<&Statedef::movehitpersist>("movehitpersist"),
    expression<&Statedef::hitcountpersist>("hitcountpersist"),
    expression<&Statedef::sprpriority>("sprpriority"),
};

namespace {

using StatedefIndex = FirstMatchIndex<Statedef, StatedefFree>;

StatedefIndex& index_of(CharacterData& data) {
    if (!data.states) data.states = std::make_unique<Statedef>();
    if (!data.states->index) data.states->index = std::make_unique<StatedefIndex>(*data.states);
    return *data.states->index;
}

// The record that holds state `number`: the first with that number, else the first free one
// (controllers written before any Statedef wait there and are dropped when a state takes it
// over), else a new free record at the end of the list.
Statedef& record_for(CharacterData& data, int number) {
    StatedefIndex& index = index_of(data);
    if (Statedef* found = index.find(number)) return *found;
    return index.free_record();
}

void drop_controllers(Statedef& state) {
    std::unique_ptr<StateController> rest = std::move(state.controllers);
    while (rest) rest = std::move(rest->next);
}

void read_statedef_header(Statedef& state, const DefFile& file, int32_t first, int32_t end) {
    read_key_lines(StatedefKeys, &state, file.lines, first, end - 1);
}

// Appends at `end`, the null link after the state's last controller, and moves it on.
void append_controller(std::unique_ptr<StateController>*& end, const DefFile& file, int32_t first, int32_t last) {
    *end = std::make_unique<StateController>();
    parse_controller(**end, &file.lines[static_cast<size_t>(first)], last - first);
    end = &(*end)->next;
}

}  // namespace

const Statedef* find_statedef(const Statedef* head, int number) {
    if (head && head->index) return head->index->find(number);
    for (const Statedef* s = head; s; s = s->next.get())
        if (s->number == number) return s;
    return nullptr;
}

void load_states(CharacterData& data, const DefFile& file) {
    const int32_t count = std::min<int32_t>(file.count, static_cast<int32_t>(file.lines.size()));
    // Where "[State" sections go: after the last controller of the current state, found when
    // the first one comes.
    std::unique_ptr<StateController>* end = nullptr;
    int32_t i = 0;
    while (i < count) {
        // A section starts at a '[' in the first column and runs to the next one.
        if (file.lines[static_cast<size_t>(i)].empty() || file.lines[static_cast<size_t>(i)][0] != '[') {
            ++i;
            continue;
        }
        int32_t next = i + 1;
        while (next < count && (file.lines[static_cast<size_t>(next)].empty() ||
                                file.lines[static_cast<size_t>(next)][0] != '['))
            ++next;
        const std::string& header = file.lines[static_cast<size_t>(i)];
        if (starts_with_word(header, "[State", 6)) {
            bool is_statedef = starts_with_word(header, "[Statedef ", 10);
            if (is_statedef) data.loader_stateno = read_int_at(header, 10);
            if (is_statedef) {
                Statedef& state = record_for(data, data.loader_stateno);
                state.number = data.loader_stateno;
                index_of(data).update_free();
                drop_controllers(state);
                read_statedef_header(state, file, i, next);
                end = &state.controllers;
            } else if (starts_with_word(header, "[State ", 7)) {
                if (!end) {
                    end = &record_for(data, data.loader_stateno).controllers;
                    while (*end) end = &(*end)->next;
                }
                append_controller(end, file, i, next);
            }
            // Any other "[State..." header ("[StateDef200]") is ignored.
        }
        i = next;
    }
}

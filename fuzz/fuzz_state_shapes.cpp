// fuzz_state_shapes.cpp: state files of hostile sizes and shapes, built from a few fuzzed
// numbers rather than fuzzed bytes: trigger groups of up to 200,000 lines, thousands of groups
// in a controller, of controllers in a state and of states, type lines written over and over,
// and state numbers that repeat so that states merge, within one file and across two. Loading,
// looking states up, evaluating every controller and freeing must stay within the fuzzer's
// time and memory limits (a step whose time grows with the square of a count, or a recursion
// a line, does not), and every lookup must find what a walk from the list's head finds.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "character/character.h"
#include "fight/fight.h"
#include "harness.h"

namespace {

// The generated text stops growing here, so that one run stays well under a second.
constexpr size_t MaxText = 2u << 20;

// A count from 0 to max, from two bytes of the input.
int count(InputCursor& in, int max) {
    const int raw = in.byte() << 8 | in.byte();
    return int(int64_t(raw) * max / 65535);
}

const char* const LineTexts[] = {"1", "0", "Time >= 0", "0.5", "Random < 500", "\"x\"", "", "Var(60)",
                                 "1 && 1", "ifelse(1, 1, 0)"};

struct Shape {
    int states, state_modulus, controllers, groups, lines, type_lines;
    uint8_t texts;  // which line texts the groups cycle through
};

std::string state_file(const Shape& shape, int first_number) {
    std::string text;
    auto line_text = [&](int k) {
        const int pick = (shape.texts >> (k % 4 * 2)) & 3;
        return LineTexts[(pick + k / 4) % std::size(LineTexts)];
    };
    for (int s = 0; s < shape.states && text.size() < MaxText; ++s) {
        const int number = first_number + s % shape.state_modulus;
        text += "[Statedef " + std::to_string(number) + "]\ntype = S\nanim = " + std::to_string(s) + "\n";
        for (int c = 0; c < shape.controllers && text.size() < MaxText; ++c) {
            text += "[State " + std::to_string(number) + ", " + std::to_string(c) + "]\n";
            for (int t = 0; t <= shape.type_lines; ++t) text += t % 2 ? "type = VarAdd\n" : "type = Null\n";
            text += "v = 1\nvalue = 1\ntriggerall = 1\n";
            for (int g = 1; g <= shape.groups && text.size() < MaxText; ++g)
                for (int k = 0; k < shape.lines && text.size() < MaxText; ++k)
                    text += "trigger" + std::to_string(g) + " = " + line_text(k) + "\n";
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputCursor in{data, size};
    Shape shape;
    shape.states = 1 + count(in, 60000);
    shape.state_modulus = 1 + count(in, 60000);
    shape.controllers = 1 + count(in, 60000);
    shape.groups = 1 + count(in, 60000);
    shape.lines = 1 + count(in, 200000);
    shape.type_lines = count(in, 60000);
    shape.texts = in.byte();
    const int first_number = int(int8_t(in.byte())) * 100;

    CharacterData character;
    load_states(character, def_file_from_text(state_file(shape, first_number)));
    shape.state_modulus = 1 + shape.state_modulus / 2;  // a second file that redefines some states
    load_states(character, def_file_from_text(state_file(shape, first_number + shape.states / 2)));

    std::unordered_map<int, const Statedef*> first;
    for (const Statedef* s = character.states.get(); s; s = s->next.get()) first.try_emplace(s->number, s);
    for (int number = first_number - 10; number < first_number + shape.states + 10; ++number) {
        const auto walked = first.find(number);
        if (find_statedef(character.states.get(), number) != (walked == first.end() ? nullptr : walked->second))
            __builtin_trap();
    }

    Player player;
    player.chardata = &character;
    for (const Statedef* s = character.states.get(); s; s = s->next.get())
        for (const StateController* c = s->controllers.get(); c; c = c->next.get())
            if (controller_fires(player, *c)) execute_controller(player, *c);
    return 0;
}

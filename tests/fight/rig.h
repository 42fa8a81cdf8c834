// rig.h: a fighter built from a few lines of states and actions, for the state machine and
// controller tests.
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "fixture_character.h"

namespace rig {

// Actions: 0 (two frames of 10), 5 (frames of 3, 4 and 5), 7 (a first frame of -1),
// 8 (3 then 0: the second frame never ends), 20 (loop from the second of three frames).
inline const char* const DefaultActions =
    "[Begin Action 0]\n0,0, 0,0, 10\n0,1, 0,0, 10\n"
    "[Begin Action 5]\n5,0, 0,0, 3\n5,1, 0,0, 4\n5,2, 0,0, 5\n"
    "[Begin Action 7]\n7,0, 0,0, -1\n7,1, 0,0, 2\n"
    "[Begin Action 8]\n8,0, 0,0, 3\n8,1, 0,0, 0\n"
    "[Begin Action 20]\n20,0, 0,0, 2\nloopstart\n20,1, 0,0, 2\n20,2, 0,0, 2\n";

// A compiled controller from the lines of one "[State " section.
inline std::unique_ptr<StateController> controller(const std::string& text) {
    DefFile file = def_file_from_text("[State 0, test]\n" + text);
    auto c = std::make_unique<StateController>();
    parse_controller(*c, file.lines.data(), file.count);
    return c;
}

// A fighter and its enemy, both playing a character made of `states` and `actions`, in state 0
// when the states define one (else in no state), standing apart at x 0 and 100.
struct Rig {
    CharacterData data;
    Player p;
    Player e;

    explicit Rig(const std::string& states, const char* actions = DefaultActions) {
        load_states(data, def_file_from_text(states));
        std::filesystem::path dir = fixture::fresh_dir("rig");
        std::ofstream(dir / "rig.air") << actions;
        load_animations(data.actions, fixture::file_name((dir / "rig.air").string()));
        data.ground_front = 16;
        data.ground_back = 15;
        data.yaccel = 0.5f;
        for (Player* side : {&p, &e}) {
            player_construct(*side);
            side->chardata = &data;
            player_reset_for_match(*side);
        }
        p.enemy = &e;
        e.enemy = &p;
        e.x_pos = 100;
        e.facing = -1;
        if (find_statedef(data.states.get(), 0)) change_state(p, 0);
    }

    void run(const std::string& controller_text) {
        auto c = controller(controller_text);
        execute_controller(p, *c);
    }
};

}  // namespace rig

// common_states_run.cpp: two Mannequins fight through the engine's own fight code with
// scripted keys, so the common states of data/common.cns are checked against the real
// state machine, physics and hit resolution. Built and run by tests/e2e/content_states.sh.
//
// Usage: common_states_run DEF [TICK KEYS]...   (KEYS: comma-separated Allegro key codes)
// Prints each side's sequence of states, its last life, its lowest y and its x range.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "match/match.h"
#include "match/scene.h"
#include "character/character.h"
#include "fight/fight.h"
#include "fight/player.h"
#include "input/input.h"
#include "input/key_state.h"
#include "stage/stage.h"

namespace {

std::vector<int> parse_keys(const std::string& s)
{
    std::vector<int> keys;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find(',', pos);
        if (end == std::string::npos)
            end = s.size();
        if (end > pos)
            keys.push_back(std::atoi(s.substr(pos, end - pos).c_str()));
        pos = end + 1;
    }
    return keys;
}

struct Trace {
    std::vector<int> states;
    float top = 0, left = 1e9f, right = -1e9f;
    void record(const Player& p)
    {
        if (states.empty() || states.back() != p.stateno)
            states.push_back(p.stateno);
        top = std::min(top, p.y_pos);
        left = std::min(left, p.x_pos);
        right = std::max(right, p.x_pos);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: common_states_run DEF [TICK KEYS]...\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    int messages = 0;
    set_error_sink([&messages](const std::string& m) {
        std::printf("message: %s\n", m.c_str());
        ++messages;
    });
    FileName stage_file;
    set_file_name(stage_file, "stages/harbour.def");
    std::unique_ptr<Stage> stage;
    load_stage(stage, stage_file);
    camera.stage = stage.get();
    camera_reset();
    CharacterEntry entry;
    FileName def;
    set_file_name(def, argv[1]);
    load_character_def(entry.def, def);
    const int p1_keys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_B, KEY_C};
    const int p2_keys[] = {KEY_J, KEY_L, KEY_I, KEY_K, KEY_Q, KEY_W, KEY_E};
    const int slots[] = {SlotLeft, SlotRight, SlotJump, SlotCrouch, SlotA, SlotB, SlotC};
    for (int i = 0; i < 7; ++i) {
        p1_keymap.code[slots[i]] = uint8_t(p1_keys[i]);
        p2_keymap.code[slots[i]] = uint8_t(p2_keys[i]);
    }
    for (Player* p : {&P1, &P2}) {
        player_construct(*p);
        instantiate_character(*p, entry, 1);
    }
    player_reset_for_round();
    if (const char* life = std::getenv("P2_LIFE"))
        P2.life = std::atoi(life);
    std::map<int, std::vector<int>> script;
    for (int i = 2; i + 1 < argc; i += 2)
        script[std::atoi(argv[i])] = parse_keys(argv[i + 1]);
    std::vector<int> held;
    Trace t1, t2;
    // The round opens as the match flow runs it: intro ticks first, control from tick 100.
    for (int tick = 1; tick <= 900; ++tick) {
        if (script.count(tick))
            held = script[tick];
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
        for (int code : held)
            key[code] = 1;
        match.phase = tick < 100 ? PhaseIntro : PhaseFight;
        if (tick == 100)
            P1.ctrl = P2.ctrl = 1;
        check_hits(P1, P2);
        player_tick(P1);
        player_tick(P2);
        release_targets(P1, P2);
        push_players(P1, P2);
        P1.clsn_contact = P2.clsn_contact = 0;
        if (!(P1.movetype == 3005 && P2.movetype == 3005))
            clsn_test(P1, P2);
        camera_update();
        t1.record(P1);
        t2.record(P2);
    }
    const Trace* traces[] = {&t1, &t2};
    const Player* players[] = {&P1, &P2};
    for (int s = 0; s < 2; ++s) {
        std::printf("P%d states:", s + 1);
        for (int n : traces[s]->states)
            std::printf(" %d", n);
        std::printf("\nP%d life %d top %d left %d right %d\n", s + 1, players[s]->life, int(traces[s]->top),
                    int(traces[s]->left), int(traces[s]->right));
    }
    return messages ? 1 : 0;
}

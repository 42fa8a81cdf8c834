// fuzz_fight.cpp: a state file played. The file gives one fighter its constants and states
// (on top of Sparro's commands, common states and actions), and it fights Sparro for a
// couple of seconds of fight ticks on a small stage, both sides pressing keys drawn from
// the file's bytes: every controller, trigger and parameter the file writes runs against
// the engine's hit resolution and physics.
#include <allegro.h>

#include <cstdint>
#include <string_view>

#include "match/match.h"
#include "match/scene.h"
#include "character/character.h"
#include "fight/fight.h"
#include "harness.h"
#include "input/input.h"
#include "sample_content.h"
#include "stage/stage.h"

namespace {

constexpr int FightTicks = 150;

CharacterEntry* sparro = nullptr;
DefFile* command_file = nullptr;
DefFile* common_file = nullptr;
std::unique_ptr<Action>* effects = nullptr;
SpriteArchive* effect_sprites = nullptr;
Stage* stage = nullptr;

// P1 reads the arrows and A to D; P2 reads J, L, I, K and Q to R.
const KeyMap map1 = [] {
    KeyMap map;
    const int codes[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_B, KEY_C, KEY_D};
    for (int slot = 0; slot < 8; ++slot) map.code[slot] = static_cast<uint8_t>(codes[slot]);
    return map;
}();
const KeyMap map2 = [] {
    KeyMap map;
    const int codes[] = {KEY_J, KEY_L, KEY_I, KEY_K, KEY_Q, KEY_W, KEY_E, KEY_R};
    for (int slot = 0; slot < 8; ++slot) map.code[slot] = static_cast<uint8_t>(codes[slot]);
    return map;
}();

void press_keys(uint32_t& seed) {
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    for (const KeyMap* map : {&map1, &map2}) {
        for (int slot = 0; slot < 8; ++slot) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 4 == 0) key[map->code[slot]] = 1;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    write_sample_character("chars/sparro/");
    sparro = new CharacterEntry;
    load_character_def(sparro->def, file_name(scratch_dir() + "chars/sparro/sparro.def"));
    load_character_data(*sparro);
    command_file = new DefFile;
    load_def_file(*command_file, sparro->def.cmd);
    common_file = new DefFile;
    load_def_file(*common_file, sparro->def.stcommon);

    write_scratch_file("data/fightfx.air", read_source_file("tests/fixtures/fight/fightfx.air"));
    effects = new std::unique_ptr<Action>;
    load_animations(*effects, file_name(scratch_dir() + "data/fightfx.air"));
    effect_sprites = new SpriteArchive;
    fight_effect_actions = effects->get();
    fight_effect_sprites = effect_sprites;

    stage = new Stage;
    stage->leftbound = -300;
    stage->rightbound = 300;
    stage->screenleft = 15;
    stage->screenright = 15;
    camera.stage = stage;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DefFile file = def_file_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
    CharacterData fuzzed;
    load_commands(fuzzed.commands, *command_file);
    load_states(fuzzed, *command_file);
    load_states(fuzzed, *common_file);
    load_constants(fuzzed, file);
    load_states(fuzzed, file);
    load_animations(fuzzed.actions, sparro->def.anim);

    static Player p1;
    static Player p2;
    player_construct(p1);
    player_construct(p2);
    p1.chardata = &fuzzed;
    player_reset_for_match(p1);
    instantiate_character(p2, *sparro, 1);
    p1.enemy = &p2;
    p2.enemy = &p1;
    p1.player_id = P1PlayerId;
    p2.player_id = P2PlayerId;
    p1.keymap = &map1;
    p2.keymap = &map2;
    p2.x_pos = 40;
    p2.facing = -1;
    match = Match{};
    match.phase = PhaseFight;
    camera.x = 0;
    camera.y = 0;
    change_state(p1, 0);
    change_state(p2, 0);

    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    for (int tick = 0; tick < FightTicks; ++tick) {
        press_keys(seed);
        check_hits(p1, p2);
        player_tick(p1);
        player_tick(p2);
        release_targets(p1, p2);
        push_players(p1, p2);
        p1.clsn_contact = 0;
        p2.clsn_contact = 0;
        if (p1.movetype != TypeI || p2.movetype != TypeI) clsn_test(p1, p2);
        camera_update();
        start_fight_samples();
        ++fight_tick_count;
    }

    // The fighters point into the fuzzed character; let go of it before it is freed.
    player_construct(p1);
    player_construct(p2);
    effect_free_all(spark_list, AnyOwner);
    return 0;
}

// bout.h: two Sparro fighters on a small stage, ticked as the match flow ticks a running
// round: hit check, both fighters' ticks, target release, push, contact clearing, collision test.
#pragma once
#include <allegro.h>

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "match/match.h"
#include "match/scene.h"
#include "fixture_character.h"

namespace bout {

namespace fs = std::filesystem;

// Writes Sparro into dir/chars/sparro/ (text files from tests/fixtures/fight/sparro, images and
// sounds made by the content toolkit) and returns its DEF file.
inline FileName write_sparro(const fs::path& dir) {
    const fs::path source = fs::path(VOSTRI_FIXTURES) / "fight" / "sparro";
    const fs::path target = dir / "chars" / "sparro";
    fs::create_directories(target);
    for (const char* name : {"sparro.def", "sparro.cmd", "sparro.cns", "common.cns", "sparro.air"})
        fs::copy_file(source / name, target / name, fs::copy_options::overwrite_existing);
    write_file((target / "sparro.sff").string(), fixture::sprite_archive());
    write_file((target / "sparro.snd").string(), fixture::sound_archive());
    uint8_t palette[PaletteBytes];
    fixture::fill_palette(palette, 40);
    write_file((target / "sparro1.act").string(), encode_act_palette(palette));
    return fixture::file_name((target / "sparro.def").string());
}

// A key map with the directions and the first three buttons.
inline KeyMap key_map(int left, int right, int up, int down, int a, int b, int c) {
    KeyMap map;
    const int slots[] = {SlotLeft, SlotRight, SlotJump, SlotCrouch, SlotA, SlotB, SlotC};
    const int codes[] = {left, right, up, down, a, b, c};
    for (size_t i = 0; i < std::size(slots); ++i) map.code[slots[i]] = static_cast<uint8_t>(codes[i]);
    return map;
}

// Both sides play Sparro on a stage whose fighters may go from -300 to 300, with screen
// margins of 15 and the camera at 0 (screen from -160 to 160). P1 stands at x 0 facing right,
// P2 at x 40 facing left, both in state 0 with control. The common fight effects are
// fightfx.air over an empty sprite archive. With `own_copies` each side loads its own copy of
// the character, so their Statedef lists differ.
struct Bout {
    std::unique_ptr<CharacterEntry> entry;
    std::unique_ptr<CharacterEntry> entry2;
    std::unique_ptr<Action> effects;
    SpriteArchive effect_sprites;
    Stage stage;
    // P1 reads the arrows and A, B, C; P2 reads J (left), L (right), I (up), K (down), Q, W, E.
    KeyMap map1 = key_map(KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_B, KEY_C);
    KeyMap map2 = key_map(KEY_J, KEY_L, KEY_I, KEY_K, KEY_Q, KEY_W, KEY_E);
    Player p1;
    Player p2;

    explicit Bout(const std::string& label, float p2_x = 40.0f, bool own_copies = false) {
        entry = std::make_unique<CharacterEntry>();
        load_character_def(entry->def, write_sparro(fixture::fresh_dir(label)));
        if (own_copies) {
            entry2 = std::make_unique<CharacterEntry>();
            entry2->def = entry->def;
        }
        load_animations(effects, fixture::file_name((fs::path(VOSTRI_FIXTURES) / "fight" / "fightfx.air").string()));
        fight_effect_actions = effects.get();
        fight_effect_sprites = &effect_sprites;
        stage.leftbound = -300;
        stage.rightbound = 300;
        stage.screenleft = 15;
        stage.screenright = 15;
        camera.stage = &stage;
        camera.x = 0;
        camera.y = 0;
        match.round_record = RoundRecord{};
        effect_free_all(spark_list, AnyOwner);
        player_construct(p1);
        instantiate_character(p1, *entry, 1);
        player_construct(p2);
        instantiate_character(p2, entry2 ? *entry2 : *entry, 1);
        p1.enemy = &p2;
        p2.enemy = &p1;
        p1.player_id = P1PlayerId;
        p2.player_id = P2PlayerId;
        p1.keymap = &map1;
        p2.keymap = &map2;
        p2.x_pos = p2_x;
        p2.facing = -1;
        for (Player* p : {&p1, &p2}) change_state(*p, 0);
    }

    ~Bout() {
        camera.stage = nullptr;
        fight_effect_actions = nullptr;
        fight_effect_sprites = nullptr;
        effect_free_all(spark_list, AnyOwner);
        clear_keys();
    }
    Bout(const Bout&) = delete;
    Bout& operator=(const Bout&) = delete;

    static void clear_keys() {
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    }

    // One fight tick with exactly the listed keys down.
    void tick(std::initializer_list<int> down = {}) {
        clear_keys();
        for (int code : down) key[code] = 1;
        check_hits(p1, p2);
        player_tick(p1);
        player_tick(p2);
        release_targets(p1, p2);
        push_players(p1, p2);
        p1.clsn_contact = 0;
        p2.clsn_contact = 0;
        if (p1.movetype != TypeI || p2.movetype != TypeI) clsn_test(p1, p2);
        clear_keys();
    }

    // Ticks with the keys held until `done` holds or `limit` ticks ran; the ticks run.
    template <typename Done>
    int tick_until(Done done, int limit, std::initializer_list<int> down = {}) {
        int ticks = 0;
        while (!done() && ticks < limit) {
            tick(down);
            ++ticks;
        }
        return ticks;
    }
};

// The keys that make the player's history show `bytes` (KeyState byte indexes) in the entry
// before the newest, which is the one the hold commands read, with command windows closed.
inline void hold_in_history(Player& p, std::initializer_list<int> bytes) {
    KeyState& previous = p.keybuf[ring_prev(p.keybuf_pos)];
    previous = KeyState{};
    for (int b : bytes) previous.key[b] = 1;
    p.keybuf[p.keybuf_pos] = previous;
    for (int& left : p.command_time) left = 0;
}

}  // namespace bout

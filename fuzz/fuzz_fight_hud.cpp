// fuzz_fight_hud.cpp: the fight HUD file ([Files], the bars, faces, names, time, combo,
// [Round] and win icons, its own actions) with the archives it names, then drawn in both
// layers over a few frames of a round whose lives, powers, timer and records change.
#include <allegro.h>

#include <cstdint>
#include <vector>

#include "app/app.h"
#include "match/match.h"
#include "harness.h"
#include "sample_content.h"
#include "screens/hud.h"

namespace {

BITMAP* scene = nullptr;
SpriteArchive* faces = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    const Bytes sprites = sample_sprite_archive(12, 8);
    const Bytes sounds = sample_sound_archive();
    for (const char* name : {"data/fight.sff", "data/fightfx.sff"}) write_scratch_file(name, sprites.data(), sprites.size());
    for (const char* name : {"data/fight.snd", "data/common.snd"}) write_scratch_file(name, sounds.data(), sounds.size());
    write_scratch_file("data/fightfx.air", read_source_file("tests/fixtures/fight/fightfx.air"));
    scene = create_bitmap(SceneWidth, SceneHeight);
    faces = new SpriteArchive;
    const Bytes portraits = sample_sprite_archive(2, 2);
    load_sprite_archive_bytes(*faces, portraits.data(), portraits.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("data/fz_fight.def", data, size);
    FightHudRecord hud;
    load_fight_hud(hud, file_name(path));

    const std::vector<RoundRecord> won = {{KoNormal, 0}};
    const std::vector<RoundRecord> lost = {{RoundLost, 0}};
    HudView view;
    view.time_limit = 99;
    for (int frame = 0; frame < 12; ++frame) {
        for (int s = 0; s < 2; ++s) {
            HudFighter& side = view.side[s];
            side.life_max = s == 0 ? 1000 : 0;  // a zero maximum must not divide
            side.life = 1000 - frame * 97 * (s + 1);
            side.power_max = 3000;
            side.power = frame * 400 - 200;
            side.face_sprites = frame % 3 == 0 ? nullptr : faces;
            side.displayname = s == 0 ? "Sparro" : "";
            side.wins = frame % 3;
            side.rounds = s == 0 ? &won : &lost;
        }
        view.fight_timer = frame * 500;
        if (frame == 6) view.time_limit = -1;
        draw_hud(hud, scene, 0, view);
        draw_hud(hud, scene, 1, view);
    }
    return 0;
}

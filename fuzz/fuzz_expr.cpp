// fuzz_expr.cpp: the expression language: a text compiled into a tree, then evaluated by
// both evaluators and as a trigger, from each side of a prepared pair of fighters (Sparro
// against Sparro, one standing, one in the air being hit, with explods, variables and a
// received hit).
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "match/scene.h"
#include "character/character.h"
#include "deffile/deffile.h"
#include "expr/expr.h"
#include "fight/fight.h"
#include "harness.h"
#include "sample_content.h"
#include "stage/stage.h"

namespace {

CharacterEntry* entry = nullptr;
Player* sides[2] = {};
Stage* stage = nullptr;

void prepare_pair() {
    write_sample_character("chars/sparro/");
    entry = new CharacterEntry;
    load_character_def(entry->def, file_name(scratch_dir() + "chars/sparro/sparro.def"));
    stage = new Stage;
    stage->leftbound = -300;
    stage->rightbound = 300;
    stage->screenleft = 15;
    stage->screenright = 15;
    camera.stage = stage;
    camera.x = 20;

    Player& p = *(sides[0] = new Player);
    Player& e = *(sides[1] = new Player);
    for (Player* side : {&p, &e}) {
        player_construct(*side);
        instantiate_character(*side, *entry, 1);
    }
    p.enemy = &e;
    e.enemy = &p;
    p.player_id = P1PlayerId;
    e.player_id = P2PlayerId;
    change_state(p, 0);
    change_state(e, 0);
    p.x_pos = -40;
    e.x_pos = 35;
    e.y_pos = -50;
    e.facing = -1;
    e.type = TypeA;
    e.movetype = TypeH;
    e.x_speed = -2.5f;
    e.y_speed = -4.0f;
    e.life = 370;
    e.power = 1200;
    e.statetime = 17;
    e.gethit.Damage = 30;
    e.gethit.XVel = -3.5f;
    e.gethit.Fall = 1;
    e.gethit.HitCount = 2;
    e.Hittime = 9;
    p.MoveHit = 3;
    p.MoveContact = 3;
    p.TargetID = P2PlayerId;
    for (int i = 0; i < VarCount; ++i) p.var[i] = i * 37 - 500;
    for (int i = 0; i < FVarCount; ++i) p.fvar[i] = static_cast<float>(i) * 1.75f - 20.0f;
    p.sysvar[1] = 4;
    p.command_time.assign(p.command_time.size(), 3);
    p.explods.clear();
    for (int id : {12, 7, 7}) {
        Explod explod;
        explod.id = id;
        explod.anim = 0;
        p.explods.push_back(explod);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    prepare_pair();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every expression reaches the parser as the value of a key line, which is cut to this width.
    const std::string_view text(reinterpret_cast<const char*>(data), std::min(size, KeyWordWidth));
    ExprTree tree = parse_expression(text);
    if (!tree) __builtin_trap();
    for (const Player* self : sides) {
        exec_btree(*self, tree);
        exec_fbtree(*self, tree);
        trigger_holds(*self, tree);
    }
    free_expression(tree);
    return 0;
}

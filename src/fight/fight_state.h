// fight_state.h: everything a logic tick of a fight can change, as one value that can be saved
// and restored: rollback, replays and training resets all need it. What is loaded from files and
// never changes in a fight (characters, states, animations, sprites, sounds, the stage, the
// motif) stays outside and is referred to by pointer-to-const.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "fight/effects.h"
#include "fight/fight.h"
#include "fight/fight_random.h"
#include "fight/match_record.h"
#include "fight/player.h"
#include "input/input.h"
#include "stage/camera.h"

// A background element's moving parts; the rest of it is the stage file's.
struct BgMotion {
    int32_t anim_frame = 0;
    int32_t anim_ticks = 0;
    BgFloatPair position;
    bool operator==(const BgMotion& o) const {
        return anim_frame == o.anim_frame && anim_ticks == o.anim_ticks && position.x == o.position.x &&
               position.y == o.position.y;
    }
};

struct FightState {
    Player players[2];  // P1, P2, each with its learning data
    Match match;
    Camera camera;
    EffectAnimList announce_anims;
    EffectTextList announce_texts;
    EffectAnimList spark_list;
    std::list<SoundRequest> sound_queue;
    std::vector<BgMotion> background;  // the stage's elements, in file order
    FightRandom random;
    int32_t fight_tick_count = 0;
};

// Copies the fight in progress out into `out`. Reusing one `out` keeps its storage, so a save
// in the middle of a fight allocates nothing.
void fight_save(FightState& out);
// Copies `in` back: the next ticks run exactly as they ran after the save.
void fight_restore(const FightState& in);
// Field by field; for tests and checks.
bool fight_states_equal(const FightState& a, const FightState& b);

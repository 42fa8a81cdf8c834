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

// The fight in progress is one of these, `fight_state`; P1, P2, match, the effect lists,
// sound_queue, fight_random and fight_tick_count name its parts. A copy is a saved fight.
struct FightState {
    Player players[2];  // P1, P2, each with its learning data
    Match match;
    EffectAnimList announce_anims;
    EffectTextList announce_texts;
    EffectAnimList spark_list{{}, EffectPlacement::World};
    std::list<SoundRequest> sound_queue;
    std::vector<SampleStart> sample_starts;
    FightRandom random = fight_random_seeded(1);
    int32_t fight_tick_count = 0;
    // The camera (stage/camera.h) and the background elements' motion live beside the stage,
    // whose drawing reads them; a save copies them here and a restore puts them back.
    Camera camera;
    std::vector<BgMotion> background;  // the stage's elements, in file order
};

extern FightState fight_state;

// Copies the fight in progress out into `out`. Reusing one `out` keeps its storage, so a save
// in the middle of a fight allocates nothing.
void fight_save(FightState& out);
// Copies `in` back: the next ticks run exactly as they ran after the save.
void fight_restore(const FightState& in);
// Field by field; for tests and checks.
bool fight_states_equal(const FightState& a, const FightState& b);

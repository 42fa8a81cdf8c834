// fight.h: the fight engine as the rest of the program sees it: the player record, the state
// machine, the state controllers, and the engine steps of a fighter's tick.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "character/character.h"
#include "character/controller_catalogue.h"
#include "expr/expr.h"
#include "fight/explod.h"
#include "fight/expr_eval.h"
#include "fight/player.h"

// A PlaySnd request; sound playback plays it and lets it go.
constexpr int SoundPrefixNone = -1;
struct SoundRequest {
    int prefix = SoundPrefixNone;  // 3013 (F): the common sounds; else the character's own
    int group = -1;
    int number = -1;
    const SoundArchive* archive = nullptr;  // used by the delayed-sound queue only
    int volume = 0;
    int channel = -1;     // kept, not used
    int lowpriority = 0;  // kept, not used
    float freqmul = 1.0f;
    int loop = 0;
    int pan = 0;
    uint8_t abspan = 0;  // pan is absolute rather than relative to the fighter's x
    int delay = 0;       // used by the delayed-sound queue only
    int sound_group = 0;   // the delayed-sound queue's reference
    int sound_number = 0;
    bool operator==(const SoundRequest&) const = default;
};

// Sounds waiting to start, in the order they were queued (the sound code queues and starts
// them). Records still waiting when a match ends stay and play during the next match's first
// ticks. Part of the fight's state: a restore puts back the sounds that were waiting.
extern std::list<SoundRequest>& sound_queue;  // fight_state.sound_queue
// The samples a fight tick asks for, in the order it asks: fight code only appends here, and
// the match starts them, in this order, once the tick is over. fight_state.sample_starts.
extern std::vector<SampleStart>& sample_starts;

// ---------------------------------------------------------------------------
// expr_items.cpp: reading items of compiled pairs and lists

// Item k (from 1) of a pair or comma list; a tree that is neither gives itself as item 1.
const ExprNode* list_item(int k, const ExprNode* tree);
// Item k of a code-letter list ("F5", "S10"); any other tree gives itself as item 1.
const ExprNode* code_item(int k, const ExprNode* tree);
int list_count(const ExprNode* tree);
int code_count(const ExprNode* tree);


// state_machine.cpp: one fighter's tick
// Fight ticks run since start-up; the match flow counts them, the learning opponent times its
// decision windows by them.
extern int32_t& fight_tick_count;  // fight_state.fight_tick_count
// A trigger group's lines ANDed in file order, every line evaluated; no line never holds.
bool group_holds(const Player& player, const TriggerGroup& group);
bool controller_fires(const Player& player, const StateController& controller);
void run_controller(Player& player, const StateController& controller);
// `keys`: the side's keys of this tick.
void player_tick(Player& player, const KeyState& keys);
// The same with the side's keys sampled from Allegro's `key` (tests and tools drive it so).
void player_tick(Player& player);
void run_state_minus1(Player& player);
void run_current_state(Player& player);
void change_state(Player& player, int number);
void set_action(Player& player, int number);
void advance_animation(Player& player);
// Ticks a frame has left once its first is shown: its time less one (a time at the end of an
// int stays there).
int32_t frame_ticks_left(const AnimFrame& frame);

// controllers.cpp: what each controller does
void execute_controller(Player& player, const StateController& controller);

// sound_request.cpp: the PlaySnd controller's request, handed to sound playback
void build_sound_request(const Player& player, const StateController& controller, SoundRequest& request);
// Appends the request's sample to sample_starts: the fighter's own sounds, or the common ones
// for F, its pan taken from where the fighter stands on the screen now.
void play_snd_request(Player& player, const SoundRequest& request);

// ---------------------------------------------------------------------------
// Hit resolution and the engine's own movement. The match flow runs one fight tick as:
// check_hits, player_tick of P1 then P2, release_targets, push_players, both clsn_contact
// flags cleared, then clsn_test unless both sides have move type I.

// hit_def.cpp: the HitDef controller arms an attack and evaluates its parameters, with the
// default of every key that is absent, into the attacker's active HitDef
void execute_hitdef(Player& player, const StateController& controller);

// hit_check.cpp: contacts between attack and body boxes, and who hits whom
// End of a tick: a side's clsn_contact is set when a Clsn1 box of its current frame touches a
// Clsn2 box of the other's (positions truncated, boxes mirrored by facing, touching counts).
void clsn_test(Player& p1, Player& p2);
// Start of the next tick: from the contacts, the armed HitDefs, the hit flags, the targets'
// state types and the priorities, sets hit_success, got_hit and the Guarded byte, disarms the
// HitDefs that connect and gives each connecting side its TargetID.
void check_hits(Player& p1, Player& p2);
// After both ticks: a TargetID is let go once its target is no longer being hit.
void release_targets(Player& p1, Player& p2);
// A position or product in whole units, truncated toward zero; far values saturate.
int32_t whole_units(double value);

// hit_guard.cpp: guarding
// In a guard state (120 to 132, 150 to 155), or idle with control and "holdback" held.
bool is_guarding(Player& player);
// Each tick, before the hit is applied: into the guard states when an attacker is near, out
// when it is not.
void guard_step(Player& player);

// hit_apply.cpp: once the side's hit pause is over, what the hit check decided, applied to it
// (damage, KO, pauses, received velocities, sparks, sounds and the get-hit or guard state)
void apply_hit(Player& player);

// sound_request.cpp: a hit or guard sound of the attacker's HitDef for the hit player (the
// letter S: the hit player's own sounds, else the common ones), appended to sample_starts
void play_hit_sound(const Player& player, const LetteredSound& sound);

// physics.cpp: friction, gravity and landing, widths, the engine-driven state changes, motion
// within the stage and the screen, turning, and the push between the two bodies
void physics_step(Player& player);
void engine_transitions(Player& player);
// Horizontal motion and its limits; player_tick follows it with the vertical step, the action
// clocks and the animation advance. Without a stage only the screen limits apply.
void move_step(Player& player);
void auto_turn(Player& player);
void push_players(Player& p1, Player& p2);

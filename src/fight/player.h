// player.h: the runtime record of one side of a fight, the two global
// records P1 and P2, and the points at which a record is (re)initialised.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/assets.h"
#include "expr/expr.h"
#include "fight/explod.h"
#include "fight/hitdef.h"
#include "input/ai_tree.h"
#include "input/key_state.h"

struct CharacterData;
struct CharacterEntry;
struct MatchRecord;
struct RosterEntry;
struct Sprite;
struct Stage;
struct Statedef;

constexpr int VarCount = 60;
constexpr int FVarCount = 40;
constexpr int SysVarCount = 5;
constexpr int SysFVarCount = 5;

constexpr int P1PlayerId = 32;
constexpr int P2PlayerId = 33;

// Power given at every round start, before the first tick clamps it to the
// character's maximum.
constexpr int RoundStartPower = 3000;
// The state every round starts in, entered by number only.
constexpr int RoundStartState = 5900;

struct Player {
    // Key map and input history
    const KeyMap* keymap = nullptr;     // this side's key table
    KeyState keybuf[KeyHistorySize];    // ring of key states, one per tick
    int keybuf_pos = 0;                 // index of the newest entry

    // Character select (the select screen gives these their meaning)
    int cell = -1;
    int choice = -1;
    int col = 0;
    int row = 0;
    const Sprite* cursorsprite = nullptr;
    const void* cursorstyle = nullptr;  // this side's cursor members of the motif
    int palette = 0;                    // 0 before a choice, then 1 to 6
    RosterEntry* roster_entry = nullptr;

    // Character
    CharacterData* chardata = nullptr;  // read-only for the fight
    int player_id = 0;                  // 32 for P1, 33 for P2 during a round
    int TargetID = 0;                   // player_id of the one this attack last connected with
    Palette char_palette;               // copy of the character's palette of the chosen number
    Palette draw_palette;               // what the fighter and its own sparks are drawn with
    uint8_t special[SpecialFlagCount] = {};  // AssertSpecial flags, index = code - FlagIntro
    uint8_t no_push = 0;
    std::vector<int> command_time;      // per command: ticks it still counts as entered
    int loader_words[2] = {0, 0};       // reserved for the character loader

    // Learning computer opponent: its scores, held by value so that a copy of the side is whole
    AiTree ai_tree;
    int ai_window_start = -1;           // -1: no decision window open
    int ai_window_end = -1;
    int ai_life_at_start = 0;
    int ai_enemy_life_at_start = 0;
    int ai_power_at_start = 0;
    int ai_enemy_power_at_start = 0;
    int32_t ai_node = -1;               // index in ai_tree of the node the window decides from; -1 none
    uint8_t is_computer = 0;
    uint8_t alive = 1;                  // 0 once a hit has taken the life to 0

    // Life and power
    int life = 0;
    int power = 0;                      // clamped to 0..maximum at the end of every tick
    float attack_mul = 1.0f;            // stored only
    float defence_mul = 1.0f;           // stored only

    // Widths, screen units
    int player_back = 0;                // body extent behind x_pos, between the players
    int player_front = 0;
    int edge_back = 0;                  // the same against the screen edges
    int edge_front = 0;

    // Drawing offset, 0 at the start of every tick
    int draw_offset_x = 0;              // 0 or 1 while shaking from a hit
    int draw_offset_y = 0;

    // Position and motion, screen units; y grows downwards, the ground is 0
    float x_pos = 0.0f;
    float y_pos = 0.0f;
    float x_speed = 0.0f;               // relative to facing: positive is forwards
    float y_speed = 0.0f;               // negative is upwards
    int8_t facing = 1;                  // 1 right, -1 left

    // State
    int type = TypeS;                   // state type: S, C, A, L
    int movetype = TypeI;               // A, I, H
    int physics = TypeS;                // S, C, A, N
    int sprpriority = 0;
    uint8_t clsn_contact = 0;           // my Clsn1 touches the enemy's Clsn2
    uint8_t hit_success = 0;            // my attack connected this tick
    uint8_t got_hit = 0;                // I was hit this tick
    std::vector<Explod> explods;        // live explods, in creation order, at most MaxLiveExplods

    HitDef hitdef;                      // the last HitDef executed
    uint8_t Hitdefactive = 0;           // 1 while that HitDef can still hit

    GetHitVars gethit;

    int MoveContact = 0;                // ticks since my attack made contact, 0 = none
    int MoveGuarded = 0;
    int MoveHit = 0;
    int MoveReversed = 0;               // only ever reset
    int Hittime = 0;                    // ticks of hit stun left
    int hitpause = 0;                   // ticks of hit pause (shake) left
    int liedown_time = 0;
    int recover_time = 0;
    int AirJumpNo = 0;                  // air jumps since the last landing

    // Animation play state
    const Action* action = nullptr;
    int elemno = 0;                     // 0-based frame index
    int actiontime = 1;                 // 1 when the action is set, +1 every tick
    int duree_pos = 0;                  // ticks left in the current frame
    int pos_time = 0;                   // ticks spent in the current frame
    const Action* anim_owner_actions = nullptr;  // own list, or the enemy's after ChangeAnim2
    int curlooptime = 0;                // total_time of the current action

    int stateno = 0;
    int prevstateno = 0;
    const Statedef* state_owner_states = nullptr;  // own list, or the attacker's after a p2stateno hit
    int statetime = 0;                  // ticks in the current state
    const Statedef* state_minus1 = nullptr;        // the command state
    int last_command = 0;               // index of the last command recognised
    uint8_t ctrl = 0;

    // Variables
    int var[VarCount] = {};
    float fvar[FVarCount] = {};
    int sysvar[SysVarCount] = {};
    float sysfvar[SysFVarCount] = {};

    Player* enemy = nullptr;

    // Matches played, appended at each match end (the match flow owns the records)
    int match_record_count = 0;
    MatchRecord* match_records = nullptr;
    bool operator==(const Player&) const = default;
};

// The two sides of the fight in progress: fight_state.players (fight/fight_state.h).
extern Player& P1;
extern Player& P2;

inline bool special_flag(const Player& player, int code) { return player.special[code - FlagIntro] != 0; }
inline void set_special_flag(Player& player, int code, bool on) { player.special[code - FlagIntro] = on ? 1 : 0; }

// player.cpp: construction and the match and round resets

// Program start: empty key history, no character, no select choice, no
// computer-opponent tree, the active HitDef at its "not given" values.
void player_construct(Player& player);
// After the character is set (chardata), once per match for each side.
void player_reset_for_match(Player& player);
// Before every round, both sides: start positions and facings from the stage
// (no stage counts as a zeroed one), state 5900 without control, full life, power
// 3000, the enemy links and the side key maps. Vars, flags, the HitDef, the
// GetHitVar block and the Move counters carry over.
// A loaded (or now loaded) character on a side, in one of its palettes, ready for a match.
void instantiate_character(Player& player, CharacterEntry& entry, int palette);
void player_reset_for_round(Player& p1, Player& p2, const Stage* stage);
// The same for P1 and P2 with the camera's stage.
void player_reset_for_round();

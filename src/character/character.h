// character.h: a character's DEF file, its shared loaded data and constants, and its states.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "assets/assets.h"
#include "deffile/deffile.h"
#include "deffile/first_match_index.h"

struct ExprNode;
struct Command;

// ---------------------------------------------------------------------------
// States and their controllers, built by the state loader and run by the fight.

// One triggern group (number n) or the triggerall group (number -1). Its lines are ANDed in
// file order; they are kept side by side rather than as one tree of "&&" nodes, so that a
// group of any length is evaluated and freed by a loop instead of a recursion per line.
struct TriggerGroup {
    std::unique_ptr<TriggerGroup> next;
    int number = -1;
    std::vector<std::unique_ptr<ExprNode>> lines;  // in file order

    TriggerGroup();
    ~TriggerGroup();
    TriggerGroup(const TriggerGroup&) = delete;
    TriggerGroup& operator=(const TriggerGroup&) = delete;
};

constexpr int ControllerNone = 999;  // type code of a controller whose type line is missing or unknown

// One "[State " section.
struct StateController {
    std::unique_ptr<StateController> next;
    int type = ControllerNone;
    // The parameter block, one slot per parameter of the type (empty when the type has none);
    // the slot order of each type is fixed by the controller catalogue.
    std::vector<std::unique_ptr<ExprNode>> params;
    std::unique_ptr<ExprNode> ignorehitpause;  // kept, no effect
    std::unique_ptr<ExprNode> persistent;      // kept, no effect
    std::unique_ptr<TriggerGroup> triggers;    // in order of first appearance
    std::unique_ptr<TriggerGroup> triggerall;

    StateController();
    ~StateController();
    StateController(const StateController&) = delete;
    StateController& operator=(const StateController&) = delete;
};

constexpr int StatedefFree = -4;  // number of a record that holds no state yet

struct Statedef {
    std::unique_ptr<Statedef> next;
    int number = StatedefFree;
    // Header trees, null while the key has not been given; evaluated on entering the state.
    std::unique_ptr<ExprNode> type;
    std::unique_ptr<ExprNode> movetype;
    std::unique_ptr<ExprNode> physics;
    std::unique_ptr<ExprNode> anim;
    std::unique_ptr<ExprNode> velset;
    std::unique_ptr<ExprNode> ctrl;
    std::unique_ptr<ExprNode> poweradd;
    std::unique_ptr<ExprNode> juggle;           // parsed, never evaluated
    std::unique_ptr<ExprNode> facep2;
    std::unique_ptr<ExprNode> hitdefpersist;
    std::unique_ptr<ExprNode> movehitpersist;
    std::unique_ptr<ExprNode> hitcountpersist;  // parsed, never evaluated
    std::unique_ptr<ExprNode> sprpriority;
    std::unique_ptr<StateController> controllers;  // in file order
    // On a list's head, once the loader has filled it: the index find_statedef looks in.
    std::unique_ptr<FirstMatchIndex<Statedef, StatedefFree>> index;

    Statedef();
    ~Statedef();  // unlinks its chains iteratively, so long lists do not recurse
    Statedef(const Statedef&) = delete;
    Statedef& operator=(const Statedef&) = delete;
};

// ---------------------------------------------------------------------------
// The DEF file.

constexpr int PaletteSlots = 13;  // slot 0 stays empty, slots 1 to 12 hold pal1 to pal12
constexpr int PalDefaultsCount = 16;

struct CharacterDef {
    // [Info]
    QuotedText name;
    QuotedText displayname;
    QuotedText author;
    int pal_defaults[PalDefaultsCount] = {};  // 0 where not given
    // [Files]
    FileName ai;
    FileName cmd;
    FileName cns;  // kept, never loaded: the constants come from the state files
    FileName stcommon;
    FileName sprite;
    FileName anim;
    FileName sound;
    FileName pal[PaletteSlots];
    std::vector<FileName> st;  // the state files, in the order of their lines
    int st_count = 0;
    // [Arcade]
    FileName intro_storyboard;
    FileName ending_storyboard;
    int intro_waitcycles = 1;
};

// ---------------------------------------------------------------------------
// The loaded character, shared by every fighter that plays it.

// Index of each [Velocity] value; the const codes 6001 to 6022 number them in this order.
enum : int {
    VelWalkFwdX, VelWalkBackX,
    VelRunFwdX, VelRunFwdY, VelRunBackX, VelRunBackY,
    VelJumpNeuX, VelJumpNeuY, VelJumpBackX, VelJumpBackY, VelJumpFwdX, VelJumpFwdY,
    VelRunjumpBackX, VelRunjumpBackY, VelRunjumpFwdX, VelRunjumpFwdY,
    VelAirjumpNeuX, VelAirjumpNeuY, VelAirjumpBackX, VelAirjumpBackY, VelAirjumpFwdX, VelAirjumpFwdY,
    VelocityCount
};
constexpr int VelocityCodeFirst = 6001;  // const code of velocity[0]

struct CharacterData {
    // [Data]
    int life = 1000;
    int power = 3000;  // also the power maximum
    int attack = 0;
    int defence = 0;
    int fall_defence_up = 0;
    int liedown_time = 0;
    int airjuggle = 0;
    int sparkno = 0;
    int guard_sparkno = 0;
    int ko_echo = 0;
    int volume = 0;
    int intpersistindex = 0;
    int floatpersistindex = 0;
    // [Size]
    float xscale = 0;
    float yscale = 0;
    int ground_back = 0;
    int ground_front = 0;
    int air_back = 0;
    int air_front = 0;
    int height = 0;
    int attack_dist = 0;
    int proj_attack_dist = 0;
    unsigned char proj_doscale = 0;
    int head_pos_x = 0;
    int head_pos_y = 0;
    int mid_pos_x = 0;
    int mid_pos_y = 0;
    int shadowoffset = 0;
    int draw_offset_x = 0;
    int draw_offset_y = 0;
    // [Velocity], x before y, in the order of the enum above
    float velocity[VelocityCount] = {};
    // [Movement]
    int airjump_num = 0;
    int airjump_height = 0;
    float yaccel = 0;
    float stand_friction = 0;
    float crouch_friction = 0;

    std::vector<Command> commands;  // in file order
    std::unique_ptr<Statedef> states;  // in order of first appearance of their numbers
    int loader_stateno = StatedefFree;  // the state the loader attaches "[State" sections to
    SpriteArchive sprites;
    std::unique_ptr<Action> actions;
    SoundArchive sounds;
    Palette palettes[PaletteSlots];

    CharacterData();
    ~CharacterData();
    CharacterData(const CharacterData&) = delete;
    CharacterData& operator=(const CharacterData&) = delete;
};

// What a roster cell holds of its character: the DEF read with the roster, the data built on
// the first pick and kept, shared, to the end of the run.
struct CharacterEntry {
    CharacterDef def;
    std::unique_ptr<CharacterData> data;
};

// The keys of a DEF file's [Info], [Files] and [Arcade], by section.
struct CharacterDefSection {
    SectionCode code;
    std::span<const KeyRow> keys;
};
constexpr int CharacterDefSectionCount = 3;
extern const CharacterDefSection CharacterDefSections[CharacterDefSectionCount];

// character_def.cpp: the DEF file
void load_character_def(CharacterDef& out, const FileName& def_file);

// character_data.cpp: loading a picked character
void load_character_data(CharacterEntry& entry);

// constants.cpp: the [Data], [Size], [Velocity] and [Movement] sections of a state file
bool load_constants(CharacterData& data, const DefFile& file);
// The keys of the constants' sections ([Data], [Size], [Velocity], [Movement]).
struct ConstantSection {
    SectionCode code;
    std::span<const KeyRow> keys;
};
extern const ConstantSection ConstantSections[4];

// state_loader.cpp: the state sections of one file
void load_states(CharacterData& data, const DefFile& file);
// The keys of a [Statedef] header; each value is an expression.
constexpr int StatedefKeyCount = 13;
extern const KeyRow StatedefKeys[StatedefKeyCount];
// The first record with that number, or null; at once on a list the loader filled.
const Statedef* find_statedef(const Statedef* head, int number);

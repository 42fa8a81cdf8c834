// controller_catalogue.h: the state controllers a character's states may hold. One row per
// controller names it, gives its code and its parameters in slot order, each with the kind of
// value it takes and what applies when the key is absent; the reader, the fight, the lint and
// the authors' reference all walk the same rows.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "character/character.h"

// Controller codes, the values of StateController::type.
enum : int {
    // Controller codes are what parse_controller stores in StateController::type, copied from the
    // matching catalogue row. The numbers have gaps: 4010 and 4012 to 4015 name no controller.
    CtrlAssertSpecial = 4009,
    CtrlAttackMulSet = 4011,
    CtrlChangeAnim = 4016,
    CtrlChangeAnim2 = 4017,
    CtrlChangeState = 4018,
    CtrlCtrlSet = 4020,
    // DefenceMulSet and DefenseMulSet share this code, so the catalogue maps two names to it, and
    // a code alone does not give back the name the author wrote.
    CtrlDefenceMulSet = 4021,
    CtrlExplod = 4026,
    CtrlGravity = 4031,
    CtrlHitDef = 4035,
    CtrlHitFallDamage = 4036,
    CtrlHitFallSet = 4037,
    CtrlHitFallVel = 4038,
    CtrlHitVelSet = 4040,
    CtrlLifeAdd = 4041,
    CtrlLifeSet = 4042,
    CtrlNull = 4047,
    CtrlPlaySnd = 4054,
    CtrlPosAdd = 4055,
    CtrlPosSet = 4057,
    CtrlPowerAdd = 4058,
    CtrlPowerSet = 4059,
    CtrlSelfState = 4064,
    CtrlSprPriority = 4065,
    CtrlStateTypeSet = 4066,
    CtrlTargetBind = 4070,
    CtrlTurn = 4079,
    CtrlVarAdd = 4080,
    CtrlVarRandom = 4081,
    CtrlVarRangeSet = 4082,
    CtrlVarSet = 4083,
    CtrlVelAdd = 4084,
    CtrlVelMul = 4085,
    CtrlVelSet = 4086,
    CtrlWidth = 4087,
    // These are bounds, not a list. A number between CtrlFirst and CtrlLast, such as 4010, may
    // match no enumerator, so a range check alone does not prove a code names a controller.
    CtrlFirst = CtrlAssertSpecial,
    CtrlLast = CtrlWidth,
};

// The value a parameter's key takes, as an author writes it.
enum class ParamKind : uint8_t {
    // The kind describes how an author writes the value. read_named_slot passes every key's text
    // to parse_expression whatever its kind. Only hitflag and guardflag are read another way, and
    // that choice comes from ParamReading::HitDef, not from this enum.
    Int,         // an expression read as an integer
    Float,       // an expression read as a float
    IntPair,     // "a, b"
    FloatPair,   // "x, y"
    IntTriple,   // "r, g, b"
    // hit_flag_bits turns the letters into bits and skips other characters. "MAF" gives M = 1|2, A
    // = 4, F = 8, so 15. "HL-" gives 1 | 2, then '-' clears 16, 32 and 64 and sets 64, so 67. A
    // later '+' clears 64 and sets 32.
    Flags,       // letters such as "MAF" or "HL-"
    Word,        // a word with a code of its own (S, A, Hit, Back, p1, ...)
    WordPair,    // "number, word" (priority)
    Attr,        // "S, NA": a state letter, then class and type letters
    Spark,       // a number, or S and a number for the fighter's own spark
    Sound,       // "group, number", the group with S for the fighter's own archive
    Anim,        // an action number, or F and a number for the common effects
    Sound2,      // "group, number", the group with F for the common archive
    // read_var_slot stores whatever follows the prefix as the index expression. For "var(3) = 7",
    // "(3)" goes to the index slot and "7" to the value slot.
    Index,       // the number between the brackets of var(n)
};

// The document name of a kind ("int pair", ...).
const char* param_kind_name(ParamKind kind);

// One key of one controller. read_named_slot matches the key line's left side against name with
// same_word, then stores the parsed right side in controller.params at slot.
struct ParamDef {
    // params_in_slot_order requires slot to equal the row's index in its array. That is why the
    // handlers' slot enums and these arrays must be reordered together.
    int slot;              // the row's own position: checked when the catalogue is built
    // read_named_slot skips rows whose name is null. So only read_var_slot's indexed forms fill
    // such slots, and HdUnnamed70 is never written by the reader.
    const char* name;      // the key; null for a slot no key reaches
    ParamKind kind;
    // The reader applies none of this text. parse_controller resizes params to the row count, and
    // a slot whose key is absent keeps the value resize gave it. This string only describes the
    // outcome for authors.
    const char* absent;    // what applies when the key is not given
};

// How a section's key lines reach the slots.
enum class ParamReading : uint8_t {
    // Lines are read in file order. A key given twice has its slot overwritten, so the later line
    // stays. Within one block the first row whose name matches takes the line.
    ByName,   // each key to the slot of the same name
    // read_var_slot tries the named keys first. It then tries the prefixes var, fvar, sysvar and
    // sysfvar in that order with starts_with_word. A matching prefix fills both the index slot and
    // the value slot of its pair.
    Var,      // VarSet and VarAdd: v, fv, value, and the indexed forms var(n) = ...
    // hitflag and guardflag are checked before the named rows. Their letters become the decimal
    // text of hit_flag_bits, which is then parsed: "MAF" is stored as the expression "15".
    HitDef,   // ByName, with hitflag and guardflag read as flag letters
};

// One catalogue row. parse_controller takes the row named by the last type line that
// find_controller recognises. It sets type to code and sizes params to params.size(), then offers
// each line of the section to the slots as reading directs.
struct ControllerDef {
    const char* name;
    int code;
    // Its size is the number of parameter slots a StateController of this type gets. A row's index
    // in the span is its slot.
    std::span<const ParamDef> params;
    ParamReading reading;
    const char* needs;  // the key without which the controller does nothing; null when none
    const char* what;   // what it does, for the reference
};

// Parameter slots, by controller. Handlers read a slot by these names only.
enum : int { SpecialFlag, SpecialFlag2, SpecialFlag3 };                  // AssertSpecial
// ValueParam is slot 0 for both value_int and value_float. Those blocks differ only in kind, so
// the same handler-side slot name serves integer and float controllers.
enum : int { ValueParam };                                               // one "value" key
// Used by both hit_vel_set and xy, so HitVelSet, PosAdd, PosSet, VelAdd, VelMul and VelSet all
// read x from slot 0 and y from slot 1.
enum : int { ParamX, ParamY };                                           // x and y keys
enum : int { AnimValue, AnimElem };                                      // ChangeAnim, ChangeAnim2
// ChangeState and SelfState share the change_state rows, so their handlers read the same three
// slots.
enum : int { StateValue, StateCtrl, StateAnim };                         // ChangeState, SelfState
enum : int { FallSetValue, FallSetXvel, FallSetYvel };                   // HitFallSet
enum : int { LifeAddValue, LifeAddKill, LifeAddAbsolute };               // LifeAdd
// The order follows play_snd's rows. SndValue is the only key PlaySnd's row lists as needed.
enum : int { SndValue, SndVolume, SndChannel, SndLowpriority, SndFreqmul, SndLoop, SndPan, SndAbspan };
enum : int { TypeSetStatetype, TypeSetMovetype, TypeSetPhysics };        // StateTypeSet
enum : int { BindTime, BindId, BindPos };                                // TargetBind
enum : int { RandomV, RandomRange };                                     // VarRandom
enum : int { RangeValue, RangeFvalue, RangeFirst, RangeLast };           // VarRangeSet
enum : int { WidthEdge, WidthPlayer, WidthValue };                       // Width

// VarSet and VarAdd: the whole-word keys, then the four indexed forms, each an index tree and
// a value tree.
enum : int {
    // v and fv hold the variable number, and VarSlotValue holds the amount. Each indexed form
    // takes two adjacent slots, index first, and the order must follow controller_rows::var row
    // for row.
    VarSlotV, VarSlotFv,
    VarSlotVarIndex, VarSlotVarValue,
    VarSlotFvarIndex, VarSlotFvarValue,
    VarSlotSysvarIndex, VarSlotSysvarValue,
    VarSlotSysfvarIndex, VarSlotSysfvarValue,
    VarSlotValue,
    // 11, the number of rows in controller_rows::var.
    VarSlotCount
};

// HitDef (slot 70 has no key).
enum : int {
    // The order follows controller_rows::hitdef row for row. Counting from HdAttr as 0, the
    // keyless slot lands at 70 and the list ends at HdEnvshakePhase, 80.
    HdAttr, HdHitflag, HdGuardflag, HdAffectteam, HdAnimtype, HdAirAnimtype, HdAirType,
    HdAirHittime, HdAirVelocity, HdAirCornerpushVeloff, HdAirJuggle, HdAirFall, HdFall,
    HdFallAnimtype, HdFallXvelocity, HdFallYvelocity, HdFallRecover, HdFallRecovertime,
    HdFallDamage, HdFallKill, HdFallEnvshakeTime, HdFallEnvshakeFreq, HdFallEnvshakeAmpl,
    HdFallEnvshakePhase, HdPriority, HdDamage, HdPausetime, HdGuardPausetime, HdGuardSparkno,
    HdGuardSlidetime, HdGuardHittime, HdGuardCtrltime, HdGuardDist, HdGuardVelocity,
    HdGuardCornerpushVeloff, HdGuardKill, HdSparkno, HdSparkxy, HdHitsound, HdGuardsound,
    HdGroundType, HdGroundSlidetime, HdGroundHittime, HdGroundVelocity, HdGroundCornerpushVeloff,
    HdYaccel, HdAirguardCtrltime, HdAirguardVelocity, HdAirguardCornerpushVeloff, HdDownBounce,
    HdDownHittime, HdDownVelocity, HdDownCornerpushVeloff, HdMindist, HdMaxdist, HdSnap,
    HdP1sprpriority, HdP2sprpriority, HdP1facing, HdP1getp2facing, HdP2facing, HdP1stateno,
    HdP2stateno, HdP2getp1state, HdForcestand, HdId, HdChainID, HdNochainID, HdHitonce, HdKill,
    HdUnnamed70, HdNumhits, HdGetpower, HdGivepower, HdPalfxTime, HdPalfxMul, HdPalfxAdd,
    HdEnvshakeTime, HdEnvshakeFreq, HdEnvshakeAmpl, HdEnvshakePhase,
    // 81, the number of rows in controller_rows::hitdef.
    HitDefSlotCount
};

// Explod.
enum : int {
    // The order follows controller_rows::explod. ExplodSlotCount comes to 23.
    ExplodAnim, ExplodId, ExplodPos, ExplodPostype, ExplodFacing, ExplodVfacing, ExplodBindtime,
    ExplodVel, ExplodAccel, ExplodRandom, ExplodRemovetime, ExplodSupermove, ExplodSupermovetime,
    ExplodPausemovetime, ExplodScale, ExplodSprpriority, ExplodOntop, ExplodShadow, ExplodOwnpal,
    ExplodRemoveongethit, ExplodIgnorehitpause, ExplodTrans, ExplodAlpha,
    ExplodSlotCount
};

namespace controller_rows {

using K = ParamKind;

// All three flags are optional, and AssertSpecial's row lists no needed key. A section with none
// of them still parses, with three unset slots.
inline constexpr ParamDef assert_special[] = {
    {SpecialFlag, "flag", K::Word, "no flag"},
    {SpecialFlag2, "flag2", K::Word, "no flag"},
    {SpecialFlag3, "flag3", K::Word, "no flag"},
};
// Shared by CtrlSet, LifeSet, PowerAdd, PowerSet and SprPriority.
inline constexpr ParamDef value_int[] = {{ValueParam, "value", K::Int, "nothing changes"}};
// Shared by AttackMulSet and both spellings of DefenceMulSet. The reader stores it exactly as
// value_int's slot would be stored, and only the kind tells them apart.
inline constexpr ParamDef value_float[] = {{ValueParam, "value", K::Float, "nothing changes"}};
// Shared by ChangeAnim and ChangeAnim2.
inline constexpr ParamDef change_anim[] = {
    {AnimValue, "value", K::Int, "nothing happens"},
    {AnimElem, "elem", K::Int, "the first frame"},
};
// Shared by ChangeState and SelfState. The absent texts refer to the header of the state being
// entered.
inline constexpr ParamDef change_state[] = {
    {StateValue, "value", K::Int, "nothing happens"},
    {StateCtrl, "ctrl", K::Int, "the new state's ctrl"},
    {StateAnim, "anim", K::Int, "the new state's anim"},
};
// HitFallSet lists no needed key, so a section with none of these keys still becomes a HitFallSet
// with three unset slots.
inline constexpr ParamDef hit_fall_set[] = {
    {FallSetValue, "value", K::Int, "unchanged (only 0 or 1 is taken)"},
    {FallSetXvel, "xvel", K::Float, "unchanged"},
    {FallSetYvel, "yvel", K::Float, "unchanged"},
};
// Here x and y act as switches, not amounts. Per the absent texts, a non-zero value copies that
// axis of the hit's velocity.
inline constexpr ParamDef hit_vel_set[] = {
    {ParamX, "x", K::Int, "x speed unchanged (non-zero takes the hit's x velocity)"},
    {ParamY, "y", K::Int, "y speed unchanged (non-zero takes the hit's y velocity)"},
};
// Shared by PosAdd, PosSet, VelAdd, VelMul and VelSet. None of them lists a needed key.
inline constexpr ParamDef xy[] = {
    {ParamX, "x", K::Float, "unchanged"},
    {ParamY, "y", K::Float, "unchanged"},
};
// The kill and absolute keys default to 1 per their absent texts, so the default LifeAdd may bring
// life to 0 and skips the defence multiplier.
inline constexpr ParamDef life_add[] = {
    {LifeAddValue, "value", K::Int, "nothing happens"},
    {LifeAddKill, "kill", K::Int, "1 (the life may reach 0)"},
    {LifeAddAbsolute, "absolute", K::Int, "1 (the defence multiplier is not applied)"},
};
// value uses the Sound2 form, where F selects the common archive. hitsound and guardsound use
// Sound, where S selects the fighter's own.
inline constexpr ParamDef play_snd[] = {
    {SndValue, "value", K::Sound2, "nothing is played"},
    {SndVolume, "volume", K::Int, "0"},
    {SndChannel, "channel", K::Int, "-1"},
    {SndLowpriority, "lowpriority", K::Int, "0"},
    {SndFreqmul, "freqmul", K::Float, "1.0"},
    {SndLoop, "loop", K::Int, "0"},
    {SndPan, "pan", K::Int, "0"},
    {SndAbspan, "abspan", K::Int, "pan, relative to the fighter"},
};
// Each key is a single-letter word, and the allowed letters are listed in its absent text.
inline constexpr ParamDef state_type_set[] = {
    {TypeSetStatetype, "statetype", K::Word, "unchanged (S, A, C or L)"},
    {TypeSetMovetype, "movetype", K::Word, "unchanged (A, I or H)"},
    {TypeSetPhysics, "physics", K::Word, "unchanged (S, A, C or N)"},
};
// The three keys are parsed and stored like any other, but per the catalogue text TargetBind does
// nothing with them.
inline constexpr ParamDef target_bind[] = {
    {BindTime, "time", K::Int, "read, no effect"},
    {BindId, "ID", K::Int, "read, no effect"},
    {BindPos, "pos", K::FloatPair, "read, no effect"},
};
// Shared by VarSet and VarAdd. Rows with a null name are reachable only through read_var_slot's
// indexed forms. For "fvar(2) = 1.5", "(2)" goes to slot 4 and "1.5" to slot 5. The index rows'
// absent text shows the written form, and the value rows carry none.
inline constexpr ParamDef var[] = {
    {VarSlotV, "v", K::Int, "not this form"},
    {VarSlotFv, "fv", K::Int, "not this form"},
    {VarSlotVarIndex, nullptr, K::Index, "var(n) = value"},
    {VarSlotVarValue, nullptr, K::Int, ""},
    {VarSlotFvarIndex, nullptr, K::Index, "fvar(n) = value"},
    {VarSlotFvarValue, nullptr, K::Float, ""},
    {VarSlotSysvarIndex, nullptr, K::Index, "sysvar(n) = value"},
    {VarSlotSysvarValue, nullptr, K::Int, ""},
    {VarSlotSysfvarIndex, nullptr, K::Index, "sysfvar(n) = value"},
    {VarSlotSysfvarValue, nullptr, K::Float, ""},
    {VarSlotValue, "value", K::Int, "nothing is set (with v or fv)"},
};
// v is the needed key. range takes an int pair, and per its absent text a single number means 0 up
// to it.
inline constexpr ParamDef var_random[] = {
    {RandomV, "v", K::Int, "nothing happens"},
    {RandomRange, "range", K::IntPair, "0, 1000 (one number: 0 to it)"},
};
// value and fvalue pick between the integer and float variables. first and last bound the range.
inline constexpr ParamDef var_range_set[] = {
    {RangeValue, "value", K::Int, "not this form"},
    {RangeFvalue, "fvalue", K::Float, "not this form"},
    {RangeFirst, "first", K::Int, "0"},
    {RangeLast, "last", K::Int, "the last variable"},
};
// Each key is an int pair, and a missing key adds 0, 0.
inline constexpr ParamDef width[] = {
    {WidthEdge, "edge", K::IntPair, "0, 0 added to the edge widths"},
    {WidthPlayer, "player", K::IntPair, "0, 0 added to the player widths"},
    {WidthValue, "value", K::IntPair, "0, 0 added to both"},
};
// anim is the needed key. The rest default to the values in their absent texts.
inline constexpr ParamDef explod[] = {
    {ExplodAnim, "anim", K::Anim, "nothing is made"},
    {ExplodId, "id", K::Int, "-1"},
    {ExplodPos, "pos", K::FloatPair, "0, 0"},
    {ExplodPostype, "postype", K::Word, "p1"},
    {ExplodFacing, "facing", K::Int, "1"},
    {ExplodVfacing, "vfacing", K::Int, "1"},
    {ExplodBindtime, "bindtime", K::Int, "0"},
    {ExplodVel, "vel", K::FloatPair, "0, 0"},
    {ExplodAccel, "accel", K::FloatPair, "0, 0"},
    {ExplodRandom, "random", K::IntPair, "0, 0"},
    {ExplodRemovetime, "removetime", K::Int, "-2 (when the animation ends)"},
    {ExplodSupermove, "supermove", K::Int, "0"},
    {ExplodSupermovetime, "supermovetime", K::Int, "0"},
    {ExplodPausemovetime, "pausemovetime", K::Int, "0"},
    {ExplodScale, "scale", K::FloatPair, "1, 1"},
    {ExplodSprpriority, "sprpriority", K::Int, "0"},
    {ExplodOntop, "ontop", K::Int, "0"},
    {ExplodShadow, "shadow", K::IntTriple, "0, 0, 0"},
    {ExplodOwnpal, "ownpal", K::Int, "0"},
    {ExplodRemoveongethit, "removeongethit", K::Int, "0"},
    {ExplodIgnorehitpause, "ignorehitpause", K::Int, "0"},
    {ExplodTrans, "trans", K::Int, "0"},
    {ExplodAlpha, "alpha", K::Int, "0"},
};
// attr is the needed key. Many absent texts name another key, such as guard.hittime falling back
// to ground.hittime. The reader leaves those slots unset and resolves none of them.
inline constexpr ParamDef hitdef[] = {
    {HdAttr, "attr", K::Attr, "the HitDef is switched off"},
    {HdHitflag, "hitflag", K::Flags, "MAF"},
    {HdGuardflag, "guardflag", K::Flags, "MAF"},
    {HdAffectteam, "affectteam", K::Word, "3012 (kept, no effect)"},
    {HdAnimtype, "animtype", K::Word, "Light"},
    {HdAirAnimtype, "air.animtype", K::Word, "animtype"},
    {HdAirType, "air.type", K::Word, "ground.type"},
    {HdAirHittime, "air.hittime", K::Int, "20"},
    {HdAirVelocity, "air.velocity", K::FloatPair, "0, 0"},
    {HdAirCornerpushVeloff, "air.cornerpush.veloff", K::Float, "ground.cornerpush.veloff"},
    {HdAirJuggle, "air.juggle", K::Int, "0"},
    {HdAirFall, "air.fall", K::Int, "fall"},
    {HdFall, "fall", K::Int, "0"},
    {HdFallAnimtype, "fall.animtype", K::Word, "Up if air.animtype is Up, else Back"},
    {HdFallXvelocity, "fall.xvelocity", K::Float, "the fighter's own x velocity"},
    {HdFallYvelocity, "fall.yvelocity", K::Float, "-4.5"},
    {HdFallRecover, "fall.recover", K::Int, "1"},
    {HdFallRecovertime, "fall.recovertime", K::Int, "4"},
    {HdFallDamage, "fall.damage", K::Int, "0"},
    {HdFallKill, "fall.kill", K::Int, "1"},
    {HdFallEnvshakeTime, "fall.envshake.time", K::Int, "0"},
    {HdFallEnvshakeFreq, "fall.envshake.freq", K::Float, "60"},
    {HdFallEnvshakeAmpl, "fall.envshake.ampl", K::Int, "-4"},
    {HdFallEnvshakePhase, "fall.envshake.phase", K::Float, "90 if the frequency is 90 or more, else 0"},
    {HdPriority, "priority", K::WordPair, "4, Hit"},
    {HdDamage, "damage", K::IntPair, "0, 0"},
    {HdPausetime, "pausetime", K::IntPair, "0, 0"},
    {HdGuardPausetime, "guard.pausetime", K::IntPair, "pausetime"},
    {HdGuardSparkno, "guard.sparkno", K::Spark, "the constants' guard spark"},
    {HdGuardSlidetime, "guard.slidetime", K::Int, "guard.hittime"},
    {HdGuardHittime, "guard.hittime", K::Int, "ground.hittime"},
    {HdGuardCtrltime, "guard.ctrltime", K::Int, "guard.slidetime"},
    {HdGuardDist, "guard.dist", K::Int, "the constants' attack.dist"},
    {HdGuardVelocity, "guard.velocity", K::FloatPair, "ground.velocity"},
    {HdGuardCornerpushVeloff, "guard.cornerpush.veloff", K::Float, "ground.cornerpush.veloff"},
    {HdGuardKill, "guard.kill", K::Int, "1"},
    {HdSparkno, "sparkno", K::Spark, "0"},
    {HdSparkxy, "sparkxy", K::IntPair, "0, 0"},
    {HdHitsound, "hitsound", K::Sound, "0, 0"},
    {HdGuardsound, "guardsound", K::Sound, "0, 0"},
    {HdGroundType, "ground.type", K::Word, "High"},
    {HdGroundSlidetime, "ground.slidetime", K::Int, "0"},
    {HdGroundHittime, "ground.hittime", K::Int, "0"},
    {HdGroundVelocity, "ground.velocity", K::FloatPair, "0, 0"},
    {HdGroundCornerpushVeloff, "ground.cornerpush.veloff", K::Float,
     "0 for an aerial attack, else 1.3 times guard.velocity's x"},
    {HdYaccel, "yaccel", K::Float, "0.35"},
    {HdAirguardCtrltime, "airguard.ctrltime", K::Int, "guard.ctrltime"},
    {HdAirguardVelocity, "airguard.velocity", K::FloatPair, "air.velocity times 1.5 and 0.5"},
    {HdAirguardCornerpushVeloff, "airguard.cornerpush.veloff", K::Float, "guard.cornerpush.veloff"},
    {HdDownBounce, "down.bounce", K::Int, "0"},
    {HdDownHittime, "down.hittime", K::Int, "0"},
    {HdDownVelocity, "down.velocity", K::FloatPair, "air.velocity"},
    {HdDownCornerpushVeloff, "down.cornerpush.veloff", K::Float, "ground.cornerpush.veloff"},
    {HdMindist, "mindist", K::IntPair, "none"},
    {HdMaxdist, "maxdist", K::IntPair, "none"},
    {HdSnap, "snap", K::IntPair, "none"},
    {HdP1sprpriority, "p1sprpriority", K::Int, "1"},
    {HdP2sprpriority, "p2sprpriority", K::Int, "0"},
    {HdP1facing, "p1facing", K::Int, "none"},
    {HdP1getp2facing, "p1getp2facing", K::Int, "none"},
    {HdP2facing, "p2facing", K::Int, "none"},
    {HdP1stateno, "p1stateno", K::Int, "none"},
    {HdP2stateno, "p2stateno", K::Int, "none"},
    {HdP2getp1state, "p2getp1state", K::Int, "1"},
    {HdForcestand, "forcestand", K::Int, "1 if ground.velocity's y is not 0, else 0"},
    {HdId, "id", K::Int, "0"},
    {HdChainID, "chainID", K::Int, "-1"},
    {HdNochainID, "nochainID", K::IntPair, "-1, -1"},
    {HdHitonce, "hitonce", K::Int, "1 for a throw, else 0"},
    {HdKill, "kill", K::Int, "1"},
    {HdUnnamed70, nullptr, K::Int, ""},
    {HdNumhits, "numhits", K::Int, "1"},
    {HdGetpower, "getpower", K::IntPair, "damage times the configuration's attack multiplier, then half"},
    {HdGivepower, "givepower", K::IntPair, "damage times the configuration's get-hit multiplier, then half"},
    {HdPalfxTime, "palfx.time", K::Int, "0"},
    {HdPalfxMul, "palfx.mul", K::IntTriple, "256, 256, 256"},
    {HdPalfxAdd, "palfx.add", K::IntTriple, "0, 0, 0"},
    {HdEnvshakeTime, "envshake.time", K::Int, "0"},
    {HdEnvshakeFreq, "envshake.freq", K::Float, "60"},
    {HdEnvshakeAmpl, "envshake.ampl", K::Int, "-4"},
    {HdEnvshakePhase, "envshake.phase", K::Float, "90 if the frequency is 90 or more, else 0"},
};

using R = ParamReading;
// The params of Gravity, HitFallDamage, HitFallVel, Null and Turn. With no rows, read_named_slot
// takes no line, so only ignorehitpause and persistent are kept from such a section.
inline constexpr std::span<const ParamDef> none{};

}  // namespace controller_rows

// find_controller scans these rows in order with same_word and returns the first match, so the
// alphabetical order is not needed for lookup. There are 36 rows for 35 codes because
// DefenceMulSet has two spellings.
inline constexpr ControllerDef controller_catalogue[] = {
    {"AssertSpecial", CtrlAssertSpecial, controller_rows::assert_special, controller_rows::R::ByName, nullptr,
     "sets up to three special flags for this tick; Intro (holds the round's start), NoWalk (state 20 is "
     "not entered) and NoAutoTurn (no turning to face the opponent) act, the other flags (Invisible to "
     "Unguardable) are accepted and have no effect"},
    {"AttackMulSet", CtrlAttackMulSet, controller_rows::value_float, controller_rows::R::ByName, "value",
     "sets the multiplier of the damage the fighter deals"},
    {"ChangeAnim", CtrlChangeAnim, controller_rows::change_anim, controller_rows::R::ByName, "value",
     "plays one of the fighter's own actions, from elem"},
    {"ChangeAnim2", CtrlChangeAnim2, controller_rows::change_anim, controller_rows::R::ByName, "value",
     "plays one of the opponent's actions, from elem (the fighter's own without an opponent)"},
    {"ChangeState", CtrlChangeState, controller_rows::change_state, controller_rows::R::ByName, "value",
     "enters a state of the states the fighter is in now; ctrl and anim override the state's header"},
    {"CtrlSet", CtrlCtrlSet, controller_rows::value_int, controller_rows::R::ByName, "value",
     "gives (non-zero) or takes away (0) control"},
    {"DefenceMulSet", CtrlDefenceMulSet, controller_rows::value_float, controller_rows::R::ByName, "value",
     "sets the divisor of the damage the fighter takes"},
    {"DefenseMulSet", CtrlDefenceMulSet, controller_rows::value_float, controller_rows::R::ByName, "value",
     "the same as DefenceMulSet"},
    {"Explod", CtrlExplod, controller_rows::explod, controller_rows::R::ByName, "anim",
     "starts a free-standing animation (a spark, a dust cloud) that moves and ends on its own"},
    {"Gravity", CtrlGravity, controller_rows::none, controller_rows::R::ByName, nullptr,
     "adds the constants' yaccel to the y speed"},
    {"HitDef", CtrlHitDef, controller_rows::hitdef, controller_rows::R::HitDef, "attr",
     "arms an attack: what it hits, how hard, and what it does to each side on hit and on guard"},
    {"HitFallDamage", CtrlHitFallDamage, controller_rows::none, controller_rows::R::ByName, nullptr,
     "takes the fall damage of the hit that knocked the fighter down"},
    {"HitFallSet", CtrlHitFallSet, controller_rows::hit_fall_set, controller_rows::R::ByName, nullptr,
     "changes whether the fighter falls from the hit, and the fall's velocities"},
    {"HitFallVel", CtrlHitFallVel, controller_rows::none, controller_rows::R::ByName, nullptr,
     "takes the fall velocities of the hit that knocked the fighter down"},
    {"HitVelSet", CtrlHitVelSet, controller_rows::hit_vel_set, controller_rows::R::ByName, nullptr,
     "takes the velocity of the hit received, on the axes whose key is non-zero"},
    {"LifeAdd", CtrlLifeAdd, controller_rows::life_add, controller_rows::R::ByName, "value",
     "adds to the life"},
    {"LifeSet", CtrlLifeSet, controller_rows::value_int, controller_rows::R::ByName, "value", "sets the life"},
    {"Null", CtrlNull, controller_rows::none, controller_rows::R::ByName, nullptr, "does nothing"},
    {"PlaySnd", CtrlPlaySnd, controller_rows::play_snd, controller_rows::R::ByName, "value",
     "plays a sound of the fighter's archive, or of the common archive with F"},
    {"PosAdd", CtrlPosAdd, controller_rows::xy, controller_rows::R::ByName, nullptr,
     "moves the fighter (x towards where it faces)"},
    {"PosSet", CtrlPosSet, controller_rows::xy, controller_rows::R::ByName, nullptr,
     "places the fighter (x from the camera's left edge)"},
    {"PowerAdd", CtrlPowerAdd, controller_rows::value_int, controller_rows::R::ByName, "value", "adds to the power"},
    {"PowerSet", CtrlPowerSet, controller_rows::value_int, controller_rows::R::ByName, "value", "sets the power"},
    {"SelfState", CtrlSelfState, controller_rows::change_state, controller_rows::R::ByName, "value",
     "enters one of the fighter's own states, even while it is in the opponent's"},
    {"SprPriority", CtrlSprPriority, controller_rows::value_int, controller_rows::R::ByName, "value",
     "sets the drawing order (higher in front)"},
    {"StateTypeSet", CtrlStateTypeSet, controller_rows::state_type_set, controller_rows::R::ByName, nullptr,
     "changes the state type, move type or physics"},
    {"TargetBind", CtrlTargetBind, controller_rows::target_bind, controller_rows::R::ByName, nullptr,
     "accepted; has no effect"},
    {"Turn", CtrlTurn, controller_rows::none, controller_rows::R::ByName, nullptr, "turns the fighter around"},
    {"VarAdd", CtrlVarAdd, controller_rows::var, controller_rows::R::Var, nullptr,
     "adds to one variable: v = n with value, fv = n with value, or var(n) = value (fvar, sysvar, sysfvar)"},
    {"VarRandom", CtrlVarRandom, controller_rows::var_random, controller_rows::R::ByName, "v",
     "sets an integer variable to a random number from the range's low end up to, not including, its high end"},
    {"VarRangeSet", CtrlVarRangeSet, controller_rows::var_range_set, controller_rows::R::ByName, nullptr,
     "sets the integer variables (value) or the float variables (fvalue) from first to last"},
    {"VarSet", CtrlVarSet, controller_rows::var, controller_rows::R::Var, nullptr,
     "sets one variable: v = n with value, fv = n with value, or var(n) = value (fvar, sysvar, sysfvar)"},
    {"VelAdd", CtrlVelAdd, controller_rows::xy, controller_rows::R::ByName, nullptr, "adds to the speed"},
    {"VelMul", CtrlVelMul, controller_rows::xy, controller_rows::R::ByName, nullptr, "multiplies the speed"},
    {"VelSet", CtrlVelSet, controller_rows::xy, controller_rows::R::ByName, nullptr, "sets the speed"},
    {"Width", CtrlWidth, controller_rows::width, controller_rows::R::ByName, nullptr,
     "widens the fighter for this tick: front and back, against the screen's edges and the other fighter"},
};

// Each parameter row sits at its own slot, so a reordered list cannot move a key to another slot.
consteval bool params_in_slot_order() {
    // Runs at compile time over every row of every controller and returns false at the first row
    // whose slot differs from its index.
    for (const ControllerDef& def : controller_catalogue)
        for (size_t i = 0; i < def.params.size(); ++i)
            if (def.params[i].slot != static_cast<int>(i)) return false;
    return true;
}
// A mismatch fails the build. Swapping the two rows of xy, for example, puts ParamY (1) at index
// 0, and compilation stops here.
static_assert(params_in_slot_order(), "a controller's parameter rows are out of slot order");

// The row of a type name (letter case ignored), or null.
const ControllerDef* find_controller(std::string_view name);
// The controller code of a type name, or ControllerNone.
int controller_code(std::string_view name);

// hitdef flag letters ("MAF", "HL-") into their bits; other characters are skipped.
int hit_flag_bits(std::string_view text);

// controller_parse.cpp: a "[State " section into its controller
void parse_controller(StateController& controller, const std::string* lines, int count);

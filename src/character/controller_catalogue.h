// controller_catalogue.h: the state controllers a character's states may hold: their codes,
// the named parameter slots of the larger ones, and the reading of one "[State " section.
#pragma once
#include <string>
#include <string_view>

#include "character/character.h"

// Controller codes, the values of StateController::type.
enum : int {
    CtrlAssertSpecial = 4009,
    CtrlAttackMulSet = 4011,
    CtrlChangeAnim = 4016,
    CtrlChangeAnim2 = 4017,
    CtrlChangeState = 4018,
    CtrlCtrlSet = 4020,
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
};

// Parameter slots of the HitDef controller, in order (slot 70 has no key).
enum : int {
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
    HitDefSlotCount
};

// Parameter slots of VarSet and VarAdd: the whole-word keys, then the four indexed forms, each
// an index tree and a value tree.
enum : int {
    VarSlotV, VarSlotFv,
    VarSlotVarIndex, VarSlotVarValue,
    VarSlotFvarIndex, VarSlotFvarValue,
    VarSlotSysvarIndex, VarSlotSysvarValue,
    VarSlotSysfvarIndex, VarSlotSysfvarValue,
    VarSlotValue,
    VarSlotCount
};

// Parameter slots of the Explod controller, in order.
enum : int {
    ExplodAnim, ExplodId, ExplodPos, ExplodPostype, ExplodFacing, ExplodVfacing, ExplodBindtime,
    ExplodVel, ExplodAccel, ExplodRandom, ExplodRemovetime, ExplodSupermove, ExplodSupermovetime,
    ExplodPausemovetime, ExplodScale, ExplodSprpriority, ExplodOntop, ExplodShadow, ExplodOwnpal,
    ExplodRemoveongethit, ExplodIgnorehitpause, ExplodTrans, ExplodAlpha,
    ExplodSlotCount
};

// hitdef flag letters ("MAF", "HL-") into their bits; other characters are skipped.
int hit_flag_bits(std::string_view text);

// controller_parse.cpp: a "[State " section into its controller
void parse_controller(StateController& controller, const std::string* lines, int count);
// The controller code of a type name (letter case ignored), or ControllerNone.
int controller_code(std::string_view name);

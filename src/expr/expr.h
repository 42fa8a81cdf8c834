// expr.h: the trigger and parameter language: compiled trees, the codes that
// character files can see, the parser and the two evaluators.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>


// ---------------------------------------------------------------------------
// Codes. Character files may write any of these numbers instead of the word.

// The value of every expression that fails, and the mark of a value not given.
constexpr int32_t UndefinedValue = 2000005019;
// The same number rounded to single precision.
constexpr float UndefinedFloat = 2000004992.0f;

// Node kinds.
enum : int {
    NodeEmpty = -1,        // compiled to nothing; has no value
    NodeInt = 8000,        // code = the value
    NodeText = 8001,       // text = the quoted text without its quotes
    NodeOperator = 8002,   // code = the operator; left (none when unary), right
    NodeName = 8003,       // code = the trigger or symbol; right = its argument
    NodeIfElse = 8004,     // items = condition, then-value, else-value
    NodeFloat = 8005,      // fvalue = the value
    NodeInterval = 8009,   // left, right = integer bounds, both included
    NodePair = 8010,       // left, right = integers
    NodePairF = 8011,      // the same, written with a leading F
    NodeCommaList = 8012,  // code = item count; right = a value list
    NodeConst = 8013,      // code = the constant
    NodeValueList = 8015,  // items = the item trees
    NodeCodeList = 8016,   // code = item count; right = a value list
};

// Result types.
enum : int {
    ExprUnknown = -1,
    ExprInt = 8000,
    ExprText = 8001,
    ExprFloat = 8005,
};

// Operator codes. "~" has none: it compiles to nothing.
enum : int {
    OpNotEqual = 7000,
    OpEqual = 7001,
    OpGreater = 7002,
    OpLess = 7003,
    OpGreaterEqual = 7004,
    OpLessEqual = 7005,
    OpOr = 7006,
    OpAnd = 7007,
    OpXor = 7008,
    OpAdd = 7009,
    OpSub = 7010,  // binary minus, and unary minus (no left operand)
    OpMul = 7011,
    OpDiv = 7012,
    OpMod = 7013,
    OpNot = 7020,
};

// Type letters: state type (S, C, A, L), move type (A, I, H), physics (S, C, A, N).
enum : int {
    TypeS = 3001,  // standing
    TypeA = 3002,  // air; as a move type, attacking
    TypeC = 3003,  // crouching
    TypeL = 3004,  // lying
    TypeI = 3005,  // idle
    TypeH = 3006,  // being hit
    TypeN = 3007,  // no physics
    TypeU = 3008,  // unchanged: the field keeps its value
    TypeT = 3009,
    TypeP = 3010,
    TypeF = 3013,  // the common fight effects' prefix letter
};

// Hit words and the symbols that only controllers read.
enum : int {
    HitLight = 2200,
    HitMedium = 2201,  // also written Med
    HitHard = 2202,
    HitBack = 2203,
    HitUp = 2204,
    HitDiagUp = 2205,
    PriorityHit = 2206,
    PriorityDodge = 2207,
    PriorityMiss = 2208,
    GroundHigh = 2209,
    GroundLow = 2210,
    GroundTrip = 2211,
    SymbolNone = 999,
    PosP1 = 2300,
    PosP2 = 2301,
    PosFront = 2302,
    PosLeft = 2304,
    PosRight = 2305,
};

// AssertSpecial flags, in the order of the Player's special flags.
enum : int {
    FlagIntro = 9000,
    FlagInvisible,
    FlagRoundNotOver,
    FlagNoBarDisplay,
    FlagNoBG,
    FlagNoFG,
    FlagNoStandGuard,
    FlagNoCrouchGuard,
    FlagNoAirGuard,
    FlagNoAutoTurn,
    FlagNoJuggleCheck,
    FlagNoKOSnd,
    FlagNoKOSlow,
    FlagNoShadow,
    FlagGlobalNoShadow,
    FlagNoMusic,
    FlagNoWalk,
    FlagTimerFreeze,
    FlagUnguardable,  // 9018
};
constexpr int SpecialFlagCount = FlagUnguardable - FlagIntro + 1;

// Trigger names.
enum : int {
    TrigAbs = 1001,
    TrigAlive = 1003,
    TrigAnim = 1004,
    TrigAnimElem = 1005,
    TrigAnimElemTime = 1007,
    TrigAnimExist = 1008,
    TrigAnimTime = 1009,
    TrigBackEdgeBodyDist = 1013,
    TrigBackEdgeDist = 1014,
    TrigCanRecover = 1015,
    TrigCeil = 1016,
    TrigCommand = 1017,
    TrigCtrl = 1020,
    TrigFacing = 1024,
    TrigFloor = 1025,
    TrigFrontEdgeBodyDist = 1026,
    TrigFrontEdgeDist = 1027,
    TrigFVar = 1028,
    TrigGetHitVar = 1030,
    TrigHitFall = 1033,
    TrigHitOver = 1034,
    TrigHitShakeOver = 1036,
    TrigLife = 1043,
    TrigLifeMax = 1044,
    TrigMoveContact = 1050,
    TrigMoveGuarded = 1051,
    TrigMoveHit = 1052,
    TrigMoveType = 1053,
    TrigMoveReversed = 1054,
    TrigNumExplod = 1057,
    TrigP2BodyDistX = 10640,
    TrigP2BodyDistY = 10641,
    TrigP2DistX = 10650,
    TrigP2DistY = 10651,
    TrigP2Life = 1066,
    TrigP2MoveType = 1067,
    TrigP2StateNo = 1069,
    TrigP2StateType = 1070,
    TrigPosX = 10760,
    TrigPosY = 10761,
    TrigPower = 1077,
    TrigPowerMax = 1078,
    TrigPrevStateNo = 1080,
    TrigRandom = 1088,
    TrigRoundNo = 1090,
    TrigRoundState = 1092,
    TrigSelfAnimExist = 1094,
    TrigStateNo = 1096,
    TrigStateType = 1097,
    TrigSysFVar = 1098,
    TrigSysVar = 1099,
    TrigTime = 1104,  // also StateTime
    TrigVar = 1107,
    TrigVelX = 11080,
    TrigVelY = 11081,
    TrigXVelAdd = 1201,
    TrigYVelAdd = 1202,
};

// GetHitVar field names.
enum : int {
    FieldType = 2001,
    FieldAnimType = 2105,
    FieldAirType = 2117,
    FieldGroundType = 2116,
    FieldDamage = 2109,
    FieldHitCount = 1031,
    FieldFallCount = 1209,
    FieldHitShakeTime = 1210,
    FieldHitTime = 1211,
    FieldSlideTime = 1212,
    FieldCtrlTime = 1213,
    FieldRecoverTime = 1214,
    FieldXOff = 1215,
    FieldYOff = 1216,
    FieldZOff = 1217,
    FieldXVel = 1218,
    FieldYVel = 1219,
    FieldYAccel = 6103,
    FieldChainID = 2158,
    FieldGuarded = 1220,
    FieldFall = 2147,
    FieldFallDamage = 2152,
    FieldFallXVel = 1221,
    FieldFallYVel = 1222,
    FieldFallRecover = 2150,
    FieldFallRecoverTime = 2151,
    FieldFallKill = 2163,
    FieldFallEnvShakeTime = 2174,
    FieldFallEnvShakeFreq = 2175,
    FieldFallEnvShakeAmpl = 2176,
    FieldFallEnvShakePhase = 2177,
};

// const(...) names. 6001 to 6022 are the [Velocity] values in their stored order.
enum : int {
    ConstVelocityFirst = 6001,
    ConstVelocityLast = 6022,
    ConstYAccel = 6103,
    ConstGroundBack = 6203,
    ConstGroundFront = 6204,
    ConstAirBack = 6205,
    ConstAirFront = 6206,
    ConstHeight = 6207,
    ConstHeadPosX = 6211,
    ConstHeadPosY = 6212,
    ConstMidPosX = 6213,
    ConstMidPosY = 6214,
};

// ---------------------------------------------------------------------------
// parser.cpp: compiling a value text into a tree

struct TriggerDef;
struct ExprNode;
using ExprTree = std::unique_ptr<ExprNode>;

// One node; it owns its children and its payload.
struct ExprNode {
    int kind = NodeEmpty;
    int value_type = ExprUnknown;
    // Payload, by kind: the integer value, operator, name or constant code, or the item count.
    int32_t code = 0;
    float fvalue = 0.0f;           // float literal
    std::string text;              // quoted text
    std::vector<ExprTree> items;   // ifelse (three trees, any may be null) or value list
    const TriggerDef* trigger = nullptr;  // names: the catalogue row, resolved when compiled
    ExprTree left;
    ExprTree right;
};

// Nesting deeper than this (brackets, or operators splitting one another) is
// refused with a message; the text then compiles to nothing.
constexpr int MaxExprDepth = 400;

// Never null: a text that matches no rule gives a node of kind NodeEmpty.
ExprTree parse_expression(std::string_view text);

// What a text held that the parser could not read, for --check, which reads each value again
// to say where and why. The tree is the same with or without notes.
struct ParseNotes {
    std::vector<std::string> unread;  // pieces that match no form: an unknown name, "x=-1"
    int missing_operands = 0;         // operators with nothing on a side that needs a value
};
ExprTree parse_expression(std::string_view text, ParseNotes* notes);
void free_expression(ExprTree& node);

// ---------------------------------------------------------------------------
// catalogue.cpp: the catalogue of names and symbols (trigger_catalogue.h holds its rows)

struct TriggerDef {
    const char* name;
    int code;
    int value_type;       // ExprInt, ExprFloat, ExprText, or ExprUnknown for "the argument's type"
    bool takes_argument;  // recognised by its first characters; the rest is the argument
    bool own_value = false;  // a symbol whose value is its own code
};

// The catalogue row whose name is the whole text (or its prefix, for names
// that take an argument), letter case ignored; null when none matches.
const TriggerDef* find_trigger(std::string_view text);

// const(...) names: the code for a name already stripped of spaces (such as
// "const(size.height)"), or 0. type_out receives ExprInt or ExprFloat.
int find_constant(std::string_view name, int& type_out);

// One const(...) name, written as the files write it, with the code and type it compiles to.
struct ConstantDef {
    const char* name;
    int code;
    int value_type;
};
// Every const(...) name, in the order they are tried; the authors' reference lists them.
std::span<const ConstantDef> constant_catalogue();

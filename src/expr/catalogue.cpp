// catalogue.cpp: looking names up in the trigger catalogue and the const(...) names.
#include "deffile/deffile.h"
#include "expr/expr.h"
#include "expr/trigger_catalogue.h"

namespace {

// find_constant scans this table in order. Names are stored without spaces, because the parser
// strips spaces before looking one up. Two pairs share a code: jump.neu.y and jump.y both give
// 6008, and airjump.neu.y and airjump.y both give 6018.
constexpr ConstantDef Constants[] = {
    {"const(velocity.walk.fwd.x)", 6001, ExprFloat},
    {"const(velocity.walk.back.x)", 6002, ExprFloat},
    {"const(velocity.run.fwd.x)", 6003, ExprFloat},
    {"const(velocity.run.fwd.y)", 6004, ExprFloat},
    {"const(velocity.run.back.x)", 6005, ExprFloat},
    {"const(velocity.run.back.y)", 6006, ExprFloat},
    {"const(velocity.jump.neu.x)", 6007, ExprFloat},
    {"const(velocity.jump.neu.y)", 6008, ExprFloat},
    {"const(velocity.jump.y)", 6008, ExprFloat},
    {"const(velocity.jump.back.x)", 6009, ExprFloat},
    {"const(velocity.jump.back.y)", 6010, ExprFloat},
    {"const(velocity.jump.fwd.x)", 6011, ExprFloat},
    {"const(velocity.jump.fwd.y)", 6012, ExprFloat},
    {"const(velocity.runjump.back.x)", 6013, ExprFloat},
    {"const(velocity.runjump.back.y)", 6014, ExprFloat},
    {"const(velocity.runjump.fwd.x)", 6015, ExprFloat},
    {"const(velocity.runjump.fwd.y)", 6016, ExprFloat},
    {"const(velocity.airjump.neu.x)", 6017, ExprFloat},
    {"const(velocity.airjump.neu.y)", 6018, ExprFloat},
    {"const(velocity.airjump.y)", 6018, ExprFloat},
    {"const(velocity.airjump.back.x)", 6019, ExprFloat},
    {"const(velocity.airjump.back.y)", 6020, ExprFloat},
    {"const(velocity.airjump.fwd.x)", 6021, ExprFloat},
    {"const(velocity.airjump.fwd.y)", 6022, ExprFloat},
    {"const(movement.yaccel)", ConstYAccel, ExprFloat},
    {"const(size.ground.back)", ConstGroundBack, ExprInt},
    {"const(size.ground.front)", ConstGroundFront, ExprInt},
    {"const(size.air.back)", ConstAirBack, ExprInt},
    {"const(size.air.front)", ConstAirFront, ExprInt},
    {"const(size.height)", ConstHeight, ExprInt},
    {"const(size.head.pos.x)", ConstHeadPosX, ExprInt},
    {"const(size.head.pos.y)", ConstHeadPosY, ExprInt},
    {"const(size.mid.pos.x)", ConstMidPosX, ExprInt},
    {"const(size.mid.pos.y)", ConstMidPosY, ExprInt},
};

}  // namespace

// Scans the catalogue in order and returns the first row that matches. A row that takes an
// argument matches any text that begins with its name, so when two such names share a start, the
// one placed earlier decides what the text means.
const TriggerDef* find_trigger(std::string_view text) {
    for (const TriggerDef& def : TriggerCatalogue) {
        const std::string_view name = def.name;
        // Passing the name's full length means the whole name must begin the text; the rest of the
        // text is left for the argument.
        if (def.takes_argument ? starts_with_word(text, name, int(name.size())) : same_word(text, name)) return &def;
    }
    return nullptr;
}

// A view of the same table that find_constant searches, in the same order.
std::span<const ConstantDef> constant_catalogue() { return Constants; }

// On a miss this returns 0 and leaves type_out as it was; none of the table's codes is 0, so
// callers can test the code alone.
int find_constant(std::string_view name, int& type_out) {
    for (const ConstantDef& def : Constants) {
        if (same_word(name, def.name)) {
            type_out = def.value_type;
            return def.code;
        }
    }
    return 0;
}

// expr_eval_internal.h: what the evaluators take from the trigger readers.
#pragma once
#include <array>
#include <cstdint>

#include "expr/expr.h"
#include "expr/trigger_catalogue.h"

struct Player;

using IntReader = int32_t (*)(const Player& player, const ExprNode& node);
using FloatReader = float (*)(const Player& player, const ExprNode& node);

// What a catalogue row reads from a fighter; both null for a name with no value.
struct TriggerReaders {
    IntReader int_value = nullptr;
    FloatReader float_value = nullptr;
};
// By catalogue row: a node compiled from a name points at its row (expr/trigger_catalogue.h).
extern const std::array<TriggerReaders, TriggerCatalogueSize> TriggerReadersByRow;
inline const TriggerReaders& trigger_readers(const TriggerDef& def) { return TriggerReadersByRow[size_t(&def - TriggerCatalogue)]; }

// Values of const(...) codes from the fighter's character; undefined for a
// code of the other type, or without a character.
int32_t constant_int(const Player& player, int code);
float constant_float(const Player& player, int code);

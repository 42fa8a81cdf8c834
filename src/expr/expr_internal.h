// expr_internal.h: what the evaluators take from the trigger catalogue.
#pragma once
#include <cstdint>

struct Player;

// Values of const(...) codes from the fighter's character; undefined for a
// code of the other type, or without a character.
int32_t constant_int(const Player& player, int code);
float constant_float(const Player& player, int code);

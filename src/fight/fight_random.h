// fight_random.h: the fight's own random generator. It gives, for a seed, the numbers the C
// library's rand gives on the systems the engine ships for (an additive feedback generator
// over 31 words), so that a seeded run draws what it always drew, and it is a plain value, so
// that saving a fight saves where its draws stand.
#pragma once
#include <cstdint>

constexpr int32_t FightRandomMax = 2147483647;

// All zero until seeded.
struct FightRandom {
    int32_t words[31] = {};
    int32_t front = 3;  // the word the next draw updates (it adds the word `rear` points at)
    int32_t rear = 0;
    bool operator==(const FightRandom&) const = default;
};

// Seed 0 counts as 1, as the C library does.
void fight_random_seed(FightRandom& random, uint32_t seed);
// 0 to FightRandomMax.
int32_t fight_random_next(FightRandom& random);

// Unseeded, the C library draws as if seeded with 1.
FightRandom fight_random_seeded(uint32_t seed);

// The fight's generator, fight_state.random (fight/fight_state.h). Seeded at start-up from
// --seed (or the time).
extern FightRandom& fight_random;
inline int32_t fight_rand() { return fight_random_next(fight_random); }

// fight_random.cpp: the fight's random generator.
#include "fight/fight_random.h"

namespace {

constexpr int32_t Degree = 31;   // words of feedback
constexpr int32_t Separation = 3;

}  // namespace

FightRandom fight_random_seeded(uint32_t seed) {
    FightRandom random;
    fight_random_seed(random, seed);
    return random;
}

void fight_random_seed(FightRandom& random, uint32_t seed) {
    if (seed == 0) seed = 1;
    // The first 31 words: 16807 times the previous word modulo 2^31 - 1, computed in parts
    // so that nothing overflows 32 bits.
    int32_t word = static_cast<int32_t>(seed);
    random.words[0] = word;
    for (int i = 1; i < Degree; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += FightRandomMax;
        random.words[i] = word;
    }
    random.front = Separation;
    random.rear = 0;
    // The first 310 draws are thrown away.
    for (int i = 0; i < Degree * 10; ++i) fight_random_next(random);
}

int32_t fight_random_next(FightRandom& random) {
    // Unsigned: the sum wraps modulo 2^32 as the words are meant to.
    const uint32_t sum = static_cast<uint32_t>(random.words[random.front]) +
                         static_cast<uint32_t>(random.words[random.rear]);
    random.words[random.front] = static_cast<int32_t>(sum);
    if (++random.front >= Degree) {
        random.front = 0;
        ++random.rear;
    } else if (++random.rear >= Degree) {
        random.rear = 0;
    }
    return static_cast<int32_t>(sum >> 1);
}

#include <cstdlib>

#include <gtest/gtest.h>

#include "fight/fight_random.h"

// Seeded runs and the tests built on them were written against the C library's rand: the
// fight's generator must draw the same numbers for every seed, including those the library
// treats specially (0) or that do not fit a signed word.
TEST(FightRandom, DrawsWhatTheCLibraryDrawsForTheSameSeed) {
    const uint32_t seeds[] = {0u, 1u, 2u, 42u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                              4294967295u, 1765800000u};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        FightRandom random;
        fight_random_seed(random, seed);
        for (int draw = 0; draw < 2000; ++draw) ASSERT_EQ(fight_random_next(random), std::rand()) << "draw " << draw;
    }
}

TEST(FightRandom, ACopyDrawsWhatTheOriginalDrawsFromThere) {
    FightRandom random;
    fight_random_seed(random, 7);
    for (int i = 0; i < 45; ++i) fight_random_next(random);  // past a wrap of both positions
    FightRandom copy = random;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(fight_random_next(copy), fight_random_next(random));
}

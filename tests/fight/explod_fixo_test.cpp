// explod_fixo_test.cpp: the Fixo fighter's special move, as its state file writes it: a shout
// from its own sounds on the state's first tick, and a spark explod on the action's second
// frame that stands in front of it for its removetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/fight.h"
#include "fixture_character.h"

namespace {

TEST(ExplodFixo, SpecialMoveShoutsAndLeavesASparkForItsRemovetime) {
    fixture::Duel duel("explod_fixo");
    sample_starts.clear();
    duel.p1.x_pos = 40;
    change_state(duel.p1, 210);
    int created_at = -1;
    int gone_at = -1;
    for (int tick = 1; tick <= 40 && gone_at < 0; ++tick) {
        duel.tick();
        const int count = explod_count(duel.p1);
        if (count == 1 && created_at < 0) {
            created_at = tick;
            EXPECT_EQ(duel.p1.elemno, 1) << "made on the action's second frame";
            const Explod& e = duel.p1.explods.front();
            EXPECT_EQ(e.anim, 220);
            EXPECT_EQ(e.sprpriority, 3);
            EXPECT_FLOAT_EQ(e.x, duel.p1.x_pos + 30);
            EXPECT_FLOAT_EQ(e.y, -50.0f);
            EXPECT_EQ(e.sprites, &duel.entry->data->sprites);
        }
        if (count == 0 && created_at >= 0) gone_at = tick;
    }
    ASSERT_GE(created_at, 0);
    EXPECT_EQ(gone_at - created_at, 21);  // 20 updates counting down, removed by the next
    EXPECT_EQ(duel.p1.stateno, 0);        // the move ended first; its spark outlived it
    // Asked for where it stands, 40 right of the screen's centre: 128 + 40 x 128 / 160.
    EXPECT_EQ(sample_starts, (std::vector<SampleStart>{{&duel.entry->data->sounds, 1, 0, 128, 160, 1000, 0, 1}}));
    sample_starts.clear();
    EXPECT_EQ(explod_count(duel.p2), 0);
}

}  // namespace

// explod_fixo_test.cpp: the Fixo fighter's special move, as its state file writes it: a shout
// from its own sounds on the state's first tick, and a spark explod on the action's second
// frame that stands in front of it for its removetime.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/sound.h"
#include "fixture_character.h"

namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(ExplodFixo, SpecialMoveShoutsAndLeavesASparkForItsRemovetime) {
    fixture::Duel duel("explod_fixo");
    const std::string log = (fixture::fresh_dir("explod_fixo_log") / "sounds.log").string();
    std::string error;
    ASSERT_TRUE(open_sound_log(log, error)) << error;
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
    close_sound_log();
    ASSERT_GE(created_at, 0);
    EXPECT_EQ(gone_at - created_at, 21);  // 20 updates counting down, removed by the next
    EXPECT_EQ(duel.p1.stateno, 0);        // the move ended first; its spark outlived it
    // Heard where it stands, 40 right of the screen's centre: 128 + 40 x 128 / 160.
    EXPECT_EQ(read_lines(log), (std::vector<std::string>{"0 p1 1 0 128 160 1000 0"}));
    EXPECT_EQ(explod_count(duel.p2), 0);
}

}  // namespace

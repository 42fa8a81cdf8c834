// constants_test.cpp: the constant sections of a state file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "character/character.h"

namespace {

struct Case {
    const char* text;
    std::function<void(const CharacterData&)> check;
};

TEST(Constants, SectionsAndValueForms) {
    const Case cases[] = {
        {"[Data]\nlife = 1200\npower=5000\nliedown.time   =   40\n",
         [](const CharacterData& d) {
             EXPECT_EQ(d.life, 1200);
             EXPECT_EQ(d.power, 5000);
             EXPECT_EQ(d.liedown_time, 40);
         }},
        {"[Velocity]\nrun.fwd = 4.6, 2\nrun.back = -4.5\nwalk.fwd = 2.4, 9\njump.neu = 0,-8.4\n",
         [](const CharacterData& d) {
             EXPECT_FLOAT_EQ(d.velocity[VelRunFwdX], 4.6f);
             EXPECT_FLOAT_EQ(d.velocity[VelRunFwdY], 2.0f);
             EXPECT_FLOAT_EQ(d.velocity[VelRunBackX], -4.5f);
             EXPECT_FLOAT_EQ(d.velocity[VelRunBackY], 0.0f);  // no comma: second number 0
             EXPECT_FLOAT_EQ(d.velocity[VelWalkFwdX], 2.4f);
             EXPECT_FLOAT_EQ(d.velocity[VelWalkBackX], 0.0f);  // walk.fwd has no y to spill into
             EXPECT_FLOAT_EQ(d.velocity[VelJumpNeuY], -8.4f);
         }},
        {"[Size]\nhead.pos = -5, -90\nmid.pos = 7\ndraw.offset = 3,.5\nheight = 60\n",
         [](const CharacterData& d) {
             EXPECT_EQ(d.head_pos_x, -5);
             EXPECT_EQ(d.head_pos_y, -90);
             EXPECT_EQ(d.mid_pos_x, 7);
             EXPECT_EQ(d.mid_pos_y, 0);
             EXPECT_EQ(d.draw_offset_x, 3);
             EXPECT_EQ(d.draw_offset_y, 5);  // integers start at the first digit after the comma
             EXPECT_EQ(d.height, 60);
             EXPECT_EQ(d.xscale, 0.0f);      // no XSCALE line
         }},
        {"[Size]\nproj.doscale = 1\n", [](const CharacterData& d) { EXPECT_EQ(d.proj_doscale, 1); }},
        {"[Size]\nproj.doscale = 2\n", [](const CharacterData& d) { EXPECT_EQ(d.proj_doscale, 0); }},
        {"[Movement]\nyaccel = .44\nstand.friction = 0.85\nairjump.num = 2\n",
         [](const CharacterData& d) {
             EXPECT_FLOAT_EQ(d.yaccel, 0.44f);
             EXPECT_FLOAT_EQ(d.stand_friction, 0.85f);
             EXPECT_EQ(d.airjump_num, 2);
         }},
        // Floats are read without skipping blanks; a later line overwrites.
        {"[Movement]\nyaccel = 1\nyaccel = 2.5\n", [](const CharacterData& d) { EXPECT_FLOAT_EQ(d.yaccel, 2.5f); }},
        // The last key line before the next header is read; keys of other sections are not.
        {"[Data]\nattack = 90\n[Size]\nlife = 5\nxscale = 1.5\n",
         [](const CharacterData& d) {
             EXPECT_EQ(d.attack, 90);
             EXPECT_EQ(d.life, 1000);
             EXPECT_FLOAT_EQ(d.xscale, 1.5f);
         }},
        // Keys before any header and sections of other kinds are skipped.
        {"life = 1\n[Statedef 0]\nlife = 2\n[data]\nPOWER = 10\n",
         [](const CharacterData& d) {
             EXPECT_EQ(d.life, 1000);
             EXPECT_EQ(d.power, 10);
         }},
    };
    for (const Case& c : cases) {
        CharacterData data;
        EXPECT_TRUE(load_constants(data, def_file_from_text(c.text))) << c.text;
        SCOPED_TRACE(c.text);
        c.check(data);
    }
}

TEST(Constants, InitialValues) {
    CharacterData data;
    EXPECT_EQ(data.life, 1000);
    EXPECT_EQ(data.power, 3000);
    EXPECT_EQ(data.attack, 0);
    EXPECT_EQ(data.ground_front, 0);
    EXPECT_EQ(data.loader_stateno, StatedefFree);
    for (float v : data.velocity) EXPECT_EQ(v, 0.0f);
}

TEST(Constants, AnEmptyFileReportsFailure) {
    CharacterData data;
    EXPECT_FALSE(load_constants(data, DefFile{}));
}

}  // namespace

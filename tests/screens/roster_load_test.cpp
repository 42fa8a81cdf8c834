// The roster file: character names into DEF files, cells and the capacity, missing
// characters, portraits, the per-character options and their messages, stage slots and
// [Options]; the two faults that end the program are returned here (the binary's exit is
// tested end to end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

// Each accepted name becomes a path under chars/. A bare name is read as a folder holding a DEF of
// the same name, and a name with a slash must end in .def. A bare name with .def, or a path
// without it, is refused. Letter case stays as written, so HeRo gives chars/HeRo/HeRo.def.
TEST(RosterNames, BareAndPathNamesGiveTheSameDef) {
    struct Case {
        const char* name;
        bool accepted;
        std::string fullname;
    };
    const std::vector<Case> cases = {
        {"hero", true, "chars/hero/hero.def"},
        {"hero/hero.def", true, "chars/hero/hero.def"},
        {"HeRo", true, "chars/HeRo/HeRo.def"},
        {"team/hero/other.def", true, "chars/team/hero/other.def"},
        {"hero.def", false, ""},
        {"hero/hero", false, ""},
    };
    // For refused names only the return value is checked; the FileName is left unexamined.
    for (const Case& c : cases) {
        FileName def;
        EXPECT_EQ(roster_def_file(def, c.name), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(def.fullname, c.fullname) << c.name;
        }
    }
    // The directory keeps its trailing slash and the extension has no dot.
    FileName def;
    ASSERT_TRUE(roster_def_file(def, "hero"));
    EXPECT_EQ(def.dir, "chars/hero/");
    EXPECT_EQ(def.ext, "def");
}

// The capacity is rows times columns. A zero or negative side gives 0, and a product past int32
// (100000 x 100000 = 10^10) stops at INT32_MAX instead of wrapping.
TEST(RosterCapacity, GridSizeWithoutOverflow) {
    struct Case {
        int32_t rows, columns, capacity;
    };
    const std::vector<Case> cases = {
        {2, 4, 8}, {0, 5, 0}, {3, -1, 0}, {-2, -3, 0}, {100000, 100000, INT32_MAX}, {25, 40, 1000}, {1, 1001, 1001},
    };
    for (const Case& c : cases) {
        MotifSelectInfo s;
        s.rows = c.rows;
        s.columns = c.columns;
        EXPECT_EQ(roster_capacity(s), c.capacity) << c.rows << " x " << c.columns;
    }
}

using RosterFile = ScratchGame;

TEST_F(RosterFile, SevenLinesInTenCellsAndTheEleventhIgnored) {
    write_character("hero", "The Hero");
    std::string text = "[Characters]\n";
    for (int i = 0; i < 11; ++i) text += (i == 2 ? "hero\n" : "ghost" + std::to_string(i) + "\n");
    write_text("select.def", text);
    RosterRecord roster;
    ErrorCapture errors;
    ASSERT_EQ(read_roster(roster, file("select.def"), 10), RosterStatus::Loaded);
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(roster.capacity, 10);
    ASSERT_EQ(roster.entries.size(), 10u);
    EXPECT_EQ(roster.count, 10);  // missing characters count too
    // Only the cell whose DEF exists gets character info and the display name from that DEF.
    EXPECT_EQ(roster.entries[2].info != nullptr, true);
    EXPECT_EQ(roster.entries[2].displayname, "The Hero");
    // A missing character keeps a null info but still holds its DEF path.
    EXPECT_EQ(roster.entries[0].info, nullptr);
    EXPECT_EQ(roster.entries[0].def.fullname, "chars/ghost0/ghost0.def");
    EXPECT_EQ(roster.entries[9].def.fullname, "chars/ghost9/ghost9.def");

    RosterRecord seven;
    // Blank and comment lines take no cell, and [ExtraStages] ends the character list. So hero,
    // hero/hero.def and a to e fill cells 0 to 6.
    write_text("seven.def", "[Characters]\nhero\n\n; a comment line\nhero/hero.def\na\nb\nc\nd\ne\n[ExtraStages]\n");
    ASSERT_EQ(read_roster(seven, file("seven.def"), 10), RosterStatus::Loaded);
    EXPECT_EQ(seven.count, 7);
    // hero/hero.def names the same DEF as the bare hero, so it loads too.
    EXPECT_NE(seven.entries[1].info, nullptr);
    // Cells past the last line stay with an empty DEF name.
    for (int cell = 7; cell < 10; ++cell) EXPECT_TRUE(seven.entries[size_t(cell)].def.fullname.empty()) << cell;
}

// write_character gives hero portraits 9000,0 (6 x 5, axis 3,3) and 9000,1 (20 x 30, axis 7,7);
// plain's archive holds only sprite 0,0.
TEST_F(RosterFile, PortraitsComeFromTheCharactersArchive) {
    write_character("hero", "Hero");
    write_character("plain", "Plain", false);
    write_text("select.def", "[Characters]\nhero\nplain\n");
    RosterRecord roster;
    ASSERT_EQ(read_roster(roster, file("select.def"), 4), RosterStatus::Loaded);
    const RosterEntry& hero = roster.entries[0];
    EXPECT_EQ(hero.smallportrait.group, 9000);
    EXPECT_EQ(hero.smallportrait.number, 0);
    EXPECT_EQ(hero.bigportrait.number, 1);
    // Drawn by their corners, whatever axis the archive gave them.
    EXPECT_EQ(hero.bigportrait.axis_x, 0);
    EXPECT_EQ(hero.bigportrait.axis_y, 0);
    BitmapPtr big = decode_sprite_pcx(hero.bigportrait);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->w, 20);
    EXPECT_EQ(big->h, 30);
    // A character without portrait sprites still loads; its portraits simply carry no image data.
    const RosterEntry& plain = roster.entries[1];
    EXPECT_NE(plain.info, nullptr);
    EXPECT_EQ(plain.smallportrait.pcx_data, nullptr);
    EXPECT_EQ(plain.bigportrait.pcx_data, nullptr);
}

// Each line is read into a one-cell roster. After the name come, comma separated, a stage, then
// named options.
TEST_F(RosterFile, CharacterOptionsAndTheirMessages) {
    write_character("hero", "Hero");
    struct Case {
        const char* line;
        bool (*holds)(const RosterEntry&);
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"hero, stages/dojo.def, music = sound/hero.mp3, includestage = 0, order = 3",
         [](const RosterEntry& e) {
             return e.stage.fullname == "stages/dojo.def" && e.music.fullname == "sound/hero.mp3" && e.includestage == 0 &&
                    e.order == 3; },
         {}},
        {"hero, order=11", [](const RosterEntry& e) { return e.order == 11; },
         {"wrong order value, check your select.def file : order=11"}},
        {"hero, ORDER = 0", [](const RosterEntry& e) { return e.order == 0; },
         {"wrong order value, check your select.def file : ORDER = 0"}},
        {"hero, , includestage = yes", [](const RosterEntry& e) { return e.includestage == 1; },
         {"no boolean value in yes"}},
        {"hero, random.def, colour = 3", [](const RosterEntry& e) {
             // An unknown option such as colour is ignored without a message. order 1 and
             // music_loop 1 are the defaults.
             return e.stage.fullname == "random.def" && e.order == 1 && e.music_loop == 1; }, {}},
        // A missing character keeps every default: its options are not read.
        {"nobody, order = 40", [](const RosterEntry& e) { return e.info == nullptr && e.order == 1; }, {}},
    };
    // The file is rewritten and a new roster and capture are made for each case, so messages never
    // carry over.
    for (const Case& c : cases) {
        write_text("select.def", std::string("[Characters]\n") + c.line + "\n");
        RosterRecord roster;
        ErrorCapture errors;
        ASSERT_EQ(read_roster(roster, file("select.def"), 1), RosterStatus::Loaded) << c.line;
        EXPECT_TRUE(c.holds(roster.entries[0])) << c.line;
        EXPECT_EQ(errors.messages, c.messages) << c.line;
    }
}

// More cells than 1000 and a malformed character name are the two faults returned. Both are
// reported, and the roster is not counted as loaded.
TEST_F(RosterFile, FaultsThatEndTheProgram) {
    write_character("hero", "Hero");
    struct Case {
        const char* text;
        int32_t capacity;
        RosterStatus status;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"[Characters]\nhero\n", 1001, RosterStatus::TooManyCells,
         {"Can't load so many characters, check columns and rows in your motif file"}},
        {"[Characters]\nhero\n", 1000, RosterStatus::Loaded, {}},
        {"[Characters]\nhero\nhero.def\n", 4, RosterStatus::BadCharacterName, {"check select.def"}},
        {"[Characters]\nhero/hero, order = 2\n", 4, RosterStatus::BadCharacterName, {"check select.def"}},
        // Past the capacity a line is not looked at, so its name cannot fault.
        {"[Characters]\nhero\nhero.def\n", 1, RosterStatus::Loaded, {}},
    };
    // The capacity is the third argument, taken as given rather than from the motif.
    for (const Case& c : cases) {
        write_text("select.def", c.text);
        RosterRecord roster;
        ErrorCapture errors;
        EXPECT_EQ(read_roster(roster, file("select.def"), c.capacity), c.status) << c.text << c.capacity;
        EXPECT_EQ(errors.messages, c.messages) << c.text << c.capacity;
    }
}

TEST_F(RosterFile, StagesOncePerFileInFileOrder) {
    write_stage("stages/dojo.def", "Dojo");
    write_stage("stages/pier.def", "Pier");
    write_text("select.def",
               "[ExtraStages]\nstages/dojo.def\nstages/missing.def\nstages/pier.def\nstages/dojo.def\n"
               "[Characters]\n[ExtraStages]\nSTAGES/DOJO.DEF\n");
    // The same file in other letters is the same slot, where the file system can open it.
    std::error_code ec;
    // The links let the upper-case path open the very same dojo.def; any error fails the test
    // before reading.
    std::filesystem::create_symlink("stages", "STAGES", ec);
    ASSERT_FALSE(ec);
    std::filesystem::create_symlink("dojo.def", "stages/DOJO.DEF", ec);
    ASSERT_FALSE(ec);
    RosterRecord roster;
    ErrorCapture errors;
    // A capacity of 0 gives no cells, so only the stage lines matter.
    ASSERT_EQ(read_roster(roster, file("select.def"), 0), RosterStatus::Loaded);
    EXPECT_TRUE(errors.messages.empty());
    // dojo twice, missing, pier and the upper-case dojo leave exactly two slots.
    ASSERT_EQ(roster.stages.size(), 2u);
    EXPECT_EQ(roster.stages[0].file.fullname, "stages/dojo.def");
    EXPECT_EQ(roster.stages[1].file.fullname, "stages/pier.def");
    ASSERT_NE(roster.stages[0].stage, nullptr);
    EXPECT_EQ(roster.stages[0].stage->name, "Dojo");
    EXPECT_EQ(roster.stages[1].stage->name, "Pier");
}

TEST_F(RosterFile, OptionsReadUpToTenCounts) {
    // For arcade, the -1 is dropped with a message and later counts close up, giving 6, 2, 3 and
    // then zeros. team's eleven counts keep only the first RosterMaxMatches.
    write_text("select.def", "[Options]\narcade.maxmatches = 6, -1,2,3\nteam.maxmatches=1,2,3,4,5,6,7,8,9,10,11\n");
    RosterRecord roster;
    ErrorCapture errors;
    ASSERT_EQ(read_roster(roster, file("select.def"), 0), RosterStatus::Loaded);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"a character's order can't be negative"});
    const int32_t arcade[RosterMaxMatches] = {6, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    const int32_t team[RosterMaxMatches] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < RosterMaxMatches; ++i) {
        EXPECT_EQ(roster.arcade_maxmatches[i], arcade[i]) << i;
        EXPECT_EQ(roster.team_maxmatches[i], team[i]) << i;
    }
}

// A roster file that is absent, or never named, still counts as loaded, with a message naming the
// file.
TEST_F(RosterFile, MissingFileGivesAnEmptyGridAndSaysWhichFile) {
    struct Case {
        FileName file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {file("data/absent.def"), "Can't find file: data/absent.def"},
        {FileName{}, "Can't find file: the motif names no roster file ([Files] select)"},
    };
    for (const Case& c : cases) {
        RosterRecord roster;
        ErrorCapture errors;
        // The grid still has as many empty cells as the capacity asks, with no characters counted
        // and no stages.
        ASSERT_EQ(read_roster(roster, c.file, 6), RosterStatus::Loaded);
        EXPECT_EQ(errors.messages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(roster.count, 0);
        EXPECT_EQ(roster.entries.size(), 6u);
        EXPECT_TRUE(roster.stages.empty());
    }
}

// A line that names the chars/ folder itself is read inside chars/ again: the message says what
// to write instead.
TEST(RosterNames, AMissingCharacterSaysWhatTheRosterExpects) {
    struct Case {
        const char* line;
        std::string message;
    };
    // Only a leading chars/ folder, in any letter case, brings the hint. charset/ is another
    // folder and gets the plain message.
    const std::vector<Case> cases = {
        {"rook", "Can't find character file chars/rook/rook.def"},
        {"rook/rook.def", "Can't find character file chars/rook/rook.def"},
        {"chars/rook/rook.def", "Can't find character file chars/chars/rook/rook.def: roster names are read "
                                "inside chars/, so write rook/rook.def, not chars/rook/rook.def"},
        {"Chars/team/rook.def", "Can't find character file chars/Chars/team/rook.def: roster names are read "
                                "inside chars/, so write team/rook.def, not Chars/team/rook.def"},
        {"charset/rook.def", "Can't find character file chars/charset/rook.def"},
    };
    for (const Case& c : cases) {
        FileName def;
        // roster_def_file accepts every line here; only the message tells them apart.
        ASSERT_TRUE(roster_def_file(def, c.line)) << c.line;
        EXPECT_EQ(missing_character_message(def), c.message) << c.line;
    }
}

}  // namespace

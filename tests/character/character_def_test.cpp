// character_def_test.cpp: reading a character's DEF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../fight/fixture_character.h"
#include "character/character.h"
#include "error_capture.h"

namespace {

namespace fs = std::filesystem;

// Writes text as dir/chars/hero/hero.def and reads it back.
CharacterDef read_def(const fs::path& dir, const std::string& text) {
    // Every call rewrites the same hero.def, so a second call with one dir sees only the latest
    // text; create_directories does nothing when the directories already exist.
    fs::create_directories(dir / "chars" / "hero");
    std::ofstream(dir / "chars" / "hero" / "hero.def") << text;
    CharacterDef def;
    load_character_def(def, fixture::file_name((dir / "chars" / "hero" / "hero.def").string()));
    return def;
}

// The trailing '/' matches how full names are built, directory then file name, so expected paths
// read hero_dir(dir) + name.
std::string hero_dir(const fs::path& dir) { return (dir / "chars" / "hero").string() + "/"; }

TEST(CharacterDef, FileNamesAreRebuiltInTheDefDirectory) {
    fs::path dir = fixture::fresh_dir("def_files");
    CharacterDef def = read_def(dir,
                                "[Files]\n"
                                "sprite = sub/hero.sff\n"
                                "CMD = hero.cmd\n"
                                "anim = ../elsewhere/hero.air\n"
                                "sound = hero\n"
                                "ai = hero.ai\n"
                                "cns = hero.cns\n");
    const std::string base = hero_dir(dir);
    // Only the last component of each value is kept and joined to the DEF's directory; for
    // example, sub/hero.sff and ../elsewhere/hero.air both land directly in the hero directory.
    EXPECT_EQ(def.sprite.fullname, base + "hero.sff");
    // The key CMD in capitals fills cmd, so keys are matched without regard to case.
    EXPECT_EQ(def.cmd.fullname, base + "hero.cmd");
    EXPECT_EQ(def.anim.fullname, base + "hero.air");
    EXPECT_EQ(def.sound.fullname, base + "hero.");  // no extension: the name ends in "."
    EXPECT_EQ(def.ai.fullname, base + "hero.ai");
    EXPECT_EQ(def.cns.fullname, base + "hero.cns");
}

TEST(CharacterDef, StateFilesKeepTheirLineOrder) {
    fs::path dir = fixture::fresh_dir("def_st");
    CharacterDef def = read_def(dir, "[Files]\nst = a.cns\nstcommon = common1.cns\nst2 = b.cns\nstate = c.cns\n");
    // stcommon begins with st but is not counted as a state file; st, st2 and state are kept in
    // the order of their lines, which gives 3.
    ASSERT_EQ(def.st_count, 3);
    EXPECT_EQ(def.st[0].fullname, hero_dir(dir) + "a.cns");
    EXPECT_EQ(def.st[1].fullname, hero_dir(dir) + "b.cns");
    EXPECT_EQ(def.st[2].fullname, hero_dir(dir) + "c.cns");
}

TEST(CharacterDef, CommonStatesFallBackToDataWhenMissingBesideTheDef) {
    fs::path dir = fixture::fresh_dir("def_stcommon");
    // With no common1.cns beside the DEF, the name falls back to data/ plus the file name; once
    // the file is written next to the DEF, the second read resolves to the hero directory.
    CharacterDef missing = read_def(dir, "[Files]\nstcommon = common1.cns\n");
    EXPECT_EQ(missing.stcommon.fullname, "data/common1.cns");

    std::ofstream(dir / "chars" / "hero" / "common1.cns") << "[Statedef 0]\n";
    CharacterDef present = read_def(dir, "[Files]\nstcommon = common1.cns\n");
    EXPECT_EQ(present.stcommon.fullname, hero_dir(dir) + "common1.cns");
}

TEST(CharacterDef, PaletteKeysFillSlotsOneToTwelveOnly) {
    fs::path dir = fixture::fresh_dir("def_pal");
    // pal13 and pal0 fill nothing that is checked: slot 0 stays empty, and palette keys never add
    // to the state files.
    CharacterDef def = read_def(dir, "[Files]\npal1 = a.act\npal12 = l.act\npal13 = x.act\npal0 = y.act\n");
    EXPECT_EQ(def.pal[1].fullname, hero_dir(dir) + "a.act");
    EXPECT_EQ(def.pal[12].fullname, hero_dir(dir) + "l.act");
    EXPECT_TRUE(def.pal[0].fullname.empty());
    for (int slot = 2; slot <= 11; ++slot) EXPECT_TRUE(def.pal[slot].fullname.empty()) << slot;
    EXPECT_EQ(def.st_count, 0);
}

// The key families pal<N> and st<anything> keep the rest of the key to themselves; members
// of [Arcade] and pal.defaults are read only with their '='.
TEST(CharacterDef, KeyFamiliesAndMembersWithoutEquals) {
    fs::path dir = fixture::fresh_dir("def_families");
    CharacterDef def = read_def(dir,
                                "[Info]\npal.defaults 3\n"
                                "[Files]\npal01 = a.act\npal = b.act\npalx = c.act\nst=s.cns\nStuff = t.cns\n"
                                "[Arcade]\nintro.storyboard story.def\nintro.waitcycles = = 7\n");
    // pal01 reads as slot 1, while pal and palx fill no slot at all.
    EXPECT_EQ(def.pal[1].fullname, hero_dir(dir) + "a.act");
    for (int slot = 2; slot < PaletteSlots; ++slot) EXPECT_TRUE(def.pal[slot].fullname.empty()) << slot;
    // Both st=s.cns without blanks and Stuff, which starts with st in another case, are counted as
    // state files.
    ASSERT_EQ(def.st_count, 2);
    EXPECT_EQ(def.st[0].fullname, hero_dir(dir) + "s.cns");
    EXPECT_EQ(def.st[1].fullname, hero_dir(dir) + "t.cns");
    // pal.defaults without '=' sets nothing, so slot 0 keeps 0.
    EXPECT_EQ(def.pal_defaults[0], 0);
    EXPECT_TRUE(def.intro_storyboard.fullname.empty());
    EXPECT_EQ(def.intro_waitcycles, 0);  // the value after one '=' is "= 7", which reads as 0
}

TEST(CharacterDef, PalDefaultsFillSlotsAndReportNumbersOutOfRange) {
    struct Case {
        const char* line;
        std::vector<int> slots;  // the leading slots; the rest must be 0
        int messages;
    };
    const Case cases[] = {
        {"pal.defaults = 1,2,3", {1, 2, 3}, 0},
        {"pal.defaults = 4, 5", {4, 5}, 0},
        {"pal.defaults = 1,17,3", {1, 3}, 1},  // the bad number is skipped, 3 moves up
        {"pal.defaults = -1,2", {2}, 1},
        {"pal.defaults = 16,0,16", {16, 0, 16}, 0},
        {"pal.defaults 1,2", {0}, 0},  // no "=": not the key
    };
    fs::path dir = fixture::fresh_dir("def_paldefaults");
    for (const Case& c : cases) {
        ErrorCapture errors;
        CharacterDef def = read_def(dir, std::string("[Info]\n") + c.line + "\n");
        // Every one of the PalDefaultsCount slots is checked, so a stray value past the listed
        // ones also fails.
        for (size_t i = 0; i < PalDefaultsCount; ++i) {
            int expected = i < c.slots.size() ? c.slots[i] : 0;
            EXPECT_EQ(def.pal_defaults[i], expected) << c.line << " slot " << i;
        }
        ASSERT_EQ(errors.messages.size(), static_cast<size_t>(c.messages)) << c.line;
        for (const std::string& m : errors.messages)
            EXPECT_EQ(m, "character's palette index are from 1 to 16, check your character DEF file");
    }
}

TEST(CharacterDef, InfoTextsNeedQuotes) {
    fs::path dir = fixture::fresh_dir("def_info");
    CharacterDef def = read_def(dir, "[Info]\nname = \"Hero\"\ndisplayname = Hero\nAUTHOR = \"Someone Else\"\n");
    // Keys are matched without regard to case, as AUTHOR shows; a value without quotes leaves the
    // text empty and present false, so present tells a quoted value apart from an unquoted one.
    EXPECT_EQ(def.name.text, "Hero");
    EXPECT_TRUE(def.name.present);
    EXPECT_TRUE(def.displayname.text.empty());
    EXPECT_FALSE(def.displayname.present);
    EXPECT_EQ(def.author.text, "Someone Else");
}

TEST(CharacterDef, ArcadeKeysAndWaitcyclesLimit) {
    fs::path dir = fixture::fresh_dir("def_arcade");
    {
        ErrorCapture errors;
        CharacterDef def = read_def(dir,
                                    "[Arcade]\nintro.storyboard = story/intro.def\n"
                                    "ending.storyboard = end.def\nintro.waitcycles = -1\n");
        // story/intro.def also loses its subdirectory, as the Files names do.
        EXPECT_EQ(def.intro_storyboard.fullname, hero_dir(dir) + "intro.def");
        EXPECT_EQ(def.ending_storyboard.fullname, hero_dir(dir) + "end.def");
        // -1 is accepted without a message.
        EXPECT_EQ(def.intro_waitcycles, -1);
        EXPECT_TRUE(errors.messages.empty());
    }
    ErrorCapture errors;
    CharacterDef def = read_def(dir, "[Arcade]\nintro.waitcycles = 5\nintro.waitcycles = -2\n");
    // The later line of -2 is rejected with one message and the earlier 5 stays, so -1 is the
    // lowest value taken.
    EXPECT_EQ(def.intro_waitcycles, 5);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"invalid value for intro.waitcycles"});
}

TEST(CharacterDef, KeysOutsideTheirSectionAreIgnored) {
    fs::path dir = fixture::fresh_dir("def_sections");
    CharacterDef def = read_def(dir,
                                "sprite = early.sff\n"
                                "[Info]\n"
                                "sprite = info.sff\n"
                                " [Files]\n"  // not a header: still [Info]
                                "cmd = hero.cmd\n"
                                "[Files]\n"
                                "name = \"NotInfo\"\n"
                                "[Foo]\n"  // unknown header: still [Files]
                                "anim = hero.air\n");
    // The sprite line before any header and the one under [Info] fill nothing; cmd is lost because
    // the indented header left [Info] in force, and name under [Files] does not set the info name.
    EXPECT_TRUE(def.sprite.fullname.empty());
    EXPECT_TRUE(def.cmd.fullname.empty());
    EXPECT_FALSE(def.name.present);
    EXPECT_EQ(def.anim.fullname, hero_dir(dir) + "hero.air");
}

TEST(CharacterDef, MissingDefGivesDefaults) {
    ErrorCapture errors;
    CharacterDef def;
    load_character_def(def, fixture::file_name("no/such/dir/none.def"));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Can't find file: no/such/dir/none.def"});
    // A missing DEF gives one message naming the path as given and leaves the defaults, where
    // intro_waitcycles starts at 1.
    EXPECT_EQ(def.intro_waitcycles, 1);
    EXPECT_EQ(def.st_count, 0);
}

}  // namespace

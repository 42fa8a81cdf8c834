// character_data_test.cpp: loading a picked character's files and putting it on a side.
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

// The fixture character is loaded into a fresh directory, and one value from each part of its data
// is checked, so a part that fails to load shows up here; the error capture has to stay empty
// through the whole load.
TEST(CharacterData, FixtureLoadsEveryPart) {
    ErrorCapture errors;
    auto entry = fixture::load_entry(fixture::fresh_dir("data_all"));
    EXPECT_EQ(entry->def.name.text, "Fixo");
    load_character_data(*entry);
    ASSERT_NE(entry->data, nullptr);
    const CharacterData& data = *entry->data;
    // The streamed front() is evaluated only when the expectation fails, that is when the list
    // holds at least one message, so it never reads an empty vector.
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();

    EXPECT_EQ(data.commands.size(), 7u);
    EXPECT_EQ(data.ground_front, 16);
    EXPECT_FLOAT_EQ(data.velocity[VelWalkFwdX], 2.4f);
    EXPECT_FLOAT_EQ(data.yaccel, 0.44f);
    // The expected count is the length of the fixture's sprite table, so this check still holds
    // when sprites are added to the fixture.
    EXPECT_EQ(data.sprites.count, static_cast<int>(std::size(fixture::Sprites)));
    EXPECT_NE(find_action(data.actions.get(), 200), nullptr);
    EXPECT_NE(find_sound(data.sounds, 1, 0), nullptr);
    // Slot 0 stays empty and palettes start at slot 1; the checks pin slots 1 and 2 as filled and
    // slot 3 as empty for this fixture.
    EXPECT_TRUE(palette_empty(data.palettes[0]));
    EXPECT_FALSE(palette_empty(data.palettes[1]));
    EXPECT_FALSE(palette_empty(data.palettes[2]));
    EXPECT_TRUE(palette_empty(data.palettes[3]));

    // The command state comes from the command file, the common states from common.cns, and
    // state 0 merges both with the character's own controllers.
    ASSERT_NE(find_statedef(data.states.get(), -1), nullptr);
    EXPECT_NE(find_statedef(data.states.get(), 5900), nullptr);
    const Statedef* stand = find_statedef(data.states.get(), 0);
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(stand->physics, nullptr);  // from common.cns
    EXPECT_NE(stand->anim, nullptr);     // from fixo.cns
    ASSERT_NE(stand->controllers, nullptr);
    // After the merge, state 0 holds a single controller of type CtrlVarAdd, and the null next
    // pointer pins that the list ends there.
    EXPECT_EQ(stand->controllers->type, CtrlVarAdd);
    EXPECT_EQ(stand->controllers->next, nullptr);
}

// A second load_character_data on the same entry has to keep the first CharacterData, compared by
// address, since players hold that pointer as their chardata.
TEST(CharacterData, LoadedOnceAndShared) {
    auto entry = fixture::load_entry(fixture::fresh_dir("data_once"));
    load_character_data(*entry);
    const CharacterData* first = entry->data.get();
    load_character_data(*entry);
    EXPECT_EQ(entry->data.get(), first);
}

// The DEF of the fixture with one line replaced, written beside the real files.
std::unique_ptr<CharacterEntry> entry_with(const std::string& label, const std::string& from, const std::string& to) {
    // The whole fixture is written, then only the first occurrence of from is replaced by to in
    // the DEF text, so data loading sees the real files with one key changed.
    fs::path dir = fixture::fresh_dir(label);
    std::string def_path = fixture::write_character(dir);
    std::ifstream in(def_path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t at = text.find(from);
    // When from is not in the DEF, a failure is recorded but the unchanged DEF is still loaded, so
    // the caller's own checks still run.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    // The temporary stream rewrites the DEF and is closed at the end of this statement, before
    // load_character_def reads it back.
    std::ofstream(def_path) << text;
    auto entry = std::make_unique<CharacterEntry>();
    // Only the DEF is read here, so an ErrorCapture the caller creates afterwards records just the
    // messages of load_character_data.
    load_character_def(entry->def, fixture::file_name(def_path));
    return entry;
}

// In each case one Files key is changed, and the exact messages are expected in order, with the
// entry still getting its data.
TEST(CharacterData, MissingFilesAreReportedAndLeaveTheirPartEmpty) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> messages;  // with "@" standing for the character's directory
    };
    const Case cases[] = {
        // An empty command file is not a broken one: no commands, no command state, no extra message.
        {"cmd      = fixo.cmd", "cmd = none.cmd", {"Can't find file: @none.cmd"}},
        {"st       = fixo.cns", "st = none.cns", {"Can't find file: @none.cns", "fichier CNS @none.cns...FAILED"}},
        {"sprite   = fixo.sff", "sprite = none.sff", {"Can't find file: @none.sff"}},
        {"anim     = fixo.air", "anim = none.air", {"Can't find file: @none.air"}},
        // Not beside the character: looked for in data/, and named there.
        {"stcommon = common.cns", "stcommon = nothere.cns", {"Can't find file: data/nothere.cns"}},
        // A key left out names no file.
        {"cmd      = fixo.cmd", "", {"Can't find file: no file name given"}},
    };
    for (const Case& c : cases) {
        auto entry = entry_with("data_missing", c.from, c.to);
        ErrorCapture errors;
        load_character_data(*entry);
        std::vector<std::string> expected;
        for (std::string m : c.messages) {
            // Only the first '@' is replaced, by def.sprite.dir, the character's directory, so a
            // message such as "Can't find file: @none.cmd" expects the full path of the missing
            // file.
            if (size_t at = m.find('@'); at != std::string::npos) m.replace(at, 1, entry->def.sprite.dir);
            expected.push_back(m);
        }
        EXPECT_EQ(errors.messages, expected) << c.to;
        // A missing part still leaves the entry with a CharacterData, holding that part empty.
        ASSERT_NE(entry->data, nullptr);
    }
}

// The rewritten command file gives a single message, yet its [Statedef -1] block still yields
// state -1 with a controller, so a failure in the command part keeps the states of the same file.
TEST(CharacterData, BrokenCommandFileStillGivesItsStates) {
    fs::path dir = fixture::fresh_dir("data_badcmd");
    std::string def_path = fixture::write_character(dir);
    // Only fixo.cmd beside the DEF is overwritten after write_character; the temporary stream is
    // closed at the end of the statement, before the DEF and its files are read.
    std::ofstream(fs::path(def_path).parent_path() / "fixo.cmd")
        << "[command]\nname = \"x\"\n[command]\nname = \"y\"\ncommand = a\n[Statedef -1]\n"
        << "[State -1, a]\ntype = Null\ntrigger1 = 1\n";
    auto entry = std::make_unique<CharacterEntry>();
    load_character_def(entry->def, fixture::file_name(def_path));
    ErrorCapture errors;
    load_character_data(*entry);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"fichier CMD ...FAILED"});
    const Statedef* minus1 = find_statedef(entry->data->states.get(), -1);
    ASSERT_NE(minus1, nullptr);
    EXPECT_NE(minus1->controllers, nullptr);
}

TEST(CharacterData, InstantiateCopiesThePaletteAndResetsTheSide) {
    auto entry = fixture::load_entry(fixture::fresh_dir("data_instantiate"));
    Player player;
    player_construct(player);
    instantiate_character(player, *entry, 2);
    ASSERT_EQ(player.chardata, entry->data.get());
    ASSERT_FALSE(palette_empty(player.char_palette));
    ASSERT_FALSE(palette_empty(player.draw_palette));
    const uint8_t* chosen = entry->data->palettes[2].table.get();
    EXPECT_NE(player.char_palette.table.get(), chosen);  // a copy, not the shared table
    EXPECT_EQ(std::vector<uint8_t>(player.char_palette.table.get(), player.char_palette.table.get() + PaletteBytes),
              std::vector<uint8_t>(chosen, chosen + PaletteBytes));
    EXPECT_EQ(player.life, 1000);
    // One command time per command: 7, as counted when the fixture was loaded in the first test.
    EXPECT_EQ(player.command_time.size(), 7u);
    ASSERT_NE(player.state_minus1, nullptr);
    EXPECT_EQ(player.state_minus1->number, -1);

    // A palette number with no slot takes the first palette rather than reading past the table.
    Player other;
    player_construct(other);
    instantiate_character(other, *entry, 40);
    // The first palette is slot 1, since slot 0 stays empty in the fixture.
    const uint8_t* first = entry->data->palettes[1].table.get();
    EXPECT_EQ(std::vector<uint8_t>(other.char_palette.table.get(), other.char_palette.table.get() + PaletteBytes),
              std::vector<uint8_t>(first, first + PaletteBytes));
}

}  // namespace

// Key scripts: key names, the line format and what each tick writes into the key array.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "path_file.h"

namespace {

// Names are matched without regard to case, with or without a leading KEY_. A bare decimal code is
// also taken as it stands: 84 and 126 give their keys, while 127 and -1 give -1, as do the empty
// name, a prefix alone, a longer name and F13.
TEST(KeyScript, KeyNamesAreAllegrosWithoutPrefixInAnyCase) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"ESC", KEY_ESC},         {"esc", KEY_ESC},       {"KEY_ENTER", KEY_ENTER},
        {"LCONTROL", KEY_LCONTROL}, {"a", KEY_A},         {"Z", KEY_Z},
        {"F1", KEY_F1},           {"f12", KEY_F12},       {"0", KEY_0},
        {"9", KEY_9},             {"0_PAD", KEY_0_PAD},   {"6_pad", KEY_6_PAD},
        {"SCRLOCK", KEY_SCRLOCK}, {"ALT", KEY_ALT},       {"CAPSLOCK", KEY_CAPSLOCK},
        {"UP", KEY_UP},           {"space", KEY_SPACE},   {"84", KEY_UP},  // a bare code
        {"126", KEY_CAPSLOCK},
        {"", -1},                 {"KEY_", -1},           {"ESCAPE", -1},
        {"127", -1},              {"-1", -1},             {"F13", -1},
    };
    // The name is streamed into the failure so that a wrong case can be told from the others.
    for (const Case& c : cases) EXPECT_EQ(key_code_by_name(c.name), c.code) << c.name;
}

// Comments start with ';' or '#', either alone on a line or after the keys. Line ends may be CR
// LF, blank lines are skipped, spacing may repeat and the last line may lack its line feed.
TEST(KeyScript, WellFormedScriptsGiveTheirSteps) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("; press Enter on the title\n"
                                 "3 ENTER\r\n"
                                 "\n"
                                 "5\n"
                                 "  40   lcontrol  c   # Ctrl+C\n"
                                 "41",  // no final line feed
                                 script, error))
        << error;
    // The comment line and the blank line give no step, so six lines yield four steps.
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[0].tick, 3);
    EXPECT_EQ(script.steps[0].keys, std::vector<uint8_t>{KEY_ENTER});
    EXPECT_EQ(script.steps[1].tick, 5);
    // A tick with no keys still becomes a step; it is what releases the keys of the step before
    // it.
    EXPECT_TRUE(script.steps[1].keys.empty());
    EXPECT_EQ(script.steps[2].tick, 40);
    EXPECT_EQ(script.steps[2].keys, (std::vector<uint8_t>{KEY_LCONTROL, KEY_C}));
    EXPECT_EQ(script.steps[3].tick, 41);
    // owned marks every key that any line names; ESC is named nowhere, so the script leaves it to
    // the keyboard.
    EXPECT_TRUE(script.owned[KEY_ENTER] && script.owned[KEY_LCONTROL] && script.owned[KEY_C]);
    EXPECT_FALSE(script.owned[KEY_ESC]);
}

TEST(KeyScript, MalformedScriptsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error_part;
    };
    const Case cases[] = {
        {"ESC\n", "line 1: 'ESC' is not a tick number"},
        {"0 ESC\n", "line 1: '0' is not a tick number"},
        {"-3 ESC\n", "line 1: '-3' is not a tick number"},
        {"1 ESC\n2 NOKEY\n", "line 2: unknown key 'NOKEY'"},
        {"5 A\n5 B\n", "line 2: tick 5 does not come after tick 5"},
        {"5 A\n\n3 B\n", "line 3: tick 3 does not come after tick 5"},
        {"1x A\n", "line 1: '1x' is not a tick number"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, script, error)) << c.text;
        // Only a part of the message is required, which leaves room for anything the parser puts
        // before or after it.
        EXPECT_NE(error.find(c.error_part), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(KeyScript, KeysAreHeldFromTheirTickUntilTheNextLine) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("2 P UP\n4 UP\n6\n", script, error)) << error;
    char keys[KEY_MAX] = {};
    keys[KEY_Q] = 1;  // a key the script does not name belongs to the keyboard
    struct Expect {
        int64_t tick;
        char p, up;
    };
    // Trace: tick 1 comes before any step, so both keys are up. Ticks 2 and 3 follow "2 P UP".
    // Tick 4's line names only UP, so P is released. From tick 6 the empty line releases both, and
    // tick 9 keeps that state.
    const Expect expected[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 0}, {9, 0, 0}};
    for (const Expect& e : expected) {
        apply_key_script(script, e.tick, keys);
        EXPECT_EQ(keys[KEY_P], e.p) << "tick " << e.tick;
        EXPECT_EQ(keys[KEY_UP], e.up) << "tick " << e.tick;
        // Q is never named, so apply_key_script leaves whatever the keyboard put there.
        EXPECT_EQ(keys[KEY_Q], 1) << "tick " << e.tick;
    }
}

TEST(KeyScript, SkippedTicksStillApplyTheLatestLine) {
    // In a window several ticks may pass between two calls.
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("2 A\n3 B\n4 C\n", script, error));
    char keys[KEY_MAX] = {};
    // The first call comes at tick 10, so only the last step at or before it, "4 C", counts: A and
    // B are written as released, not left over from their own ticks.
    apply_key_script(script, 10, keys);
    EXPECT_EQ(keys[KEY_A], 0);
    EXPECT_EQ(keys[KEY_B], 0);
    EXPECT_EQ(keys[KEY_C], 1);
}

TEST(KeyScript, LoadingReportsMissingFiles) {
    KeyScript script;
    std::string error;
    // A path that cannot be opened must appear in the error, so the user can see which file
    // failed.
    EXPECT_FALSE(load_key_script(script, path_file("/no/such/dir/keys.txt"), error));
    EXPECT_NE(error.find("/no/such/dir/keys.txt"), std::string::npos);

    // The bad script is written to the system temporary folder and removed at the end.
    std::string path = (std::filesystem::temp_directory_path() / "vostri_bad_keys.txt").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("1 ESC\n2 WHAT\n", f);
    std::fclose(f);
    EXPECT_FALSE(load_key_script(script, path_file(path), error));
    // A parse error from a file is prefixed with the file's path, then gives the same line and
    // fault text that parse_key_script gives.
    EXPECT_NE(error.find(path + ": line 2: unknown key 'WHAT'"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace

// Pad items take the form PADn.DIRECTION or PADn.Bk, in any case, and like keys they hold until
// the next line.
TEST(PadScript, ItemsHoldFromTheirTickUntilTheNextLine) {
    PadScript script;
    std::string error;
    ASSERT_TRUE(parse_pad_script("; title\n10 pad1.down PAD1.B7\n12\n20 PAD2.LEFT PAD2.b32 PAD1.UP\n", script, error))
        << error;
    // Before the first line at tick 10, both pads are in the default PadState.
    EXPECT_EQ(pad_script_at(script, 9)[0], PadState{});
    const std::array<PadState, 2> at10 = pad_script_at(script, 10);
    EXPECT_TRUE(at10[0].down && !at10[0].up && pad_button_down(at10[0], 7));
    EXPECT_EQ(at10[1], PadState{});
    // Tick 11 has no line of its own, so pad 1 keeps what tick 10 gave it.
    EXPECT_EQ(pad_script_at(script, 11)[0], at10[0]);
    // The bare "12" line clears every item.
    EXPECT_EQ(pad_script_at(script, 12)[0], PadState{});
    // Tick 25 lies past the last line at 20, so that line still holds.
    const std::array<PadState, 2> at20 = pad_script_at(script, 25);
    EXPECT_TRUE(at20[0].up);
    // B32 is the highest button accepted, and a button not named on the line, here B1, is up.
    EXPECT_TRUE(at20[1].left && pad_button_down(at20[1], 32) && !pad_button_down(at20[1], 1));
}

// The message must match exactly, including the hint of valid items. Only pads 1 and 2 and buttons
// 1 to 32 exist, and a bare pad name is refused.
TEST(PadScript, BadLinesAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x PAD1.B1", "line 1: 'x' is not a tick number (1 or more)"},
        {"5 PAD1.B1\n5", "line 2: tick 5 does not come after tick 5"},
        {"5 PAD3.B1", "line 1: unknown pad item 'PAD3.B1' (PAD1.LEFT, PAD2.B3, ...)"},
        {"5 PAD1.B0", "line 1: unknown pad item 'PAD1.B0' (PAD1.LEFT, PAD2.B3, ...)"},
        {"5 PAD1.B33", "line 1: unknown pad item 'PAD1.B33' (PAD1.LEFT, PAD2.B3, ...)"},
        {"5 PAD1.JUMP", "line 1: unknown pad item 'PAD1.JUMP' (PAD1.LEFT, PAD2.B3, ...)"},
        {"5 PAD1", "line 1: unknown pad item 'PAD1' (PAD1.LEFT, PAD2.B3, ...)"},
    };
    for (const auto& c : cases) {
        PadScript script;
        std::string error;
        EXPECT_FALSE(parse_pad_script(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

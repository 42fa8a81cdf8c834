// Key scripts: key names, the line format and what each tick writes into the key array.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "path_file.h"

namespace {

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
    for (const Case& c : cases) EXPECT_EQ(key_code_by_name(c.name), c.code) << c.name;
}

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
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[0].tick, 3);
    EXPECT_EQ(script.steps[0].keys, std::vector<uint8_t>{KEY_ENTER});
    EXPECT_EQ(script.steps[1].tick, 5);
    EXPECT_TRUE(script.steps[1].keys.empty());
    EXPECT_EQ(script.steps[2].tick, 40);
    EXPECT_EQ(script.steps[2].keys, (std::vector<uint8_t>{KEY_LCONTROL, KEY_C}));
    EXPECT_EQ(script.steps[3].tick, 41);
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
    const Expect expected[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 0}, {9, 0, 0}};
    for (const Expect& e : expected) {
        apply_key_script(script, e.tick, keys);
        EXPECT_EQ(keys[KEY_P], e.p) << "tick " << e.tick;
        EXPECT_EQ(keys[KEY_UP], e.up) << "tick " << e.tick;
        EXPECT_EQ(keys[KEY_Q], 1) << "tick " << e.tick;
    }
}

TEST(KeyScript, SkippedTicksStillApplyTheLatestLine) {
    // In a window several ticks may pass between two calls.
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("2 A\n3 B\n4 C\n", script, error));
    char keys[KEY_MAX] = {};
    apply_key_script(script, 10, keys);
    EXPECT_EQ(keys[KEY_A], 0);
    EXPECT_EQ(keys[KEY_B], 0);
    EXPECT_EQ(keys[KEY_C], 1);
}

TEST(KeyScript, LoadingReportsMissingFiles) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(load_key_script(script, path_file("/no/such/dir/keys.txt"), error));
    EXPECT_NE(error.find("/no/such/dir/keys.txt"), std::string::npos);

    std::string path = (std::filesystem::temp_directory_path() / "vostri_bad_keys.txt").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("1 ESC\n2 WHAT\n", f);
    std::fclose(f);
    EXPECT_FALSE(load_key_script(script, path_file(path), error));
    EXPECT_NE(error.find(path + ": line 2: unknown key 'WHAT'"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace

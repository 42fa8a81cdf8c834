// The recognizer's rules, driven by key histories: motions, facing, holds, releases, windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input.h"
#include "key_script.h"

namespace {

// A side's ring as after a round start: entry 0 all zeros, keybuf_pos 0.
struct History {
    // Zero-initialised, so every entry that the script has not reached reads as no keys.
    KeyState buf[KeyHistorySize] = {};
    int pos = 0;
    // Advances before writing, so pos always names the newest entry, as keybuf_pos does in
    // Side::tick.
    void tick(std::string_view keys) {
        pos = ring_next(pos);
        buf[pos] = keys_of(keys);
    }
};

// The command is named after its text, so a failing trace shows which command it was.
Command make_command(const char* text, int time = DefaultCommandTime) {
    Command command;
    command.name = text;
    command.steps = compile_command(text);
    command.time = time;
    return command;
}

// After each tick of the script, '1' when the walk finds the command, else '0'.
std::string outcomes(const Command& command, const std::vector<std::string>& script, int facing) {
    // Each call starts from a fresh history, so cases never share keys; timeleft is reset every
    // tick and not checked.
    History h;
    std::string out;
    for (const std::string& keys : script) {
        h.tick(keys);
        int timeleft = -1;
        out += command_in_history(command, h.buf, h.pos, facing, timeleft) ? '1' : '0';
    }
    return out;
}

std::vector<std::string> repeat(const std::string& keys, int n) { return std::vector<std::string>(n, keys); }

// Concatenates the parts in order; for example, {""}, three "a" and {""} give five ticks.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct MatchCase {
    const char* label;
    const char* text;
    int time;
    int facing;
    std::vector<std::string> script;
    // Must have exactly one character per script entry.
    const char* expected;  // one outcome per tick
};

// v, ^, < and > are directions and letters are buttons; facing 1 makes > forward and facing -1
// makes < forward. The walk starts at the entry before the newest, so a press shows one tick late.
TEST(CommandMatch, TableOfKeyHistories) {
    const std::vector<MatchCase> cases = {
        {"a press is seen on the tick after it, never on its own tick", "a", 15, 1,
         {"", "a", "", ""}, "0011"},
        {"a held button is one press", "a", 15, 1, {"a", "a", "a"}, "011"},
        {"motion facing right", "D, DF, F, a", 15, 1, {"", "v", "v>", ">", "a", ""}, "000001"},
        {"the same keys facing left are not the motion", "D, DF, F, a", 15, -1,
         {"", "v", "v>", ">", "a", ""}, "000000"},
        {"facing left the motion goes towards Left", "D, DF, F, a", 15, -1,
         {"", "v", "v<", "<", "a", ""}, "000001"},
        {"steps may be entries apart", "D, DF, F", 15, 1, {"v", "", "v>", "", ">", "", ""}, "0000011"},
        {"steps in the wrong order do not match", "D, DF, F", 15, 1, {">", "v>", "v", ""}, "0000"},
        {"~D: Down held then let go, seen on the release tick", "~D", 15, 1, {"", "v", "", ""}, "0011"},
        {"~D is let go into down-forward", "~D", 15, 1, {"", "v", "v>"}, "001"},
        {"~F is not let go into down-forward", "~F", 15, 1, {"", ">", "v>", "v>"}, "0000"},
        {"~F let go fully", "~F", 15, 1, {"", ">", ""}, "001"},
        {"~F needs F alone before the release", "~F", 15, 1, {"", ">", "v>", ""}, "0000"},
        {"$D is still D with the crossing axis", "$D", 15, 1, {"", "v<", ""}, "001"},
        {"D alone needs the crossing axis free", "D", 15, 1, {"", "v<", ""}, "000"},
        {"D+a on the same tick", "D+a", 15, 1, {"", "va", ""}, "001"},
        {"D+a one tick apart", "D+a", 15, 1, {"", "v", "va", ""}, "0000"},
        {"/B holding back facing right, from the second held tick", "/B", 15, 1,
         {"", "<", "<", "<", "", ""}, "001110"},
        {"/B facing left holds Right", "/B", 15, -1, {"", ">", ">", "<"}, "0011"},
        {"a diagonal ignores the other bytes", "DF", 15, 1, {"", "v>a^", ""}, "001"},
        {"time 1: only in the tick right after the press", "a", 1, 1, {"", "a", "", ""}, "0010"},
        {"the window closes after time entries", "D, F", 3, 1, {"v", "", "", ">", ""}, "00000"},
        {"a window just wide enough", "D, F", 3, 1, {"v", "", ">", ""}, "0001"},
        {"a step without symbols always matches", "30", 15, 1, {"", ""}, "11"},
        {"the l symbol is never down", "l", 15, 1, {"", "abcdwxyzs<>^vGTR", ""}, "000"},
        {"Start is s", "s", 15, 1, {"", "s", ""}, "001"},
        {"a negative time never matches", "a", -3, 1, {"", "a", ""}, "000"},
        {"two buttons in turn", "a, b", 15, 1, {"", "a", "", "b", ""}, "00001"},
        {"two buttons in the wrong turn", "a, b", 15, 1, {"", "b", "", "a", ""}, "00000"},
        {"one button held is not pressed twice", "a, a", 15, 1, {"", "a", "a", "a", ""}, "00000"},
        {"one button pressed twice", "a, a", 15, 1, {"", "a", "", "a", ""}, "00001"},
        {"a release before a button", "~a, b", 15, 1, {"", "a", "", "b", ""}, "00001"},
        {"a hold after a button", "b, /a", 15, 1, {"", "b", "a", "a", "a"}, "00011"},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(outcomes(make_command(c.text, c.time), c.script, c.facing), c.expected);
    }
}

TEST(CommandMatch, ReleaseAfterAHoldOfTheGivenLength) {
    struct Case {
        int held;
        bool recognised;
    };
    for (Case c : std::vector<Case>{{29, false}, {30, true}, {31, true}}) {
        SCOPED_TRACE(c.held);
        // A blank, then a held for the given number of entries, then the release: 29 falls short,
        // while 30 and 31 are enough.
        const auto script = join({{""}, repeat("a", c.held), {""}});
        const std::string got = outcomes(make_command("~30a", 15), script, 1);
        EXPECT_EQ(got.back() == '1', c.recognised);
        // A '1' may appear only as the final outcome, on the release tick.
        EXPECT_EQ(got.find('1') == std::string::npos || got.find('1') == got.size() - 1, true);
    }
}

TEST(CommandMatch, ReleaseTimesBeyondTheRingNeverMatch) {
    // Going back that far comes round to the released entry itself.
    const auto script = join({repeat("a", 420), {""}});
    EXPECT_EQ(outcomes(make_command("~399a", 15), script, 1).back(), '1');
    EXPECT_EQ(outcomes(make_command("~400a", 15), script, 1).back(), '0');
    EXPECT_EQ(outcomes(make_command("~2000000000a", 15), script, 1).back(), '0');
}

TEST(CommandMatch, TimeleftIsWhatRemainedOfTheWindow) {
    // The history is built by hand, not through outcomes, so timeleft can be read after a single
    // walk.
    History h;
    for (const char* keys : {"", "v", "", ">", "", ""}) h.tick(keys);
    int timeleft = -1;
    // F found at the 2nd entry back, D at the 4th: 4 of 15 entries used.
    ASSERT_TRUE(command_in_history(make_command("D, F"), h.buf, h.pos, 1, timeleft));
    EXPECT_EQ(timeleft, 11);
}

TEST(CommandMatch, AWalkLongerThanTheRingStopsAtTheOldestEntry) {
    History h;
    // Here v sits 400 ticks back and in g 399 ticks back; only g's entry is reached, even with a
    // window of 100000.
    h.tick("v");                      // the first entry after the start...
    for (int i = 0; i < 399; ++i) h.tick("");
    // ...is now the oldest one, which the walk never examines.
    int timeleft = 0;
    EXPECT_FALSE(command_in_history(make_command("D", 100000), h.buf, h.pos, 1, timeleft));
    History g;
    g.tick("v");
    for (int i = 0; i < 398; ++i) g.tick("");
    EXPECT_TRUE(command_in_history(make_command("D", 100000), g.buf, g.pos, 1, timeleft));
}

TEST(CommandMatch, AThousandSymbolStepAndABadPositionAreHarmless) {
    std::string text = "a";
    for (int i = 1; i < 1000; ++i) text += "+a";
    History h;
    for (const char* keys : {"", "a", ""}) h.tick(keys);
    int timeleft = 0;
    // A single press satisfies a step of 1000 repeated a symbols. Positions -1 and KeyHistorySize,
    // one on each side of the valid range, just return false.
    EXPECT_TRUE(command_in_history(make_command(text.c_str()), h.buf, h.pos, 1, timeleft));
    EXPECT_FALSE(command_in_history(make_command("a"), h.buf, -1, 1, timeleft));
    EXPECT_FALSE(command_in_history(make_command("a"), h.buf, KeyHistorySize, 1, timeleft));
}

}  // namespace

// Section headers and the two section walks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "deffile/deffile.h"

using Lines = std::vector<std::string>;

// Every known header maps to its code, from 101 to 152, whatever the letter case. Each header is
// tried as written, in lower case and in upper case.
TEST(SectionCode, KnowsEveryHeaderInAnyLetterCase) {
    const std::vector<std::pair<const char*, SectionCode>> headers = {
        {"[data]", 101}, {"[size]", 102}, {"[velocity]", 103}, {"[movement]", 104},
        {"[StateDef 0]", 105}, {"[options]", 106}, {"[rules]", 107}, {"[config]", 108},
        {"[debug]", 109}, {"[video]", 110}, {"[sound]", 111}, {"[misc]", 112},
        {"[arcade]", 113}, {"[input]", 114}, {"[p1 keys]", 115}, {"[p2 keys]", 116},
        {"[p1 joystick]", 117}, {"[p2 joystick]", 118}, {"[info]", 119}, {"[files]", 120},
        {"[music]", 121}, {"[title info]", 122}, {"[titlebgdef]", 123}, {"[select info]", 124},
        {"[selectbgdef]", 125}, {"[vs screen]", 126}, {"[versusbgdef]", 127}, {"[demo mode]", 128},
        {"[continue screen]", 129}, {"[game over screen]", 130}, {"[win screen]", 131},
        {"[default ending]", 132}, {"[end credits]", 133}, {"[survival results screen]", 134},
        {"[option info]", 135}, {"[optionbgdef]", 136}, {"[Begin Action 0]", 137},
        {"[Characters]", 138}, {"[ExtraStages]", 139}, {"[bgdef]", 140}, {"[camera]", 141},
        {"[PlayerInfo]", 142}, {"[Bound]", 143}, {"[StageInfo]", 144}, {"[LifeBar]", 145},
        {"[PowerBar]", 146}, {"[Face]", 147}, {"[Name]", 148}, {"[Time]", 149},
        {"[Combo]", 150}, {"[Round]", 151}, {"[WinIcon]", 152},
    };
    for (const auto& [text, code] : headers) {
        std::string lower = text, upper = text;
        // The cast to unsigned char keeps std::tolower away from negative char values, for which
        // it is undefined.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        to_upper(upper);
        EXPECT_EQ(section_code(text), code) << text;
        EXPECT_EQ(section_code(lower), code) << lower;
        EXPECT_EQ(section_code(upper), code) << upper;
    }
}

// A header must start in the first column and end at its ']' with nothing after, not even a space
// or tab. Only "[StateDef" and "[Begin Action" are matched as prefixes, so any state or action
// number (or none) after them is accepted. Unknown bracket lines give 0.
TEST(SectionCode, OnlyExactHeadersInTheFirstColumnCount) {
    const std::vector<std::pair<const char*, SectionCode>> cases = {
        {"[Options]", 106},
        {"[OPTIONS]", 106},
        {"  [Options]", 0},
        {"[ Options ]", 0},
        {"[Options]x", 0},
        {"[Options] ", 0},
        {"[Options]\t", 0},
        {"Options", 0},
        {"", 0},
        {"[", 0},
        {"[Statedef 200]", 105},
        {"[statedef -1]", 105},
        {"[StateDef", 105},
        {"[StateDe", 0},
        {"[State 200, 1]", 0},
        {"[Begin Action 200]", 137},
        {"[begin action 5]", 137},
        {"[Begin Actio", 0},
        {"[BeginAction 5]", 0},
        {"[Command]", 0},
        {"[BG 1]", 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(section_code(text), code) << '"' << text << '"';
}

// A labelled input with the (first, last) line ranges that walk_sections is expected to report.
struct RangeCase {
    const char* label;
    Lines lines;
    std::vector<std::pair<int, int>> ranges;
};

// Each known header starts a range that ends just before the next known header, or at the last
// line. Lines before the first header are never reported. Unknown or indented bracket lines do not
// end a section, which gives {0,2} and {3,6} in the fourth case.
TEST(WalkSections, EachHeaderRunsToTheNextKnownHeader) {
    const std::vector<RangeCase> cases = {
        {"no header, no section", {"a = 1", "[unknown]", "b"}, {}},
        {"header on the first line", {"[Options]", "Time = 5"}, {{0, 1}}},
        {"lines before the first header belong nowhere", {"x", "y", "[Video]", "Width = 2"}, {{2, 3}}},
        {"unknown bracket line stays in its section",
         {"[Options]", "[ Options ]", "a", "[Video]", "b", "  [Sound]", "c"},
         {{0, 2}, {3, 6}}},
        {"header directly after header", {"[Options]", "[Video]", "[Sound]"}, {{0, 0}, {1, 1}, {2, 2}}},
        {"empty file", {}, {}},
    };
    for (const RangeCase& c : cases) {
        std::vector<std::pair<int, int>> seen;
        // The count passed is the full number of lines, so every line is walked.
        const bool result = walk_sections(c.lines, std::int32_t(c.lines.size()), [&](std::int32_t first, std::int32_t last) {
            seen.emplace_back(first, last);
            return true;
        });
        // The walk returns true when no handler refused, including when no handler was called at
        // all.
        EXPECT_TRUE(result) << c.label;
        EXPECT_EQ(seen, c.ranges) << c.label;
    }
}

// The handler refuses the range that starts at 2 ([Video]). The walk then returns false and never
// reaches [Sound], so there are two calls.
TEST(WalkSections, FalseFromAHandlerStopsTheWalk) {
    const Lines lines = {"[Options]", "a", "[Video]", "b", "[Sound]"};
    int calls = 0;
    const bool result = walk_sections(lines, 5, [&](std::int32_t first, std::int32_t) {
        ++calls;
        return first != 2;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(calls, 2);
}

TEST(WalkSections, CountLimitsTheLinesWalked) {
    const Lines lines = {"[Options]", "a", "[Video]", "b"};
    std::vector<std::pair<int, int>> seen;
    walk_sections(lines, 2, [&](std::int32_t first, std::int32_t last) {
        seen.emplace_back(first, last);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A count beyond the lines held is bounded by them.
    seen.clear();
    // A count of 1000 is limited to the four lines held, so both sections are reported as with the
    // true size.
    walk_sections(lines, 1000, [&](std::int32_t first, std::int32_t last) {
        seen.emplace_back(first, last);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));
}

// From the first known header on, every line, including the header itself, is passed with the
// current section code. "[Strange]" and the indented "  [Files]" stay under Info, and "before" is
// never passed.
TEST(StreamSections, HandsEveryLineToItsCurrentSection) {
    const Lines lines = {"before", "[Info]", "name = x", "[Strange]", "  [Files]", "[Files]", "sff = a.sff"};
    std::vector<std::pair<SectionCode, int>> seen;
    stream_sections(lines, std::int32_t(lines.size()),
                    [&](SectionCode code, std::int32_t index) { seen.emplace_back(code, index); });
    const std::vector<std::pair<SectionCode, int>> expected = {
        {SectionInfo, 1}, {SectionInfo, 2}, {SectionInfo, 3}, {SectionInfo, 4}, {SectionFiles, 5}, {SectionFiles, 6},
    };
    EXPECT_EQ(seen, expected);
}

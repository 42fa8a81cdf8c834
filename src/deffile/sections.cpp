// sections.cpp: recognising section headers and walking a file's sections.
#include <algorithm>

#include "deffile/deffile.h"

namespace {

// Pairs a header's text with the section code it gives.
struct HeaderRow {
    std::string_view text;
    SectionCode code;
};

// Tried in this order; every row but the two prefixes must be the whole line.
constexpr HeaderRow WholeLineHeaders[] = {
    {"[data]", SectionData},
    {"[size]", SectionSize},
    {"[velocity]", SectionVelocity},
    {"[movement]", SectionMovement},
    {"[options]", SectionOptions},
    {"[rules]", SectionRules},
    {"[config]", SectionConfig},
    {"[debug]", SectionDebug},
    {"[video]", SectionVideo},
    {"[sound]", SectionSound},
    {"[misc]", SectionMisc},
    {"[arcade]", SectionArcade},
    {"[input]", SectionInput},
    {"[p1 keys]", SectionP1Keys},
    {"[p2 keys]", SectionP2Keys},
    {"[p1 joystick]", SectionP1Joystick},
    {"[p2 joystick]", SectionP2Joystick},
    {"[netplay]", SectionNetplay},
    {"[info]", SectionInfo},
    {"[files]", SectionFiles},
    {"[music]", SectionMusic},
    {"[title info]", SectionTitleInfo},
    {"[titlebgdef]", SectionTitleBgDef},
    {"[select info]", SectionSelectInfo},
    {"[selectbgdef]", SectionSelectBgDef},
    {"[vs screen]", SectionVsScreen},
    {"[versusbgdef]", SectionVersusBgDef},
    {"[demo mode]", SectionDemoMode},
    {"[continue screen]", SectionContinueScreen},
    {"[game over screen]", SectionGameOverScreen},
    {"[win screen]", SectionWinScreen},
    {"[default ending]", SectionDefaultEnding},
    {"[end credits]", SectionEndCredits},
    {"[survival results screen]", SectionSurvivalResultsScreen},
    {"[option info]", SectionOptionInfo},
    {"[optionbgdef]", SectionOptionBgDef},
    {"[Characters]", SectionCharacters},
    {"[ExtraStages]", SectionExtraStages},
};

// Matched on their own length only, so a header that goes on past these words, such as one
// followed by a number, still takes the code.
constexpr HeaderRow PrefixHeaders[] = {
    {"[Begin Action", SectionBeginAction},
    {"[StateDef", SectionStateDef},
};

// Tried only after the prefix rows, so none of these is reached when a prefix row already matched
// the line.
constexpr HeaderRow LateWholeLineHeaders[] = {
    {"[bgdef]", SectionBgDef},
    {"[camera]", SectionCamera},
    {"[PlayerInfo]", SectionPlayerInfo},
    {"[Bound]", SectionBound},
    {"[StageInfo]", SectionStageInfo},
    {"[LifeBar]", SectionLifeBar},
    {"[PowerBar]", SectionPowerBar},
    {"[Face]", SectionFace},
    {"[Name]", SectionName},
    {"[Time]", SectionTime},
    {"[Combo]", SectionCombo},
    {"[Round]", SectionRound},
    {"[WinIcon]", SectionWinIcon},
};

}  // namespace

// A header must have '[' in the first column; an indented header line gives SectionNone.
SectionCode section_code(std::string_view line) {
    // Every header starts in the first column with '['; most lines do not.
    if (line.empty() || line[0] != '[') return SectionNone;
    // The first row that matches wins, so the order of the three tables decides between
    // overlapping texts.
    for (const HeaderRow& row : WholeLineHeaders) {
        if (same_word(line, row.text)) return row.code;
    }
    for (const HeaderRow& row : PrefixHeaders) {
        if (starts_with_word(line, row.text, int(row.text.size()))) return row.code;
    }
    for (const HeaderRow& row : LateWholeLineHeaders) {
        if (same_word(line, row.text)) return row.code;
    }
    return SectionNone;
}

// Each section's range runs from its header line to the line before the next header; lines before
// the first header are never handed over. Headers at 0 and 5 in nine lines give (0,4) then (5,8).
bool walk_sections(const std::vector<std::string>& lines, std::int32_t count,
                   const SectionRangeHandler& handler) {
    // The count is clipped to the vector's size, so a larger count never reads past the lines.
    const std::int32_t n = std::min<std::int32_t>(count, std::int32_t(lines.size()));
    std::int32_t first = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        if (section_code(lines[std::size_t(i)]) == SectionNone) continue;
        // A handler that returns false stops the walk, and walk_sections then returns false.
        if (first >= 0 && !handler(first, i - 1)) return false;
        first = i;
    }
    // The last section ends at the last line read; with no header at all the handler is never
    // called and the result is true.
    if (first >= 0 && !handler(first, n - 1)) return false;
    return true;
}

// Every line from the first header on, header lines included, goes to the handler with the code of
// the latest header; there is no early stop.
void stream_sections(const std::vector<std::string>& lines, std::int32_t count,
                     const SectionLineHandler& handler) {
    const std::int32_t n = std::min<std::int32_t>(count, std::int32_t(lines.size()));
    SectionCode current = SectionNone;
    for (std::int32_t i = 0; i < n; ++i) {
        const SectionCode code = section_code(lines[std::size_t(i)]);
        if (code != SectionNone) current = code;
        if (current != SectionNone) handler(current, i);
    }
}

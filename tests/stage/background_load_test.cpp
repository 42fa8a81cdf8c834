// Loading [BGDef]-family sections: element counting, header keys, element keys
// and their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "stage/stage.h"

namespace {

Background load_text(const std::string& text) {
    DefFile def = def_file_from_text(text);
    Background bg;
    bg_load(bg, def.lines, 0, def.count);
    return bg;
}

// Each family counts only its own element headers, matched without regard to case. Under
// [TitleBGDef], "[BG not this family]" is skipped and the case expects 2. A header with no element
// headers after it gives 0.
TEST(BackgroundLoad, CountsElementHeadersOfItsFamily) {
    struct Case {
        const char* text;
        size_t elements;
    };
    const std::vector<Case> cases = {
        {"[BGDef]\n[BG a]\nspriteno = 0,0\n[BG b]\n", 2},
        // A repeated header starts with "[BG" too, so it counts as an element.
        {"[BGDef]\n[BG a]\n[BGDef]\n", 2},
        {"[bgdef]\n[bg lower]\n", 1},
        {"[TitleBGDef]\n[TitleBG 1]\n[BG not this family]\n[TitleBG 2]\n", 2},
        {"[SelectBGDef]\n[SelectBG x]\n", 1},
        {"[VersusBGDef]\n[VersusBG x]\n", 1},
        {"[OptionBGDef]\n[OptionBG x]\n[OptionBG y]\n[OptionBG z]\n", 3},
        {"[BGDef]\nbgclearcolor = 1,2,3\n", 0},
    };
    // Each case loads into a new Background, so counts never carry over from one case to the next.
    // The text is printed with a failure to show which case broke.
    for (const Case& c : cases) {
        Background bg = load_text(c.text);
        EXPECT_EQ(bg.elements.size(), c.elements) << c.text;
    }
}

// The first line must be exactly a family header. "[BGDef2]", a leading space and another section
// name each leave the elements and the clear colour unset, and none of them raises a message.
TEST(BackgroundLoad, HeaderOutsideTheFamilyLeavesTheBackgroundUnchanged) {
    ErrorCapture errors;
    for (const char* text : {"[BGDef2]\n[BG a]\n", " [BGDef]\n[BG a]\n", "[Camera]\n[BG a]\n"}) {
        Background bg = load_text(text);
        EXPECT_TRUE(bg.elements.empty()) << text;
        EXPECT_FALSE(bg.clear_colour.given);
    }
    EXPECT_TRUE(errors.messages.empty());
}

// Header keys are read only between the family header and the first element header. The
// bgclearcolor line under [BG 1] must not overwrite the header's 10, 300, 30.
TEST(BackgroundLoad, HeaderKeysAndTheirMessages) {
    ErrorCapture errors;
    Background bg = load_text(
        "[BGDef]\n"
        "bgclearcolor = 10, 300,  30\n"
        "debugbg = 2\n"
        "spr = arena.sff\n"
        "[BG 1]\n"
        "bgclearcolor = 1,1,1\n");  // an element key line, not a header key
    EXPECT_TRUE(bg.clear_colour.given);
    EXPECT_EQ(bg.clear_colour.r, 10);
    // Each component is checked on its own. Red 10 and blue 30 are stored, while green 300 is
    // rejected with its own message.
    EXPECT_EQ(bg.clear_colour.g, 0);  // out of range: unchanged
    EXPECT_EQ(bg.clear_colour.b, 30);
    // "2" is not a boolean, so debugbg keeps its default 0 and the second message is raised.
    EXPECT_EQ(bg.debugbg, 0);
    // A sprite file name with no directory is looked for under "stages/". name is the base without
    // the extension: "arena.sff" gives "arena".
    EXPECT_EQ(bg.file.fullname, "stages/arena.sff");
    EXPECT_EQ(bg.file.name, "arena");
    // The archive file is missing: reported by the archive loader.
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"green value must be in 0-255 range",
                                                         "no boolean value in 2",
                                                         "Can't find file: stages/arena.sff"}));
}

// A name that already has a directory is not prefixed, unlike the bare "arena.sff" above.
TEST(BackgroundLoad, SpriteFileWithADirectoryIsUsedAsWritten) {
    ErrorCapture errors;
    Background bg = load_text("[BGDef]\nspr = data/screens.sff\ndebugbg = 1\n");
    EXPECT_EQ(bg.file.fullname, "data/screens.sff");
    EXPECT_EQ(bg.debugbg, 1);
}

// With no spr key no file is opened, so the archive stays at 0 images and no "Can't find file"
// message is raised.
TEST(BackgroundLoad, EmptySpriteFileGivesAnEmptyArchiveSilently) {
    ErrorCapture errors;
    Background bg = load_text("[BGDef]\n[BG 1]\n");
    EXPECT_EQ(bg.archive.count, 0);
    EXPECT_TRUE(errors.messages.empty());
}

// The first element sets every key once, and the second sets none so that it shows the defaults.
// The unknown key must be ignored silently, which the final check on errors proves.
TEST(BackgroundLoad, ElementKeysFillTheirFields) {
    ErrorCapture errors;
    Background bg = load_text(
        "[BGDef]\n"
        "[BG full]\n"
        "type = Anim\n"
        "spriteno = 5, 7\n"
        "id = 3\n"
        "actionno = 12\n"
        "layerno = 1\n"
        "start = -20, 35\n"
        "delta = 0.5, .25\n"
        "trans = ADD1\n"
        "mask = 1\n"
        "tilespacing = 4, 6\n"
        "tile = 1, 0\n"
        "windowdelta = 1.5, 2\n"
        "window = 10, 20, 160, 240\n"
        "positionlink = 1\n"
        "velocity = -1.5, 0.5\n"
        "xscale = 2, 3.5\n"
        "yscalestart = 90\n"
        "yscaledelta = 1.25\n"
        "unknown = 99\n"
        "[BG defaults]\n");
    ASSERT_EQ(bg.elements.size(), 2u);
    const BackgroundElement& e = bg.elements[0];
    EXPECT_EQ(e.type, BgAnim);
    EXPECT_EQ(e.spriteno.x, 5);
    EXPECT_EQ(e.spriteno.y, 7);
    EXPECT_EQ(e.id, 3);
    EXPECT_EQ(e.actionno, 12);
    EXPECT_EQ(e.layerno, 1);
    EXPECT_EQ(e.start.x, -20);
    EXPECT_EQ(e.start.y, 35);
    // position starts as the float copy of start, so start = -20, 35 gives position (-20.0, 35.0).
    EXPECT_FLOAT_EQ(e.position.x, -20.0f);
    EXPECT_FLOAT_EQ(e.position.y, 35.0f);
    EXPECT_FLOAT_EQ(e.delta.x, 0.5f);
    EXPECT_FLOAT_EQ(e.delta.y, 0.25f);
    EXPECT_EQ(e.trans, TransAdd1);
    EXPECT_EQ(e.mask, 1);
    EXPECT_EQ(e.tilespacing.x, 4);
    EXPECT_EQ(e.tilespacing.y, 6);
    EXPECT_EQ(e.tile.x, 1);
    EXPECT_EQ(e.tile.y, 0);
    EXPECT_FLOAT_EQ(e.windowdelta.x, 1.5f);
    EXPECT_FLOAT_EQ(e.windowdelta.y, 2.0f);
    EXPECT_EQ(e.window_set, 1);
    EXPECT_EQ(e.window.x1, 10);
    EXPECT_EQ(e.window.y1, 20);
    EXPECT_EQ(e.window.x2, 160);
    EXPECT_EQ(e.window.y2, 240);
    EXPECT_EQ(e.positionlink, 1);
    EXPECT_FLOAT_EQ(e.velocity.x, -1.5f);
    EXPECT_FLOAT_EQ(e.velocity.y, 0.5f);
    EXPECT_FLOAT_EQ(e.xscale[0], 2.0f);
    EXPECT_FLOAT_EQ(e.xscale[1], 3.5f);
    EXPECT_FLOAT_EQ(e.yscalestart, 90.0f);
    EXPECT_FLOAT_EQ(e.yscaledelta, 1.25f);

    // An element that sets nothing has -1 for its sprite, action and id, a delta of 1, 1, no
    // transparency, no window and a yscalestart of 100.
    const BackgroundElement& d = bg.elements[1];
    EXPECT_EQ(d.type, BgNormal);
    EXPECT_EQ(d.spriteno.x, -1);
    EXPECT_EQ(d.actionno, -1);
    EXPECT_EQ(d.id, -1);
    EXPECT_FLOAT_EQ(d.delta.x, 1.0f);
    EXPECT_FLOAT_EQ(d.delta.y, 1.0f);
    EXPECT_EQ(d.trans, TransNone);
    EXPECT_EQ(d.window_set, 0);
    EXPECT_FLOAT_EQ(d.yscalestart, 100.0f);
    EXPECT_TRUE(errors.messages.empty());
}

// Words are matched without regard to case, and each recognised word replaces the value before it.
// An unknown word ("tiled", "blend", "animx") keeps the earlier one. In the third case, anim then
// tiled gives BgAnim, and add then blend gives TransAdd.
TEST(BackgroundLoad, WordsSetTheirCodesAndUnknownWordsKeepTheField) {
    struct Case {
        const char* lines;
        int32_t type;
        int32_t trans;
    };
    const std::vector<Case> cases = {
        {"type = parallax\ntrans = add\n", BgParallax, TransAdd},
        {"type = normal\ntrans = SUB\n", BgNormal, TransSub},
        {"type = anim\ntype = tiled\ntrans = add\ntrans = blend\n", BgAnim, TransAdd},
        {"type = animx\ntrans = none\n", BgNormal, TransNone},
        // A word is the value after one '=': a second '=' makes it no word at all.
        {"type = = anim\ntrans = = add\n", BgNormal, TransNone},
    };
    for (const Case& c : cases) {
        Background bg = load_text(std::string("[BGDef]\n[BG 1]\n") + c.lines);
        ASSERT_EQ(bg.elements.size(), 1u);
        EXPECT_EQ(bg.elements[0].type, c.type) << c.lines;
        EXPECT_EQ(bg.elements[0].trans, c.trans) << c.lines;
    }
}

// A bad boolean keeps the previous value: mask stays 1 after "yes", and positionlink stays 0 after
// "3". Each bad value gives one message, in line order.
TEST(BackgroundLoad, BadBooleansAreReportedAndKeepTheirValue) {
    ErrorCapture errors;
    Background bg = load_text("[BGDef]\n[BG 1]\nmask = 1\nmask = yes\npositionlink = 3\n");
    ASSERT_EQ(bg.elements.size(), 1u);
    EXPECT_EQ(bg.elements[0].mask, 1);
    EXPECT_EQ(bg.elements[0].positionlink, 0);
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"no boolean value in yes", "no boolean value in 3"}));
}

// Any bracketed line ends an element. "layerno = 5" under [Some other block] belongs to no
// element, so the second element keeps its layerno of 0.
TEST(BackgroundLoad, ElementStopsAtTheNextBracketedLine) {
    Background bg = load_text(
        "[BGDef]\n"
        "[BG 1]\n"
        "layerno = 1\n"
        "[Some other block]\n"
        "layerno = 5\n"
        "[BG 2]\n"
        "start = 3\n");
    ASSERT_EQ(bg.elements.size(), 2u);
    EXPECT_EQ(bg.elements[0].layerno, 1);
    EXPECT_EQ(bg.elements[1].layerno, 0);
    // Only one number: the second keeps its default.
    EXPECT_EQ(bg.elements[1].start.x, 3);
    EXPECT_EQ(bg.elements[1].start.y, 0);
}

TEST(BackgroundLoad, SliceInTheMiddleOfAFile) {
    DefFile def = def_file_from_text("[Camera]\nstartx = 1\n[BGDef]\n[BG 1]\nlayerno = 1\n[BG 2]\n[Camera]\n");
    Background bg;
    bg_load(bg, def.lines, 2, 3);  // [BGDef] .. layerno, without [BG 2]
    ASSERT_EQ(bg.elements.size(), 1u);
    EXPECT_EQ(bg.elements[0].layerno, 1);
    // A slice that runs past the end of the lines is cut to them.
    Background cut;
    bg_load(cut, def.lines, 2, 1000);
    EXPECT_EQ(cut.elements.size(), 2u);
}

// Headers beyond MaxBgElements are dropped. The last kept element still reads its own layerno
// line, so the bound removes whole elements and never the keys of a kept one.
TEST(BackgroundLoad, ElementCountIsBounded) {
    std::string text = "[BGDef]\n";
    for (int i = 0; i < MaxBgElements + 10; ++i) text += "[BG]\nlayerno = 1\n";
    Background bg = load_text(text);
    EXPECT_EQ(bg.elements.size(), static_cast<size_t>(MaxBgElements));
    EXPECT_EQ(bg.elements.back().layerno, 1);
}

}  // namespace

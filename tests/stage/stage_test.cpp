// Stage files: every key with its default and message, the two loading
// moments, and the slices handed to the background and animation loaders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "match/scene.h"
#include "screens/screens.h"
#include "error_capture.h"
#include "sprite_fixture.h"
#include "stage/stage.h"

namespace {

// The scratch directory is created once per process, named with the process id and placed under
// the build directory. Its "stages" subdirectory takes the archives. The static local gives every
// test the same path.
std::string scratch_dir() {
    static const std::string dir = [] {
        std::string d = std::string(VOSTRI_BINARY_DIR) + "/scratch-stage-" + std::to_string(getpid());
        std::filesystem::create_directories(d + "/stages");
        return d;
    }();
    return dir;
}

// Writing replaces any earlier file of that name. If fopen fails, nothing is written but the path
// is still returned, so a later load reports the file as missing.
std::string write_scratch(const std::string& name, const std::string& bytes) {
    const std::string path = scratch_dir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

FileName file_name(const std::string& path) {
    FileName f;
    set_file_name(f, path);
    return f;
}

// Each call rewrites "keys.def", so a case never reads the text of an earlier one. The pointer
// starts empty, and that is what lets load_stage fill it.
std::unique_ptr<Stage> stage_from_text(const std::string& text) {
    std::unique_ptr<Stage> stage;
    load_stage(stage, file_name(write_scratch("keys.def", text)));
    return stage;
}

// Runs the test from the scratch directory, where "stages/" holds the archives.
class InScratchDir {
public:
    // The previous working directory is saved before moving into the scratch directory, and the
    // destructor restores it. This way relative paths such as "stages/arena.sff" resolve there
    // only while the object lives, even when an assertion ends the test early.
    InScratchDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(scratch_dir()); }
    ~InScratchDir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// Each case pairs a stage text with a check of its fields and the exact list of messages expected.
// An empty list means the text must load silently.
TEST(StageKeys, ValuesDefaultsAndMessages) {
    struct Case {
        std::string text;
        std::function<void(const Stage&)> check;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"[Camera]\nstartx = 12\nstarty=-3\ntension = 50\nboundlow 7\n",
         [](const Stage& s) {
             EXPECT_EQ(s.startx, 12);
             EXPECT_EQ(s.starty, -3);
             EXPECT_EQ(s.tension, 50);
             EXPECT_EQ(s.boundlow, 7);  // the '=' is optional
         },
         {}},
        // Only one '=' is stepped over: a second one starts the value, which then reads as 0.
        {"[Camera]\nstartx = = 12\ntension == 5\n[PlayerInfo]\np1startx = = 3.5\n",
         [](const Stage& s) {
             // "= = 12" has one '=' stepped over, so the value begins "= 12" and reads as 0. The
             // same holds for "== 5" and for the float key.
             EXPECT_EQ(s.startx, 0);
             EXPECT_EQ(s.tension, 0);
             EXPECT_EQ(s.p1startx, 0.0f);
         },
         {}},
        // No [PlayerInfo]: both at (0, 0), facings 0 (left).
        {"[Camera]\nstartx = 1\n",
         [](const Stage& s) {
             EXPECT_FLOAT_EQ(s.p1startx, 0);
             EXPECT_FLOAT_EQ(s.p2starty, 0);
             EXPECT_EQ(s.p1facing, 0);
             EXPECT_EQ(s.p2facing, 0);
             EXPECT_EQ(s.name, "");
             EXPECT_EQ(s.name_set, 0);
         },
         {}},
        {"[PlayerInfo]\np1facing = -1\np2facing = 1\np1startx = -70.5\nP2STARTY = -2\n",
         [](const Stage& s) {
             EXPECT_EQ(s.p1facing, -1);
             EXPECT_EQ(s.p2facing, 1);
             EXPECT_FLOAT_EQ(s.p1startx, -70.5f);
             EXPECT_FLOAT_EQ(s.p2starty, -2.0f);
         },
         {}},
        // Keys are read only in their own section.
        {"[Bound]\nstartx = 5\nscreenleft = 15\n[Camera]\nscreenright = 9\n",
         [](const Stage& s) {
             // startx under [Bound] and screenright under [Camera] are both ignored, while
             // screenleft in its own [Bound] section is stored.
             EXPECT_EQ(s.startx, 0);
             EXPECT_EQ(s.screenleft, 15);
             EXPECT_EQ(s.screenright, 0);
         },
         {}},
        {"startx = 5\n[Unknown]\nstartx = 6\n", [](const Stage& s) { EXPECT_EQ(s.startx, 0); }, {}},
        {"[Info]\nname = Arena\n", [](const Stage& s) {
             // A name without quotes is not taken: name stays empty and name_set stays 0.
             EXPECT_EQ(s.name, "");
             EXPECT_EQ(s.name_set, 0);
         }, {}},
        {"[Info]\nname = \"\"\n", [](const Stage& s) { EXPECT_EQ(s.name_set, 0); }, {}},
        {"[Info]\nname =   \"Dojo at night\" extra\n", [](const Stage& s) {
             // Only the text between the quotes is kept. The spaces before the first quote and the
             // word after the closing one are dropped.
             EXPECT_EQ(s.name, "Dojo at night");
             EXPECT_EQ(s.name_set, 1);
         }, {}},
        {"[Info]\nname = \"" + std::string(150, 'n') + "\"\n", [](const Stage& s) {
             // A 150-character name is cut to its first 99 characters.
             EXPECT_EQ(s.name, std::string(99, 'n'));
         }, {}},
        {"[Info]\nname = \"open ended\n", [](const Stage& s) { EXPECT_EQ(s.name, "open ended"); }, {}},
        {"[StageInfo]\nautoturn = 1\nautoturn = 2\nresetBG = 1\n",
         [](const Stage& s) {
             // The second value 2 is not a boolean, so autoturn keeps the 1 from the first line
             // and one message is raised.
             EXPECT_EQ(s.autoturn, 1);  // kept
             EXPECT_EQ(s.resetBG, 1);
         },
         {"no boolean value in 2"}},
        {"[StageInfo]\nzoffset = 190\n", [](const Stage& s) {
             EXPECT_EQ(s.zoffset, 190);
             // zoffset alone leaves zoffset_linked at 0. Only a zoffsetlink line sets it to 1, as
             // the next case shows.
             EXPECT_EQ(s.zoffset_linked, 0);
         }, {}},
        {"[StageInfo]\nzoffsetlink = 4\n", [](const Stage& s) {
             EXPECT_EQ(s.zoffsetlink, 4);
             EXPECT_EQ(s.zoffset_linked, 1);
         }, {}},
        {"[Music]\nbgmusic = stage.mp3\nbgmusic = .loop = 1\n",
         [](const Stage& s) {
             // The second bgmusic line, whose value begins ".loop", sets bgm_loop and leaves the
             // file name from the first line in place.
             EXPECT_EQ(s.bgmusic.fullname, "stage.mp3");
             EXPECT_EQ(s.bgmusic.ext, "mp3");
             EXPECT_EQ(s.bgm_loop, 1);
         },
         {}},
        {"[Music]\nbgmusic = .LOOP 2\nbgmusic.loop = 1\nbgm.loop = 1\n",
         [](const Stage& s) {
             // ".LOOP" is recognised too, but 2 raises the bgm.loop message and the loop stays 0.
             // The lines spelled "bgmusic.loop" and "bgm.loop" change nothing, and no file name is
             // set.
             EXPECT_EQ(s.bgm_loop, 0);
             EXPECT_EQ(s.bgmusic.fullname, "");
         },
         {"invalid value for bgm.loop"}},
        {"[Music]\nbgmusic = sound/theme.ogg\n",
         [](const Stage& s) {
             // dir keeps its trailing slash, and name drops the extension.
             EXPECT_EQ(s.bgmusic.dir, "sound/");
             EXPECT_EQ(s.bgmusic.name, "theme");
         },
         {}},
    };
    // A new ErrorCapture for each case means only that case's messages are compared.
    for (const Case& c : cases) {
        ErrorCapture errors;
        std::unique_ptr<Stage> stage = stage_from_text(c.text);
        ASSERT_NE(stage, nullptr);
        c.check(*stage);
        EXPECT_EQ(errors.messages, c.messages) << c.text;
    }
}

// A missing file still gives a Stage, with zero values and one message naming the full path.
// Loading the background from the same path then leaves the elements empty.
TEST(StageKeys, MissingFileKeepsZeroDefaults) {
    ErrorCapture errors;
    std::unique_ptr<Stage> stage;
    load_stage(stage, file_name(scratch_dir() + "/no-such-stage.def"));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->startx, 0);
    EXPECT_EQ(stage->zoffset, 0);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Can't find file: " + scratch_dir() + "/no-such-stage.def"});
    load_stage_background(*stage, file_name(scratch_dir() + "/no-such-stage.def"));
    EXPECT_TRUE(stage->background.elements.empty());
}

// Called with a pointer that already holds a stage, load_stage reads nothing. The object stays the
// same and startx stays 1, although the file now says 2.
TEST(StageKeys, LoadedStageIsNotReadAgain) {
    std::unique_ptr<Stage> stage = stage_from_text("[Camera]\nstartx = 1\n");
    Stage* first = stage.get();
    load_stage(stage, file_name(write_scratch("keys.def", "[Camera]\nstartx = 2\n")));
    EXPECT_EQ(stage.get(), first);
    EXPECT_EQ(stage->startx, 1);
}

class StageFile : public testing::Test {
protected:
    // in_scratch is a member, so it is built before SetUp runs and the archive is written into the
    // current scratch "stages" directory. The stage definition itself comes from the fixtures
    // directory.
    void SetUp() override {
        std::vector<uint8_t> sff = fixture_sff({solid_image(0, 0, 4, 4, PixRed), solid_image(0, 1, 4, 4, PixGreen)});
        write_scratch("stages/arena.sff", std::string(sff.begin(), sff.end()));
        file = file_name(std::string(VOSTRI_FIXTURES) + "/stage/arena.def");
        load_stage(stage, file);
    }
    // camera is global, and choose_stage stores the stage pointer in it. Resetting camera here
    // keeps a freed stage from reaching the next test.
    void TearDown() override { camera = Camera{}; }

    InScratchDir in_scratch;
    FileName file;
    std::unique_ptr<Stage> stage;
};

TEST_F(StageFile, EveryKeyOfACompleteFile) {
    const Stage& s = *stage;
    EXPECT_EQ(s.name, "Test Arena");
    EXPECT_EQ(s.startx, 99);  // the second [Camera] section is read too
    EXPECT_EQ(s.starty, -5);
    EXPECT_EQ(s.boundleft, -150);
    EXPECT_EQ(s.boundright, 150);
    EXPECT_EQ(s.boundhigh, -40);
    EXPECT_EQ(s.boundlow, 0);
    EXPECT_FLOAT_EQ(s.verticalfollow, 0.2f);
    EXPECT_EQ(s.floortension, 30);
    EXPECT_EQ(s.tension, 50);
    EXPECT_FLOAT_EQ(s.p1startx, -70);
    EXPECT_FLOAT_EQ(s.p1startz, 1.5f);
    EXPECT_EQ(s.p1facing, 1);
    EXPECT_FLOAT_EQ(s.p2startx, 70.5f);
    EXPECT_FLOAT_EQ(s.p2starty, -2);
    EXPECT_EQ(s.p2facing, -1);
    EXPECT_EQ(s.leftbound, -1000);
    EXPECT_EQ(s.rightbound, 1000);
    EXPECT_EQ(s.screenleft, 15);
    EXPECT_EQ(s.screenright, 25);
    EXPECT_EQ(s.zoffset, 200);
    EXPECT_EQ(s.zoffsetlink, 3);
    EXPECT_EQ(s.zoffset_linked, 1);
    EXPECT_EQ(s.autoturn, 1);
    EXPECT_EQ(s.resetBG, 0);
    EXPECT_EQ(s.bgmusic.fullname, "music/arena.mp3");
    EXPECT_EQ(s.bgm_loop, 1);
    // Start-up reads only the keys.
    EXPECT_TRUE(s.background.elements.empty());
    // The actions are created only when the background is loaded, as the next test shows.
    EXPECT_EQ(s.stage_actions, nullptr);
}

TEST_F(StageFile, BackgroundAfterTheActionsEndsAtTheNextRecognisedSection) {
    ErrorCapture errors;
    load_stage_background(*stage, file);
    const Background& bg = stage->background;
    ASSERT_EQ(bg.elements.size(), 2u);  // [BG late] lies after [Camera]
    EXPECT_EQ(bg.file.fullname, "stages/arena.sff");
    EXPECT_EQ(bg.archive.count, 2);
    EXPECT_TRUE(bg.clear_colour.given);
    EXPECT_EQ(bg.clear_colour.b, 64);
    ASSERT_NE(stage->stage_actions, nullptr);
    // bg.actions points at the very list that stage_actions owns, not at a copy. The list lives as
    // long as the stage holds it.
    EXPECT_EQ(bg.actions, stage->stage_actions.get());
    EXPECT_NE(find_action(bg.actions, 10), nullptr);
    EXPECT_NE(find_action(bg.actions, 11), nullptr);
    EXPECT_TRUE(errors.messages.empty());
}

TEST(StageBackground, ABadActionLineNamesTheStageAndTheLine) {
    const FileName bad = file_name(write_scratch("bad_action.def", "[BGDef]\n\n[Begin Action 3]\n0,0, 0,0, 2\n"
                                                                   "-2,0, 0,0, 2\n[Camera]\nstartx = 1\n"));
    ErrorCapture errors;
    Stage stage;
    load_stage_background(stage, bad);
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"erreur: bad frame in " + bad.fullname + " line 5: -2,0, 0,0, 2"}));
    EXPECT_NE(find_action(stage.stage_actions.get(), 3), nullptr);
}

TEST_F(StageFile, ChoosingTheStageLinksItAndGivesItToTheCamera) {
    // choose_stage loads the background, links each element to its sprite and action, and hands
    // the stage to the global camera.
    choose_stage(*stage, file);
    EXPECT_EQ(camera.stage, stage.get());
    const Background& bg = stage->background;
    ASSERT_EQ(bg.elements.size(), 2u);
    EXPECT_EQ(bg.elements[0].sprite, find_sprite(bg.archive, 0, 0));
    EXPECT_EQ(bg.elements[1].action, find_action(bg.actions, 10));
    EXPECT_EQ(bg.elements[1].sprite, find_sprite(bg.archive, 0, 0));

    // The camera moves the sky at half speed; the clear colour fills first.
    camera.x = 40;
    BitmapPtr target = blank_bitmap(320, 240);
    bg_draw_layer(bg, target.get(), 0);
    // The red image is 4 pixels high, so row 2 can show it. Row 10, clear of the image, shows the
    // clear colour 0, 0, 64, which is painted first.
    EXPECT_EQ(getpixel(target.get(), 100, 2), rgb(255, 0, 0));  // tiled across
    EXPECT_EQ(getpixel(target.get(), 100, 10), rgb(0, 0, 64));

    // A second choice reads nothing again: the elements keep their state.
    BackgroundElement& flag = stage->background.elements[1];
    // Reaching frame 1 proves the ticks advanced the element before the second choice, so a reset
    // would be visible.
    for (int i = 0; i < 4; ++i) bg_tick(stage->background);
    ASSERT_EQ(flag.anim_frame, 1);
    const BackgroundElement* before = stage->background.elements.data();
    choose_stage(*stage, file);
    // The same data pointer and an unchanged archive count show that neither the elements nor the
    // archive were rebuilt.
    EXPECT_EQ(stage->background.elements.data(), before);
    EXPECT_EQ(flag.anim_frame, 1);
    EXPECT_EQ(stage->background.archive.count, 2);
}

// The stage has a [BGDef] but no elements, yet the second background load must not read the file
// again. That is why the missing archive is reported only once.
TEST_F(StageFile, StageWithoutBackgroundIsReadOnlyOnce) {
    ErrorCapture errors;
    std::unique_ptr<Stage> bare = stage_from_text("[BGDef]\nspr = missing.sff\n");
    load_stage_background(*bare, file_name(scratch_dir() + "/keys.def"));
    load_stage_background(*bare, file_name(scratch_dir() + "/keys.def"));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Can't find file: stages/missing.sff"});
}

}  // namespace

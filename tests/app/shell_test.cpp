// The shell's loop, mode table, system keys and screenshots, run headless in the test process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "error_capture.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/match.h"

namespace fs = std::filesystem;

namespace {

// Clears every entry of the global key array, so keys a test holds down cannot carry over into the
// next test or into a fresh start-up.
void release_all_keys() {
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
}

class Shell : public testing::Test {
protected:
    void SetUp() override {
        previous_dir_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("vostri_shell_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes anything left at that path so the test always starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        release_all_keys();
        start({});
    }

    void TearDown() override {
        release_all_keys();
        // The previous directory is restored before the folder is deleted, so the process is not
        // left inside a removed directory.
        fs::current_path(previous_dir_);
        fs::remove_all(dir_);
    }

    // A fresh headless start-up in the test's directory, as main does it.
    void start(RunOptions options) {
        options.headless = true;
        std::string error;
        ASSERT_TRUE(prepare_run(options, error)) << error;
        // The shell keeps its state in globals that outlive a single start-up, and several tests
        // call start a second time. Each counter, flag and the screenshot number is reset here so
        // that every start looks like a fresh program.
        game = Game{};
        pending_ticks = 1;
        screenshot_no = 1;
        ticks_run = 0;
        vsync_on = fullscreen_on = 0;
        frames_this_second = frames_last_second = ticks_this_second = ticks_last_second = 0;
        // The expected start-up messages depend on whether the test wrote a configuration file
        // before calling start.
        bool configured = fs::exists("data/vostri.cfg");
        // Collects what game_init reports, so the exact list and order of messages can be compared
        // below.
        ErrorCapture startup;
        ASSERT_TRUE(game_init(options));
        std::vector<std::string> expected;
        if (!configured) expected.push_back("Can't find configuration file data/vostri.cfg");
        // No motif in the test's folder: the motif, then the roster it would name, are missing.
        expected.push_back("Can't find motif file");
        expected.push_back("Can't find file: the motif names no roster file ([Files] select)");
        EXPECT_EQ(startup.messages, expected);
    }

    // Calls logic_tick directly n times. No frame is drawn and pending_ticks is not consulted.
    void ticks(int n) {
        for (int i = 0; i < n; i++) logic_tick(game);
    }

    fs::path previous_dir_, dir_;
};

// Traces the start-up sequence. The first frame's single pending tick moves the game from the
// first start mode to the second. One more logic tick reaches the title, where it then stays.
TEST_F(Shell, StartUpRunsModesTenAndTwentyThenTheTitle) {
    EXPECT_EQ(game.mode, ModeFirstStart);
    EXPECT_EQ(pending_ticks, 1);
    // The first frame runs its one pending tick at once.
    run_frame(game);
    EXPECT_EQ(ticks_run, 1);
    EXPECT_EQ(game.mode, ModeSecondStart);
    EXPECT_EQ(pending_ticks, 0);
    // No timer in this process: a frame without pending ticks runs none.
    run_frame(game);
    EXPECT_EQ(ticks_run, 1);
    ticks(1);
    EXPECT_EQ(game.mode, ModeTitle);
    ticks(5);
    EXPECT_EQ(game.mode, ModeTitle);
    EXPECT_FALSE(game.quit);
}

TEST_F(Shell, OutsideTheArcadeEveryTickRecordsBothSidesKeys) {
    fs::create_directories("data");
    FILE* cfg = std::fopen("data/vostri.cfg", "wb");
    ASSERT_NE(cfg, nullptr);
    // Binds Jump to different keys for the two sides, so a single held key shows up in one side's
    // sampled entry and not in the other's.
    std::fputs("[P1 Keys]\nJump = 84\n[P2 Keys]\nJump = 9\n", cfg);  // Up, I
    std::fclose(cfg);
    start({});
    // Start-up must point each player at its global keymap, which the file above has just filled.
    ASSERT_EQ(P1.keymap, &p1_keymap);
    ASSERT_EQ(P2.keymap, &p2_keymap);

    key[KEY_UP] = 1;
    game.mode = ModeFirstStart;  // a mode whose tick samples nothing itself
    int p1_before = P1.keybuf_pos, p2_before = P2.keybuf_pos;
    ticks(1);
    // One tick advances each side's write position by exactly one ring slot, and the new slot
    // holds that tick's keys.
    EXPECT_EQ(P1.keybuf_pos, ring_next(p1_before));
    EXPECT_EQ(P2.keybuf_pos, ring_next(p2_before));
    EXPECT_EQ(P1.keybuf[P1.keybuf_pos].key[KeyUp], 1);
    EXPECT_EQ(P2.keybuf[P2.keybuf_pos].key[KeyUp], 0);

    // The arcade samples input itself (its select screen once a tick); the shell does not.
    game.mode = ModeArcade;
    p1_before = P1.keybuf_pos;
    ticks(1);
    // In arcade mode P1 still advances by one slot, not two, because the shell does not sample
    // again on top of the select screen.
    EXPECT_EQ(P1.keybuf_pos, ring_next(p1_before));
}

TEST_F(Shell, AfterAStallExactlySixtyTicksRunBeforeTheNextFrame) {
    pending_ticks = 0;
    // 300 timer calls with no frame in between leave pending_ticks capped at MaxPendingTicks. The
    // single frame that follows then runs 60 ticks and counts as one frame.
    for (int i = 0; i < 5 * 60; i++) tick_timer();  // five seconds without a frame
    EXPECT_EQ(pending_ticks, MaxPendingTicks);
    run_frame(game);
    EXPECT_EQ(ticks_run, 60);
    EXPECT_EQ(ticks_this_second, 60);
    EXPECT_EQ(frames_this_second, 1);
    EXPECT_EQ(pending_ticks, 0);
}

TEST_F(Shell, RateTimersMoveTheCountsToLastSecond) {
    frames_this_second = 37;
    ticks_this_second = 60;
    fps_timer();
    tps_timer();
    EXPECT_EQ(frames_last_second, 37);
    EXPECT_EQ(frames_this_second, 0);
    EXPECT_EQ(ticks_last_second, 60);
    EXPECT_EQ(ticks_this_second, 0);
}

TEST_F(Shell, SystemKeysCountOnlyTheirOwnCondition) {
    using Counter = int32_t Game::*;
    struct Case {
        std::vector<int> down;
        std::vector<Counter> counting;
    };
    // Notable cases: Alt+Enter counts both the Alt+Enter and Enter counters; Shift+F1 counts only
    // its shift counter, not plain F1; F2, S and Alt alone count nothing; for C and D only left
    // Ctrl counts, while S works with either Ctrl.
    const std::vector<Case> cases = {
        {{KEY_ENTER}, {&Game::hold_enter}},
        {{KEY_ESC}, {&Game::hold_esc}},
        {{KEY_LCONTROL, KEY_C}, {&Game::hold_ctrl_c}},
        {{KEY_RCONTROL, KEY_C}, {}},  // right Ctrl does not count for C and D
        {{KEY_LCONTROL, KEY_D}, {&Game::hold_ctrl_d}},
        {{KEY_RCONTROL, KEY_D}, {}},
        {{KEY_DOWN}, {&Game::hold_down}},
        {{KEY_SPACE}, {&Game::hold_space}},
        {{KEY_UP}, {&Game::hold_up}},
        {{KEY_V}, {&Game::hold_v}},
        {{KEY_P}, {&Game::hold_p}},
        {{KEY_ALT, KEY_ENTER}, {&Game::hold_alt_enter, &Game::hold_enter}},
        {{KEY_ALT}, {}},
        {{KEY_F1}, {&Game::hold_f1}},
        {{KEY_LSHIFT, KEY_F1}, {&Game::hold_shift_f1}},
        {{KEY_RSHIFT, KEY_F1}, {&Game::hold_shift_f1}},
        {{KEY_SCRLOCK}, {&Game::hold_scroll_lock}},
        {{KEY_F2}, {}},
        {{KEY_RSHIFT, KEY_F2}, {&Game::hold_shift_f2}},
        {{KEY_LCONTROL, KEY_S}, {&Game::hold_ctrl_s}},
        {{KEY_RCONTROL, KEY_S}, {&Game::hold_ctrl_s}},
        {{KEY_RCONTROL, KEY_L}, {&Game::hold_ctrl_l}},
        {{KEY_S}, {}},
        {{KEY_R}, {&Game::hold_r}},
    };
    const Counter all[] = {&Game::hold_enter,     &Game::hold_esc,    &Game::hold_ctrl_c,
                           &Game::hold_ctrl_d,    &Game::hold_down,   &Game::hold_space,
                           &Game::hold_up,        &Game::hold_v,      &Game::hold_p,
                           &Game::hold_alt_enter, &Game::hold_f1,     &Game::hold_scroll_lock,
                           &Game::hold_shift_f1,  &Game::hold_shift_f2, &Game::hold_ctrl_s,
                           &Game::hold_ctrl_l,    &Game::hold_r};
    for (size_t n = 0; n < cases.size(); n++) {
        const Case& c = cases[n];
        Game g;
        for (Counter counter : all) g.*counter = 7;  // held counters go on, the others drop to 0
        release_all_keys();
        for (int k : c.down) key[k] = 1;
        // Two updates with the same keys held: a counter that starts at 7 and is held reaches 9,
        // and every other counter drops to 0.
        update_system_keys(g);
        update_system_keys(g);
        for (Counter counter : all) {
            bool expected = std::find(c.counting.begin(), c.counting.end(), counter) != c.counting.end();
            EXPECT_EQ(g.*counter, expected ? 9 : 0) << "case " << n;
        }
    }
}

// The counter already sits at INT32_MAX and stays there through two held ticks. No 1.pcx appears,
// so holding P past the limit does not count as a new press.
TEST_F(Shell, AHoldCounterStopsAtItsLimitInsteadOfActingAgain) {
    game.hold_p = INT32_MAX;
    key[KEY_P] = 1;
    ticks(2);
    EXPECT_EQ(game.hold_p, INT32_MAX);
    EXPECT_FALSE(fs::exists("1.pcx"));
}

TEST_F(Shell, HoldingPWritesOneScreenshotPerPressNumberedFromOne) {
    run_frame(game);  // something to photograph: the status line
    key[KEY_P] = 1;
    // Six ticks with P held write only 1.pcx. One tick with P released resets the hold, so the
    // next press writes 2.pcx and screenshot_no moves on to 3.
    ticks(6);
    EXPECT_TRUE(fs::exists("1.pcx"));
    EXPECT_FALSE(fs::exists("2.pcx"));
    key[KEY_P] = 0;
    ticks(1);
    key[KEY_P] = 1;
    ticks(3);
    EXPECT_TRUE(fs::exists("2.pcx"));
    EXPECT_FALSE(fs::exists("3.pcx"));
    EXPECT_EQ(screenshot_no, 3);

    // The file is the whole frame buffer.
    BITMAP* shot = load_bitmap("1.pcx", nullptr);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, FrameBufferWidth);
    ASSERT_EQ(shot->h, FrameBufferHeight);
    int differing = 0;
    for (int y = 0; y < shot->h; y++)
        for (int x = 0; x < shot->w; x++) differing += getpixel(shot, x, y) != getpixel(frame_buffer, x, y);
    destroy_bitmap(shot);
    EXPECT_EQ(differing, 0);
}

TEST_F(Shell, ScreenshotsRestartAtOneAndOverwrite) {
    // start set screenshot_no to 1, so the first shot reuses the name 1.pcx. The placeholder file
    // is replaced by a loadable image of frame buffer width.
    FILE* old = std::fopen("1.pcx", "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("an earlier run's file", old);
    std::fclose(old);
    take_screenshot();
    EXPECT_EQ(screenshot_no, 2);
    BITMAP* shot = load_bitmap("1.pcx", nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, FrameBufferWidth);
    destroy_bitmap(shot);
}

TEST_F(Shell, VAndAltEnterToggleOncePerPress) {
    key[KEY_V] = 1;
    // Holding V for four ticks toggles vsync once; after releasing it and pressing again it
    // toggles back to 0.
    ticks(4);
    EXPECT_EQ(vsync_on, 1);
    key[KEY_V] = 0;
    ticks(1);
    key[KEY_V] = 1;
    ticks(2);
    EXPECT_EQ(vsync_on, 0);
    release_all_keys();

    key[KEY_ALT] = 1;
    key[KEY_ENTER] = 1;
    ticks(1);
    EXPECT_EQ(fullscreen_on, 1);
    // Alt+Enter toggles fullscreen and also counts as an Enter press on the same tick.
    EXPECT_EQ(game.hold_enter, 1);  // a screen waiting for Enter sees it on the same tick
    ticks(3);
    EXPECT_EQ(fullscreen_on, 1);
    // Alt stays held: releasing and pressing Enter again makes a second press, which toggles
    // fullscreen back.
    key[KEY_ENTER] = 0;
    ticks(1);
    key[KEY_ENTER] = 1;
    ticks(1);
    EXPECT_EQ(fullscreen_on, 0);
}

TEST_F(Shell, ModesNotSupportedYetShowTheirMessageAndReturnToTheTitle) {
    struct Case {
        int mode;
        const char* message;
    };
    const Case cases[] = {
        {60, "TEAMARCADE mode is not supported yet"},
        {70, "TEAMVERSUS mode is not supported yet"},
        {80, "TEAMCOOP mode is not supported yet"},
        {90, "SURVIVAL mode is not supported yet"},
        {100, "SURVIVALCOOP mode is not supported yet"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each mode, so the comparison sees only that mode's message.
        ErrorCapture errors;
        game.mode = c.mode;
        ticks(1);
        EXPECT_EQ(game.mode, ModeTitle) << c.mode;
        EXPECT_EQ(errors.messages, std::vector<std::string>{c.message});
        // A second tick, now on the title, adds no further message.
        ticks(1);  // and only once
        EXPECT_EQ(errors.messages.size(), 1u) << c.mode;
    }
}

// Versus, training and watch run the arcade's steps in their own mode code, with their kind.
TEST_F(Shell, ArcadeFlowModesWaitOnTheirSelectStepAndEscReturnsToTheTitle) {
    const struct {
        int mode;
        MatchKind kind;
    } cases[] = {{ModeArcade, KindArcade}, {ModeVersus, KindVersus}, {ModeTraining, KindTraining}, {ModeWatch, KindWatch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The previous case left Esc held, so it is released before the select step runs.
        key[KEY_ESC] = 0;
        game.mode = c.mode;
        arcade.step = StepSelect;
        ticks(3);
        EXPECT_EQ(game.mode, c.mode);
        EXPECT_EQ(arcade.kind, c.kind);
        key[KEY_ESC] = 1;
        // The first tick with Esc held leaves the mode unchanged and only switches the step to
        // leave. The next tick returns to the title with the step set back to select.
        ticks(1);  // the select step hands over the leave step
        EXPECT_EQ(game.mode, c.mode);
        EXPECT_EQ(arcade.step, StepLeave);
        ticks(1);
        EXPECT_EQ(game.mode, ModeTitle);
        EXPECT_EQ(arcade.step, StepSelect);
    }
    key[KEY_ESC] = 0;
}

TEST_F(Shell, AnUnknownModeShowsItsMessageAndEndsTheProgram) {
    // Covers zero, a negative value, values between known modes and values past them. start runs
    // again for each mode so that ticks_run and the captured messages begin at zero.
    for (int mode : {0, -1, 15, 35, 131, 140, 199, 201, 600}) {
        start({});
        ErrorCapture errors;
        game.mode = mode;
        main_loop(game);  // returns: nothing else would stop a headless run without --ticks
        EXPECT_EQ(errors.messages, std::vector<std::string>{"unsupported game mode, sorry"}) << mode;
        EXPECT_EQ(game.mode, ModeLeave) << mode;
        EXPECT_EQ(game.quit, 1) << mode;
        // One tick shows the message, the next leaves; the loop stops before a third.
        EXPECT_EQ(ticks_run, 2) << mode;
    }
}

TEST_F(Shell, LeaveSetsQuitAndStays) {
    game.mode = ModeLeave;
    ticks(1);
    EXPECT_EQ(game.quit, 1);
    EXPECT_EQ(game.mode, ModeLeave);
}

// One tick runs and its frame is still counted before the loop sees Esc held and ends.
TEST_F(Shell, EscOnTheTitleEndsTheProgramAtTheEndOfThatFrame) {
    game.mode = ModeTitle;
    key[KEY_ESC] = 1;
    main_loop(game);
    EXPECT_EQ(ticks_run, 1);
    // Without a motif the menu has no items and ignores Esc; the loop's end test still ends it.
    EXPECT_EQ(game.mode, ModeTitle);
    EXPECT_EQ(frames_this_second, 1);  // the frame was still presented
}

// With Esc already counted the loop ends before its first frame, so nothing is ticked or drawn.
TEST_F(Shell, LoopDoesNotStartWhileEscIsAlreadyCounted) {
    game.hold_esc = 1;
    main_loop(game);
    EXPECT_EQ(ticks_run, 0);
    EXPECT_EQ(frames_this_second, 0);
}

TEST_F(Shell, TickLimitEndsTheRunAndShotsAreTakenAfterTheirFrame) {
    RunOptions options;
    options.ticks = 5;
    // Shots are listed out of tick order and given as absolute paths inside the test folder, which
    // is also the current directory, so the relative checks below find them.
    options.shots = {{4, (dir_ / "four.pcx").string()}, {2, (dir_ / "two.pcx").string()},
                     {6, (dir_ / "six.pcx").string()}};
    start(options);
    main_loop(game);
    EXPECT_EQ(ticks_run, 5);
    // Summing both counters counts all five frames, whichever of the two holds them.
    EXPECT_EQ(frames_this_second + frames_last_second, 5);
    EXPECT_TRUE(fs::exists("two.pcx"));
    EXPECT_TRUE(fs::exists("four.pcx"));
    EXPECT_FALSE(fs::exists("six.pcx"));  // tick 6 never ran
}

TEST_F(Shell, StatusLineShowsTheVsyncStateAndTheProductAddress) {
    // Counts the non-zero pixels in a rectangle of frame_buffer.
    auto lit_pixels = [](int x0, int y0, int w, int h) {
        int lit = 0;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) lit += getpixel(frame_buffer, x, y) != 0;
        return lit;
    };
    clear_to_color(frame_buffer, 0);
    draw_info_line(0);
    // Letters are 8 pixels wide and the status text starts at x 200, so the ninth letter spans x
    // 264 to 271. "Vsync OFF" has a letter there; "Vsync ON" does not.
    int off_ninth_letter = lit_pixels(200 + 8 * 8, 5, 8, 8);  // the second F of "Vsync OFF"
    clear_to_color(frame_buffer, 0);
    draw_info_line(1);
    EXPECT_GT(off_ninth_letter, 0);
    EXPECT_EQ(lit_pixels(200 + 8 * 8, 5, 8, 8), 0);  // "Vsync ON" is one letter shorter
    int address_width = 8 * int(std::strlen(ProductAddress));
    EXPECT_GT(lit_pixels(0, 450, address_width, 8), 0);
    // The address line at y 450 lights pixels only within its own text width.
    EXPECT_EQ(lit_pixels(address_width, 450, FrameBufferWidth - address_width, 8), 0);
    EXPECT_EQ(lit_pixels(0, 20, FrameBufferWidth, 420), 0);  // nothing between the two lines
}

TEST_F(Shell, FrameIsStretchedOntoTheScreen) {
    ASSERT_NE(screen, nullptr);
    // The screen is 320 by 240, smaller than the frame buffer, so run_frame has to scale the frame
    // to fit it.
    EXPECT_EQ(screen->w, 320);  // the configured size (defaults here)
    EXPECT_EQ(screen->h, 240);
    clear_to_color(screen, 0);
    run_frame(game);
    int lit_bottom = 0;
    for (int x = 0; x < screen->w; x++)
        for (int y = 222; y < 232; y++) lit_bottom += getpixel(screen, x, y) != 0;
    EXPECT_GT(lit_bottom, 0);  // the address, at half size
}

}  // namespace

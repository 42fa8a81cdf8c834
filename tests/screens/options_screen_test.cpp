// The OPTIONS screen: its value steps, key and pad button conflicts, and whole visits driven
// through the key array as the keyboard (or a key script) fills it and the pads as the pad
// reader leaves them: a key or a pad button chosen and saved, a change taken back, the game's
// own keys refused, and Esc kept from ending the program.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "input/input.h"
#include "input/pad.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

TEST(OptionSteps, RoundTimesRiseToNoLimitAndStopAtTheEnds) {
    struct Case {
        int32_t time;
        int direction;
        int32_t next;
    };
    const Case cases[] = {
        {99, 1, 120}, {99, -1, 90}, {100, 1, 120}, {100, -1, 99}, {300, 1, -1},
        {-1, 1, -1},  {-1, -1, 300}, {15, -1, 15}, {1, 1, 15},    {3600, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(option_round_time_step(c.time, c.direction), c.next) << c.time << " by " << c.direction;
}

TEST(OptionSteps, WindowSizesGoByWidthAndStopAtTheEnds) {
    struct Case {
        int32_t width, height;
        int direction;
        int32_t next_width, next_height;
    };
    const Case cases[] = {
        {640, 480, 1, 800, 600},   {640, 480, -1, 320, 240},  {1000, 500, -1, 960, 720},
        {1000, 500, 1, 1024, 768}, {320, 240, -1, 320, 240}, {1920, 1440, 1, 1920, 1440},
    };
    for (const Case& c : cases) {
        int32_t w = c.width, h = c.height;
        option_window_step(w, h, c.direction);
        EXPECT_EQ(w, c.next_width) << c.width << " by " << c.direction;
        EXPECT_EQ(h, c.next_height) << c.width << " by " << c.direction;
    }
}

constexpr int P1X = OptionFirstKey + 9;  // the rows follow the file: Jump, Crouch, Left, Right, A, B, C, D, W, X
constexpr int P2Jump = OptionFirstKey + OptionKeyRows;

TEST(OptionKeys, AKeyOnTwoRowsOfEitherPlayerIsAConflict) {
    ConfigRecord config;
    EXPECT_FALSE(option_key_conflict(config, P1X)) << "unbound keys are no conflict";
    config.P1Keys[ConfigKeyX] = KEY_Q;
    config.P2Keys[ConfigKeyJump] = KEY_W;
    EXPECT_FALSE(option_key_conflict(config, P1X));
    config.P2Keys[ConfigKeyJump] = KEY_Q;
    EXPECT_TRUE(option_key_conflict(config, P1X));
    EXPECT_TRUE(option_key_conflict(config, P2Jump));
    EXPECT_FALSE(option_key_conflict(config, OptionTime));
    OptionsScreen screen;
    EXPECT_EQ(option_row_label(P1X), "P1 X");
    EXPECT_EQ(option_row_label(P2Jump), "P2 Jump");
    EXPECT_EQ(option_row_value(screen, config, P1X), "Q !");
}

constexpr int P1PadA = OptionFirstPad + int(ConfigKeyA);
constexpr int P1PadStart = OptionFirstPad + int(ConfigKeyStart);
constexpr int P2PadA = OptionFirstPad + OptionPadRows + int(ConfigKeyA);

TEST(OptionPads, AButtonTwiceOnOnePadIsAConflictButNotAcrossPads) {
    ConfigRecord config;
    OptionsScreen screen;
    EXPECT_EQ(option_row_label(P1PadA), "P1 pad A");
    EXPECT_EQ(option_row_label(P2PadA), "P2 pad A");
    EXPECT_EQ(option_row_label(P1PadStart), "P1 pad Start");
    EXPECT_EQ(option_row_label(OptionSave), "Save and back");
    EXPECT_EQ(option_row_value(screen, config, P1PadA), "none");
    EXPECT_FALSE(option_key_conflict(config, P1PadA)) << "unset buttons are no conflict";

    config.P1Joystick[ConfigKeyA] = 3;
    config.P2Joystick[ConfigKeyA] = 3;  // the other player's pad
    config.P1Keys[ConfigKeyA] = 3;      // a key whose code is the same number
    EXPECT_FALSE(option_key_conflict(config, P1PadA));
    EXPECT_FALSE(option_key_conflict(config, OptionFirstKey + int(ConfigKeyA))) << "a key row never meets a pad row";
    EXPECT_EQ(option_row_value(screen, config, P1PadA), "button 3");
    config.P1Joystick[ConfigKeyStart] = 3;
    EXPECT_TRUE(option_key_conflict(config, P1PadA));
    EXPECT_TRUE(option_key_conflict(config, P1PadStart));
    EXPECT_FALSE(option_key_conflict(config, P2PadA));
    EXPECT_EQ(option_row_value(screen, config, P1PadStart), "button 3 !");
}

class OptionsVisit : public ScratchGame {
protected:
    void SetUp() override {
        ScratchGame::SetUp();
        saved_config = Config;
        options_screen = OptionsScreen{};
        std::memset(const_cast<char*>(key), 0, KEY_MAX);
        write_text("data/vostri.cfg", file_text);
        ConfigRecord config;
        config.P1Keys[ConfigKeyX] = KEY_Q;
        set_config(config);
        init_key_maps(Config);
    }
    void TearDown() override {
        std::memset(const_cast<char*>(key), 0, KEY_MAX);
        pad_held[0] = pad_held[1] = PadState{};
        pad_side_present[0] = pad_side_present[1] = false;
        set_config(saved_config);
        init_key_maps(Config);
        options_screen = OptionsScreen{};
        ScratchGame::TearDown();
    }
    // One tick with exactly these keys down; Esc's hold counter is kept as the shell keeps it.
    int tick(std::initializer_list<int> down) {
        std::memset(const_cast<char*>(key), 0, KEY_MAX);
        for (int code : down) key[code] = 1;
        g.hold_esc = key[KEY_ESC] ? g.hold_esc + 1 : 0;
        return options_tick(g, {});
    }
    // One tick with exactly these buttons of player 1's pad down and no key.
    int pad_tick(std::initializer_list<int> buttons) {
        pad_held[0] = PadState{};
        for (int button : buttons) pad_held[0].buttons |= 1u << (button - 1);
        const int result = tick({});
        pad_held[0] = PadState{};
        return result;
    }
    // Presses a key: one tick down, one tick up; the result of the first.
    int press(int code) {
        const int result = tick({code});
        tick({});
        return result;
    }
    static std::string file() {
        std::ifstream in("data/vostri.cfg", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    const std::string file_text = "; mine\n[P1 Keys]\nX = 17 ; Q\n";
    ConfigRecord saved_config;
    Game g;
};

TEST_F(OptionsVisit, AKeyChosenIsUsedAtOnceAndEscSavesIt) {
    EXPECT_EQ(tick({KEY_ENTER}), ModeOptions);  // the Enter that chose the screen
    for (int row = 0; row < P1X; ++row) press(KEY_DOWN);
    EXPECT_EQ(options_screen.selected, P1X);
    press(KEY_ENTER);
    EXPECT_TRUE(options_screen.waiting);
    press(KEY_G);
    EXPECT_FALSE(options_screen.waiting);
    EXPECT_EQ(Config.P1Keys[ConfigKeyX], KEY_G);
    EXPECT_EQ(p1_keymap.code[SlotX], KEY_G) << "the key map follows at once";
    EXPECT_EQ(file(), file_text) << "nothing is written before leaving";

    EXPECT_EQ(tick({KEY_ESC}), ModeTitle);
    EXPECT_EQ(g.hold_esc, 2) << "the shell must not see this Esc as a fresh one";
    EXPECT_EQ(file(), "; mine\n[P1 Keys]\nX = 7  ; Q\n");
}

TEST_F(OptionsVisit, BackWithoutSavingTakesTheChangesBack) {
    tick({KEY_ENTER});
    press(KEY_RIGHT);
    EXPECT_EQ(Config.Time, 120) << "the round time is the next match's at once";
    press(KEY_UP);  // wraps to the last row
    EXPECT_EQ(options_screen.selected, OptionBack);
    EXPECT_EQ(press(KEY_ENTER), ModeTitle);
    EXPECT_EQ(Config.Time, 99);
    EXPECT_EQ(file(), file_text);
}

TEST_F(OptionsVisit, TheGamesOwnKeysAreRefusedAndEscKeepsTheOldKey) {
    tick({KEY_ENTER});
    for (int row = 0; row < P1X; ++row) press(KEY_DOWN);
    press(KEY_ENTER);
    press(KEY_P);
    EXPECT_TRUE(options_screen.waiting);
    EXPECT_EQ(options_screen.note, "P belongs to the game");
    press(KEY_F6);  // training's recording key
    EXPECT_TRUE(options_screen.waiting);
    EXPECT_EQ(options_screen.note, "F6 belongs to the game");
    press(KEY_F4);  // shows or hides the online figures
    EXPECT_TRUE(options_screen.waiting);
    EXPECT_EQ(options_screen.note, "F4 belongs to the game");
    EXPECT_EQ(tick({KEY_ESC}), ModeOptions) << "Esc ends the wait, not the screen";
    EXPECT_EQ(g.hold_esc, 2);
    tick({});
    EXPECT_FALSE(options_screen.waiting);
    EXPECT_EQ(Config.P1Keys[ConfigKeyX], KEY_Q);
}

TEST_F(OptionsVisit, APadButtonIsTakenFromThatPlayersPadAndSaved) {
    pad_side_present[0] = true;
    tick({KEY_ENTER});
    for (int row = 0; row < P1PadA; ++row) press(KEY_DOWN);
    EXPECT_EQ(options_screen.selected, P1PadA);
    pad_held[0].buttons = 1u << 1;  // button 2 already down when the wait starts: not taken
    press(KEY_ENTER);
    EXPECT_TRUE(options_screen.waiting);
    EXPECT_EQ(option_row_value(options_screen, Config, P1PadA), "press a pad button");
    pad_tick({2});
    pad_held[1].buttons = 1u << 4;  // player 2's pad is not the one asked
    tick({KEY_G});                  // nor is the keyboard
    pad_held[1] = PadState{};
    EXPECT_TRUE(options_screen.waiting);
    pad_tick({6});
    EXPECT_FALSE(options_screen.waiting);
    EXPECT_EQ(Config.P1Joystick[ConfigKeyA], 6);
    EXPECT_EQ(Config.P1Keys[ConfigKeyX], KEY_Q) << "no key changed";

    EXPECT_EQ(tick({KEY_ESC}), ModeTitle);
    EXPECT_EQ(file(), file_text + "\n[P1 Joystick]\nA = 6\n");
}

TEST_F(OptionsVisit, WithoutAPadTheRowSaysSoAndDeleteTakesAButtonOff) {
    ConfigRecord config = Config;
    config.P1Joystick[ConfigKeyA] = 4;
    set_config(config);
    tick({KEY_ENTER});
    for (int row = 0; row < P1PadA; ++row) press(KEY_DOWN);
    press(KEY_ENTER);
    EXPECT_FALSE(options_screen.waiting) << "no pad to take a button from";
    EXPECT_EQ(options_screen.note, "player 1 has no gamepad");
    press(KEY_DEL);
    EXPECT_EQ(Config.P1Joystick[ConfigKeyA], 0);
    EXPECT_EQ(option_row_value(options_screen, Config, P1PadA), "none");
}

}  // namespace

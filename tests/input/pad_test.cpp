// Gamepads as a side's keys: directions and mapped buttons join the keyboard's, which pad each
// side reads, and what start-up says of a pad asked for and missing.
#include <gtest/gtest.h>

#include "input/pad.h"

namespace {

PadMap shipped_map() {
    PadMap map;  // as the shipped configuration: A 1, B 2, C 3, X 4, Y 5, Z 6, Start 7
    const uint8_t buttons[ConfigJoystickCount] = {0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 7};
    for (int i = 0; i < ConfigJoystickCount; ++i) map.button[i] = buttons[i];
    return map;
}

PadState pressing(std::initializer_list<int> buttons) {
    PadState pad;
    for (int b : buttons) pad.buttons |= 1u << (b - 1);
    return pad;
}

TEST(Pad, ButtonsAreTheGameKeysTheMapNames) {
    const struct {
        std::initializer_list<int> buttons;
        int key;
    } cases[] = {{{1}, KeyA}, {{2}, KeyB}, {{3}, KeyC}, {{4}, KeyX}, {{5}, KeyY}, {{6}, KeyZ}, {{7}, KeyS}};
    for (const auto& c : cases) {
        KeyState keys;
        merge_pad_keys(keys, shipped_map(), pressing(c.buttons));
        KeyState expected;
        expected.key[c.key] = 1;
        EXPECT_EQ(keys, expected) << "button " << *c.buttons.begin();
    }
    // Buttons the map does not name, and button numbers past the pad's, are nothing.
    KeyState keys;
    merge_pad_keys(keys, shipped_map(), pressing({8, 9, 32}));
    EXPECT_EQ(keys, KeyState{});
}

TEST(Pad, DirectionsAndDirectionButtonsJoinTheKeyboardsKeys) {
    KeyState keys;
    keys.key[KeyB] = 1;  // held on the keyboard
    PadState pad;
    pad.down = true;
    pad.right = true;
    PadMap map = shipped_map();
    map.button[ConfigKeyJump] = 9;  // a button may stand for a direction
    pad.buttons = 1u << 8;
    merge_pad_keys(keys, map, pad);
    KeyState expected;
    expected.key[KeyB] = 1;
    expected.key[KeyDown] = 1;
    expected.key[KeyRight] = 1;
    expected.key[KeyUp] = 1;
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(pad_button_down(pad, 0));
    EXPECT_FALSE(pad_button_down(pad, 33));
}

TEST(Pad, EachSideReadsItsOwnPadAndAMissingOneIsSaidOnce) {
    EXPECT_EQ(pad_indexes(true, true), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(pad_indexes(false, true), (std::array<int, 2>{-1, 0}));
    EXPECT_EQ(pad_indexes(true, false), (std::array<int, 2>{0, -1}));
    const bool both[2] = {true, true};
    std::array<int, 2> indexes = pad_indexes(true, true);
    // One pad plugged in: player 2 goes on with the keyboard.
    EXPECT_EQ(pad_presence_report(indexes, both, true, 1),
              (std::vector<std::string>{"no gamepad found for player 2: the keyboard goes on"}));
    EXPECT_EQ(indexes, (std::array<int, 2>{0, -1}));
    indexes = pad_indexes(true, true);
    EXPECT_EQ(pad_presence_report(indexes, both, false, 0).size(), 2u);
    EXPECT_EQ(indexes, (std::array<int, 2>{-1, -1}));
    const bool none[2] = {false, false};
    indexes = pad_indexes(false, false);
    EXPECT_TRUE(pad_presence_report(indexes, none, false, 0).empty());
}

}  // namespace

// The key maps filled from the configuration and the 400-entry history written by update_input.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "fight/player_input.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

// Allegro's key array, which nothing else writes while the tests run (no keyboard driver).
struct KeyboardState {
    KeyboardState() { clear(); }
    ~KeyboardState() { clear(); }
    void clear() {
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
    }
    void press(int code) { key[code] = 1; }
};

// A configuration key table in its own order: Jump, Crouch, Left, Right, A..Z, Start, -, Guard, Run, Turn.
ConfigRecord config_with_p1_keys() {
    ConfigRecord config;
    const uint8_t keys[ConfigKeyCount] = {
        KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_S, KEY_D, KEY_F,
        KEY_Q, KEY_W, KEY_E, KEY_R, KEY_ENTER, 0, KEY_G, KEY_H, KEY_T};
    for (int i = 0; i < ConfigKeyCount; ++i) config.P1Keys[i] = keys[i];
    config.P2Keys[ConfigKeyA] = KEY_A;  // the same key as P1's A
    config.P2Keys[ConfigKeyB] = 200;    // accepted by the configuration, beyond the key array
    return config;
}

TEST(KeyHistory, EachKeyLandsInItsByte) {
    init_key_maps(config_with_p1_keys());
    struct Case {
        int code;
        int byte;
    };
    const std::vector<Case> cases = {
        {KEY_LEFT, KeyLeft}, {KEY_UP, KeyUp}, {KEY_RIGHT, KeyRight}, {KEY_DOWN, KeyDown},
        {KEY_A, KeyA}, {KEY_S, KeyB}, {KEY_D, KeyC}, {KEY_F, KeyD},
        {KEY_Q, KeyW}, {KEY_W, KeyX}, {KEY_E, KeyY}, {KEY_R, KeyZ},
        {KEY_ENTER, KeyS}, {KEY_G, KeyGuard}, {KEY_T, KeyTurn}, {KEY_H, KeyRun},
    };
    Player p;
    p.keymap = &p1_keymap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        KeyboardState keyboard;
        keyboard.press(c.code);
        update_input(p);
        KeyState expected;
        expected.key[c.byte] = 1;
        EXPECT_EQ(std::vector<uint8_t>(p.keybuf[p.keybuf_pos].key, p.keybuf[p.keybuf_pos].key + KeyStateSize),
                  std::vector<uint8_t>(expected.key, expected.key + KeyStateSize));
    }
}

TEST(KeyHistory, UnboundAndOutOfRangeKeysAreNeverDown) {
    init_key_maps(config_with_p1_keys());
    KeyboardState keyboard;
    keyboard.press(0);  // the code of every unbound key, and of the l slot
    keyboard.press(KEY_A);
    Player p1, p2;
    p1.keymap = &p1_keymap;
    p2.keymap = &p2_keymap;
    update_input(p1);
    update_input(p2);
    EXPECT_EQ(p1.keybuf[1].key[KeyL], 0);
    EXPECT_EQ(p2.keybuf[1].key[KeyL], 0);
    EXPECT_EQ(p2.keybuf[1].key[KeyB], 0);   // code 200
    EXPECT_EQ(p1.keybuf[1].key[KeyA], 1);   // one key shared by both sides
    EXPECT_EQ(p2.keybuf[1].key[KeyA], 1);
}

TEST(KeyHistory, RingComesBackAfter400TicksAndOverwritesTheOldest) {
    EXPECT_EQ(ring_prev(0), 399);
    EXPECT_EQ(ring_prev(1), 0);
    EXPECT_EQ(ring_next(398), 399);
    EXPECT_EQ(ring_next(399), 0);
    EXPECT_EQ(ring_next(5000), 0);

    init_key_maps(config_with_p1_keys());
    Player p;
    reset_key_history(p, &p1_keymap);
    KeyboardState keyboard;
    keyboard.press(KEY_A);
    update_input(p);                      // entry 1 has a
    keyboard.clear();
    for (int i = 0; i < 399; ++i) update_input(p);
    EXPECT_EQ(p.keybuf_pos, 0);
    EXPECT_EQ(p.keybuf[1].key[KeyA], 1);  // the oldest entry now
    update_input(p);
    EXPECT_EQ(p.keybuf_pos, 1);
    EXPECT_EQ(p.keybuf[1].key[KeyA], 0);  // overwritten
}

TEST(KeyHistory, ResetClearsEveryEntryAndANullMapRecordsNothing) {
    Player p;
    p.keybuf[123].key[KeyA] = 1;
    p.keybuf_pos = 57;
    reset_key_history(p, nullptr);
    EXPECT_EQ(p.keybuf_pos, 0);
    EXPECT_EQ(p.keybuf[123].key[KeyA], 0);
    KeyboardState keyboard;
    keyboard.press(KEY_A);
    p.keybuf[1].key[KeyA] = 1;
    update_input(p);
    EXPECT_EQ(p.keybuf[1].key[KeyA], 0);
}

}  // namespace

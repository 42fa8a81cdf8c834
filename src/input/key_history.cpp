// key_history.cpp: the two key maps and the 400-tick ring of each side's key states.
#include <allegro.h>

#include "input/input.h"

KeyMap p1_keymap;
KeyMap p2_keymap;
KeyState tick_keys[2];

namespace {

// KeyState byte -> key map slot.
constexpr int SlotOfByte[KeyStateSize] = {
    SlotLeft, SlotJump, SlotRight, SlotCrouch,
    SlotA, SlotB, SlotC, SlotD, SlotW, SlotX, SlotY, SlotZ,
    SlotReserved, SlotStart, SlotGuard, SlotTurn, SlotRun,
};

// Key map slot -> configuration slot.
constexpr int ConfigSlotOfMapSlot[KeyMapSize] = {
    ConfigKeyLeft, ConfigKeyRight, ConfigKeyJump, ConfigKeyCrouch,
    ConfigKeyA, ConfigKeyB, ConfigKeyC, ConfigKeyD, ConfigKeyW, ConfigKeyX, ConfigKeyY, ConfigKeyZ,
    ConfigKeyStart, ConfigKeyReserved, ConfigKeyGuard, ConfigKeyRun, ConfigKeyTurn,
};

}  // namespace

void fill_key_map(KeyMap& map, const uint8_t config_keys[KeyMapSize]) {
    for (int slot = 0; slot < KeyMapSize; ++slot) map.code[slot] = config_keys[ConfigSlotOfMapSlot[slot]];
    map.code[SlotReserved] = 0;
}

void init_key_maps(const ConfigRecord& config) {
    fill_key_map(p1_keymap, config.P1Keys);
    fill_key_map(p2_keymap, config.P2Keys);
}

// The configuration accepts codes up to 255 but the key array has KEY_MAX
// entries; a code beyond it is a key that is never down.
void record_key_state(KeyState& entry, const KeyMap& map, const volatile char* keys) {
    for (int byte = 0; byte < KeyStateSize; ++byte) {
        const int code = map.code[SlotOfByte[byte]];
        entry.key[byte] = code < KEY_MAX && keys[code] ? 1 : 0;
    }
    entry.key[KeyL] = 0;  // no configuration key: never down
}

KeyState sample_keys(const KeyMap* map, const volatile char* keys) {
    KeyState state;
    if (map) record_key_state(state, *map, keys);
    return state;
}

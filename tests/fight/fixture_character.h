// fixture_character.h: the test fighter Fixo, written into a fresh directory: its text files
// are copied from tests/fixtures/chars/fixo, its sprite archive, palettes and sounds are made
// with the content toolkit. Also a few helpers to drive a loaded fighter by keys.
#pragma once
#include <allegro.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "character/character.h"
#include "fight/fight.h"
#include "input/input.h"
#include "toolkit.h"

namespace fixture {

namespace fs = std::filesystem;

inline const char* const TextFiles[] = {"fixo.def", "fixo.cmd", "fixo.cns", "common.cns", "fixo.air"};

// Every (group, image) that fixo.air names.
inline const std::pair<int, int> Sprites[] = {
    {0, 0},   {0, 1},   {5, 0},   {6, 0},   {10, 0},  {10, 1},  {11, 0},  {12, 0},
    {12, 1},  {20, 0},  {20, 1},  {20, 2},  {20, 3},  {40, 0},  {41, 0},  {47, 0},
    {200, 0}, {200, 1}, {200, 2}, {210, 0}, {210, 1}, {210, 2}, {220, 0}, {220, 1},
    {5000, 0}, {5005, 0},
};

inline void fill_palette(uint8_t* palette, int shift) {
    for (int k = 0; k < 256; ++k) {
        palette[3 * k] = static_cast<uint8_t>(k + shift);
        palette[3 * k + 1] = static_cast<uint8_t>(255 - k);
        palette[3 * k + 2] = static_cast<uint8_t>(k / 2 + shift);
    }
}

inline Bytes sprite_archive() {
    uint8_t palette[PaletteBytes];
    fill_palette(palette, 0);
    std::vector<SffEntry> entries;
    for (auto [group, number] : Sprites) {
        std::vector<uint8_t> pixels(8 * 8, static_cast<uint8_t>(1 + (group + number) % 200));
        pixels[0] = 0;
        SffEntry entry;
        entry.group = group;
        entry.number = number;
        entry.axis_x = 4;
        entry.axis_y = 8;
        entry.pcx = encode_pcx8(8, 8, pixels.data(), palette);
        entry.same_palette = !entries.empty();
        entries.push_back(std::move(entry));
    }
    return encode_sff(entries);
}

inline Bytes sound_archive() {
    std::vector<SndEntry> entries;
    for (auto [group, number] : {std::pair{1, 0}, std::pair{5, 0}, std::pair{6, 0}}) {
        SndEntry entry;
        entry.group = group;
        entry.number = number;
        entry.wav = encode_wav16(1, 11025, std::vector<int16_t>(64, static_cast<int16_t>(1000 * group)));
        entries.push_back(std::move(entry));
    }
    return encode_snd(entries);
}

// A fresh directory under the build tree, different for every call in a run.
inline fs::path fresh_dir(const std::string& label) {
    static std::atomic<int> serial{0};
    fs::path dir = fs::path(VOSTRI_BINARY_DIR) / "fixture_runs" /
                   (label + "_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Writes the whole character into dir/chars/fixo/ and returns the DEF file's path.
inline std::string write_character(const fs::path& dir) {
    const fs::path source = fs::path(VOSTRI_FIXTURES) / "chars" / "fixo";
    const fs::path target = dir / "chars" / "fixo";
    fs::create_directories(target);
    for (const char* name : TextFiles) fs::copy_file(source / name, target / name, fs::copy_options::overwrite_existing);
    write_file((target / "fixo.sff").string(), sprite_archive());
    write_file((target / "fixo.snd").string(), sound_archive());
    for (int k = 1; k <= 2; ++k) {
        uint8_t palette[PaletteBytes];
        fill_palette(palette, 40 * k);
        write_file((target / ("fixo" + std::to_string(k) + ".act")).string(), encode_act_palette(palette));
    }
    return (target / "fixo.def").string();
}

inline FileName file_name(const std::string& path) {
    FileName name;
    set_file_name(name, path);
    return name;
}

// Loads the character from dir (written there first) and puts it on `player` against `enemy`,
// as the match start does: state 5900, then both sides ready.
inline std::unique_ptr<CharacterEntry> load_entry(const fs::path& dir) {
    auto entry = std::make_unique<CharacterEntry>();
    load_character_def(entry->def, file_name(write_character(dir)));
    return entry;
}

// Both sides play Fixo; P1 stands at x 0 facing right, P2 at x 100 facing left; both are in
// state 0 with control. P1 reads the arrow keys and A and B; P2 has no keys.
struct Duel {
    std::unique_ptr<CharacterEntry> entry;
    Player p1;
    Player p2;
    KeyMap map;

    explicit Duel(const std::string& label) {
        entry = load_entry(fresh_dir(label));
        map.code[SlotLeft] = KEY_LEFT;
        map.code[SlotJump] = KEY_UP;
        map.code[SlotRight] = KEY_RIGHT;
        map.code[SlotCrouch] = KEY_DOWN;
        map.code[SlotA] = KEY_A;
        map.code[SlotB] = KEY_B;
        for (Player* p : {&p1, &p2}) {
            player_construct(*p);
            instantiate_character(*p, *entry, 1);
        }
        p1.enemy = &p2;
        p2.enemy = &p1;
        p2.x_pos = 100;
        p2.facing = -1;
        p1.keymap = &map;
        for (Player* p : {&p1, &p2}) change_state(*p, 0);
    }

    // One fight tick of both sides with exactly the listed keys down.
    void tick(std::initializer_list<int> down = {}) {
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        for (int code : down) key[code] = 1;
        player_tick(p1);
        player_tick(p2);
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    }
};

}  // namespace fixture

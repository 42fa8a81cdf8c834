// screens.h: the screens around the fight (motif, title, select, versus, HUD) as the rest of the
// engine sees them. For now only the roster's cell record, which the fight reads through each side.
#pragma once
#include <cstdint>
#include <string>

#include "assets/assets.h"
#include "character/character.h"
#include "deffile/deffile.h"

constexpr size_t RosterNameWidth = 99;

// One roster cell's character.
struct RosterEntry {
    CharacterEntry* info = nullptr;  // the character's definition; none for an empty cell
    std::string displayname;         // copied from info, up to 99 characters
    Sprite smallportrait;            // sprite 9000,0
    Sprite bigportrait;              // sprite 9000,1
    FileName def;                    // the character's DEF file
    FileName stage;                  // kept only
    FileName music;                  // kept only
    uint8_t music_loop = 1;
    uint8_t includestage = 1;        // kept only
    int32_t order = 1;               // kept only
};

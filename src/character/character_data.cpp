// character_data.cpp: loading a picked character's files once.
#include "character/character.h"
#include "input/input.h"

void load_character_data(CharacterEntry& entry) {
    if (entry.data) return;
    entry.data = std::make_unique<CharacterData>();
    CharacterData& data = *entry.data;
    const CharacterDef& def = entry.def;

    {
        DefFile cmd;
        load_def_file(cmd, def.cmd);
        if (!load_commands(data.commands, cmd)) report_error("fichier CMD ...FAILED");
        load_states(data, cmd);  // the command state "[Statedef -1]" lives here
    }
    {
        DefFile common;
        load_def_file(common, def.stcommon);
        load_states(data, common);
    }
    // The character's own files come after the common one, so their states win the merge.
    for (const FileName& name : def.st) {
        DefFile file;
        load_def_file(file, name);
        if (!load_constants(data, file)) report_error(fill_message("fichier CNS %s...FAILED", {name.fullname}));
        load_states(data, file);
    }
    load_sprite_archive(data.sprites, def.sprite);
    load_animations(data.actions, def.anim);
    load_sound_archive(data.sounds, def.sound);
    for (int slot = 0; slot < PaletteSlots; ++slot) load_act_palette(data.palettes[slot], def.pal[slot]);
}

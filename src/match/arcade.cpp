// arcade.cpp: the arcade mode's steps (select, versus, fight, leave), the versus step's end
// where the characters are put on the sides, and the --fight set-up that stands in for the
// select screen's choices.
#include <filesystem>
#include <memory>
#include <vector>

#include "character/character.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

// What --fight chose: the characters read like roster cells, and the stage.
struct FightSetup {
    std::vector<std::unique_ptr<CharacterEntry>> characters;
    std::vector<std::unique_ptr<RosterEntry>> entries;
    RosterEntry* side[2] = {nullptr, nullptr};
    int cell[2] = {0, 1};  // the roster cell of each side, when it names one
    int palette[2] = {1, 1};
    MatchKind kind = KindArcade;
    std::unique_ptr<Stage> own_stage;  // a stage file outside the roster
    Stage* stage = nullptr;
    FileName stage_file;
    bool pending = false;  // not yet handed to a match
};

FightSetup fight_setup;

bool file_named(const std::string& path) {
    std::error_code ec;
    if (path.size() > PathWidth || !std::filesystem::is_regular_file(path, ec)) {
        report_error(fill_message("can't find %s", {path}));
        return false;
    }
    return true;
}

// A roster character named as in the roster file ('hero', 'hero/hero.def'): its cell, or -1.
int roster_cell(const std::string& name) {
    FileName def;
    if (!roster_def_file(def, name)) return -1;
    for (int32_t cell = 0; cell < Roster.count; ++cell) {
        const RosterEntry& entry = Roster.entries[size_t(cell)];
        if (entry.info && same_word(entry.def.fullname, def.fullname)) return cell;
    }
    return -1;
}

// The same DEF for both sides gives one cell, as when both pick it on the select screen.
RosterEntry* entry_for(const std::string& path) {
    for (const auto& e : fight_setup.entries)
        if (e->def.fullname == path) return e.get();
    auto character = std::make_unique<CharacterEntry>();
    auto entry = std::make_unique<RosterEntry>();
    set_file_name(entry->def, path);
    load_character_def(character->def, entry->def);
    entry->info = character.get();
    entry->displayname = character->def.displayname.text.substr(0, RosterNameWidth);
    fight_setup.characters.push_back(std::move(character));
    fight_setup.entries.push_back(std::move(entry));
    return fight_setup.entries.back().get();
}

// A stage named as in [ExtraStages], or any stage file.
bool choose_fight_stage(const std::string& name) {
    for (StageSlot& slot : Roster.stages)
        if (slot.stage && same_word(slot.file.fullname, name)) {
            fight_setup.stage = slot.stage.get();
            fight_setup.stage_file = slot.file;
            return true;
        }
    if (!file_named(name)) return false;
    set_file_name(fight_setup.stage_file, name);
    load_stage(fight_setup.own_stage, fight_setup.stage_file);
    fight_setup.stage = fight_setup.own_stage.get();
    return true;
}

// What the sides and the stage were picked as; a match's end clears the sides.
struct Picks {
    int32_t choice[2] = {-1, -1};
    int32_t palette[2] = {0, 0};
    RosterEntry* entry[2] = {nullptr, nullptr};
    const Stage* stage = nullptr;
};

Picks current_picks() {
    Picks picks;
    const Player* sides[2] = {&P1, &P2};
    for (int i = 0; i < 2; ++i) {
        picks.choice[i] = sides[i]->choice;
        picks.palette[i] = sides[i]->palette;
        picks.entry[i] = sides[i]->roster_entry;
    }
    picks.stage = camera.stage;
    return picks;
}

void put_on_sides(const Picks& picks) {
    Player* sides[2] = {&P1, &P2};
    for (int i = 0; i < 2; ++i) {
        sides[i]->choice = picks.choice[i];
        sides[i]->palette = picks.palette[i];
        sides[i]->roster_entry = picks.entry[i];
    }
}

// Watch plays its picks again and again: to the versus screen with the same sides and the
// stage set up anew; back to the select screen when the stage is not the roster's.
ArcadeStep watch_again(const Picks& picks) {
    for (StageSlot& slot : Roster.stages) {
        if (!slot.stage || slot.stage.get() != picks.stage) continue;
        put_on_sides(picks);
        choose_stage(*slot.stage, slot.file);
        return StepVersus;
    }
    return StepSelect;
}

}  // namespace

// The characters and the stage of a --fight set-up, with their palettes.
bool arcade_choose_fight(const std::vector<std::string>& files, int pal1, int pal2, MatchKind kind) {
    if (files.size() != 3) return false;
    // Characters by their roster names; a DEF file outside the roster still plays.
    for (int i = 0; i < 2; ++i) {
        const std::string& name = files[size_t(i)];
        const int cell = roster_cell(name);
        if (cell < 0 && !file_named(name)) return false;
        fight_setup.cell[i] = cell >= 0 ? cell : i;
        fight_setup.side[i] = cell >= 0 ? &Roster.entries[size_t(cell)] : entry_for(name);
    }
    if (!choose_fight_stage(files[2])) return false;
    fight_setup.palette[0] = pal1;
    fight_setup.palette[1] = pal2;
    fight_setup.kind = kind;
    return true;
}

bool arcade_start_fight(const std::vector<std::string>& files, int pal1, int pal2, MatchKind kind) {
    if (!arcade_choose_fight(files, pal1, pal2, kind)) return false;
    arcade.kind = kind;
    fight_setup.pending = true;
    arcade.fight_run = 1;
    arcade.step = StepSelect;
    versus_screen.wait = Motif.vs.time;
    return true;
}

ArcadeStep select_tick_standin(Game& g) {
    if (fight_setup.pending && fight_setup.stage) {
        fight_setup.pending = false;
        arcade.kind = fight_setup.kind;
        Picks picks;
        for (int i = 0; i < 2; ++i) {
            picks.choice[i] = fight_setup.cell[i];
            picks.palette[i] = fight_setup.palette[i];
            picks.entry[i] = fight_setup.side[i];
        }
        put_on_sides(picks);
        choose_stage(*fight_setup.stage, fight_setup.stage_file);
        return StepVersus;
    }
    if (g.hold_esc == 1) return StepLeave;
    return StepSelect;
}

ArcadeStep versus_tick(Game& g) {
    if (!paused || g.hold_scroll_lock == 1) {
        bg_tick(Motif.versus_bg);
        if (versus_screen.wait <= 0) {
            // A side without a character cannot fight: back to the choice.
            if (!P1.roster_entry || !P1.roster_entry->info || !P2.roster_entry || !P2.roster_entry->info)
                return StepSelect;
            instantiate_character(P1, *P1.roster_entry->info, P1.palette);
            instantiate_character(P2, *P2.roster_entry->info, P2.palette);
            player_reset_for_round();
            versus_reset();
            match_setup();
            if (arcade.fight_run && fight_run_hooks.match_start) fight_run_hooks.match_start();
            return StepFight;
        }
        versus_screen.wait--;
    }
    if (g.hold_f1 == 1) paused = paused ? 0 : 1;
    return StepVersus;
}

int arcade_logic(Game& g) {
    // The menus' modes each play their own kind; a run from the command line plays the kind
    // of its set-up, which may change from one match to the next (a replay's).
    if (!arcade.fight_run) arcade.kind = kind_of_mode(g.mode);
    switch (arcade.step) {
        case StepSelect:
            arcade.step = arcade.fight_run ? select_tick_standin(g) : select_tick(g);
            break;
        case StepVersus:
            arcade.step = versus_tick(g);
            break;
        case StepFight: {
            const Picks picks = current_picks();
            arcade.step = fight_tick(g);
            // A --fight run is one match unless the shell's hook has another one follow.
            if (arcade.step == StepSelect && arcade.fight_run) {
                if (!fight_run_hooks.next_match || !fight_run_hooks.next_match()) return ModeLeave;
                fight_setup.pending = true;
            } else if (arcade.step == StepSelect && arcade.kind == KindWatch) {
                arcade.step = watch_again(picks);
            }
            break;
        }
        case StepLeave:
            g.hold_esc++;
            select_reset();
            arcade.step = StepSelect;
            return ModeTitle;
        default:
            break;
    }
    return mode_of_kind(arcade.kind);
}

FileName motif_fight_file() {
    FileName fight;
    if (Config.motif.fullname.empty()) return fight;
    DefFile motif;
    load_def_file(motif, Config.motif);
    stream_sections(motif.lines, motif.count, [&](SectionCode code, int32_t index) {
        if (code != SectionFiles) return;
        KeyLine key;
        split_key_value(key, motif.lines[size_t(index)]);
        if (same_word(key.mot1, "fight")) set_file_name(fight, key.mot2);
    });
    if (!fight.fullname.empty() && fight.dir.empty()) {
        const std::string path = Config.motif.dir + fight.fullname;
        set_file_name(fight, path);
    }
    return fight;
}

void arcade_skip_draw() {
    if (arcade.step == StepFight) skip_fight_frame();
}

void arcade_draw() {
    if (arcade.step == StepFight)
        draw_fight();
    else if (arcade.step == StepVersus)
        versus_draw();
    else if (arcade.step == StepSelect && !arcade.fight_run)
        select_draw();
}

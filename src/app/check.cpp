// check.cpp: --check, for people who make characters and stages: everything a run could load,
// loaded at once without a window or sound, each fault printed on one line; then the lint
// (lint.h), which reads the same files again for what the loaders do not report.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/lint.h"
#include "audio/music.h"
#include "character/character.h"
#include "deffile/config.h"
#include "deffile/deffile.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

// What the loaders report, counted, each message after the file being checked, which says
// whose file names a missing one. The roster file stands for what its load reads too: the
// characters' DEF files and portraits, the stages' keys.
struct CheckSink {
    std::string context;
    int messages = 0;
};

CheckSink check_sink;

void report_in_context(const std::string& message) {
    check_sink.messages++;
    headless_sink(check_sink.context.empty() ? message : check_sink.context + ": " + message);
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The roster leaves a cell empty for a character file that is missing, and skips a stage file
// that is missing, without a word: a player sees a blank cell. An author wants to be told.
void report_missing_roster_files(const RosterRecord& roster, const FileName& roster_file) {
    for (int32_t cell = 0; cell < roster.count; ++cell) {
        const RosterEntry& entry = roster.entries[size_t(cell)];
        if (!entry.info) report_error(missing_character_message(entry.def));
    }
    if (!file_exists(roster_file.fullname)) return;  // already reported by the roster's load
    DefFile def;
    load_def_file(def, roster_file);
    stream_sections(def.lines, def.count, [&](SectionCode section, int32_t index) {
        const std::string& line = def.lines[size_t(index)];
        if (section != SectionExtraStages || line.empty() || line[0] == '[') return;
        FileName stage;
        set_file_name(stage, line);
        if (!file_exists(stage.fullname))
            report_error(fill_message("Can't find stage file %s", {stage.fullname}));
    });
}

// A palette file that is missing or not 768 bytes is passed over without a word, and the
// fighter shows in another palette's colours.
void report_unread_palettes(const CharacterEntry& character) {
    for (int slot = 0; slot < PaletteSlots; ++slot) {
        const FileName& file = character.def.pal[slot];
        if (!file.fullname.empty() && !character.data->palettes[slot].table)
            report_error(fill_message("Can't load palette file %s (768 bytes)", {file.fullname}));
    }
}

// A music file that a run would stay silent on: missing, in no format the game plays, or not
// opening in its own. `key` says what names it.
void report_unplayable_music(const FileName& file, const char* key) {
    if (file.fullname.empty()) return;
    MusicFormat format = MusicFormat::None;
    std::string error;
    if (!open_music(file.fullname, format, error))
        report_error(fill_message("can't play the music %s named by %s: %s", {file.fullname, key, error}));
}

}  // namespace

int run_check(const RunOptions& options) {
    RunOptions no_window = options;
    no_window.headless = true;
    if (!install_shell(no_window)) return 1;
    check_sink = CheckSink{};
    ErrorSink previous = set_error_sink(report_in_context);

    // A file that is not named at all is reported in the context of the file that should name it.
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    const std::string& config_path = config_file.fullname;
    check_sink.context = config_path;
    ConfigRecord config;
    load_config(config, config_file);
    set_config(config);
    set_color_depth(Config.Depth);

    const std::string motif_name = Config.motif.fullname.empty() ? config_path : Config.motif.fullname;
    check_sink.context = motif_name;
    load_motif(Motif, Config.motif);

    // The roster's two faults end a game; here they are reported and the check goes on with
    // what was read.
    const FileName roster_file = Motif.files.select;
    check_sink.context = roster_file.fullname.empty() ? motif_name : roster_file.fullname;
    read_roster(Roster, roster_file, roster_capacity(Motif.select));
    report_missing_roster_files(Roster, roster_file);

    if (const FileName& hud_file = Motif.files.fight; !hud_file.fullname.empty()) {
        check_sink.context = hud_file.fullname;
        load_fight_hud(FightHud, hud_file);
    }

    // What a fight loads the first time a character is picked and a stage is chosen.
    std::vector<std::string> checked;  // a character in two cells is checked once
    for (int32_t cell = 0; cell < Roster.count; ++cell) {
        RosterEntry& entry = Roster.entries[size_t(cell)];
        if (!entry.info) continue;
        if (std::find(checked.begin(), checked.end(), entry.def.fullname) != checked.end()) continue;
        checked.push_back(entry.def.fullname);
        check_sink.context = entry.def.fullname;
        load_character_data(*entry.info);
        report_unread_palettes(*entry.info);
    }
    for (StageSlot& slot : Roster.stages) {
        if (!slot.stage) continue;
        check_sink.context = slot.file.fullname;
        load_stage_background(*slot.stage, slot.file);
        bg_link(slot.stage->background);
        report_unplayable_music(slot.stage->bgmusic, "bgmusic");
    }
    check_sink.context = motif_name;
    report_unplayable_music(Motif.title_shared.bgm.file, "title.bgm");
    report_unplayable_music(Motif.select_shared.bgm.file, "select.bgm");
    report_unplayable_music(Motif.music.vs_bgm.file, "vs.bgm");
    report_unplayable_music(Motif.music.victory_bgm.file, "victory.bgm");

    // Then what the loaders do not say, everything loaded: each finding at its line.
    lint_counts = LintCounts{};
    lint_config(config_file);
    lint_motif_keys(Config.motif);
    lint_motif(Motif, Config.motif);
    if (!Motif.files.fight.fullname.empty()) lint_fight_hud(FightHud, Motif.files.fight);
    checked.clear();
    for (int32_t cell = 0; cell < Roster.count; ++cell) {
        const RosterEntry& entry = Roster.entries[size_t(cell)];
        if (!entry.info || std::find(checked.begin(), checked.end(), entry.def.fullname) != checked.end()) continue;
        checked.push_back(entry.def.fullname);
        lint_character_def(entry.def);
        lint_character(*entry.info, FightHud);
    }
    for (const StageSlot& slot : Roster.stages)
        if (slot.stage) lint_stage(*slot.stage, slot.file);

    const int messages = check_sink.messages;
    set_error_sink(std::move(previous));
    shutdown_shell();
    const bool failed = messages > 0 || lint_counts.errors > 0 || (options.strict && lint_counts.warnings > 0);
    return failed ? 1 : 0;
}

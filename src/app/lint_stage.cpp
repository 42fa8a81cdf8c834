// lint_stage.cpp: stages, the motif and the fight HUD: background elements and element keys
// that name sprites or actions their archives lack, and the frames of their actions.
#include "app/lint.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

// A background's family header, "[BGDef]" or "[TitleBGDef]", names its elements "[BG ...]",
// "[TitleBG ...]": the header without its "Def]".
std::string element_prefix(std::string_view family) {
    // Keeps all but the last four characters, so "[TitleBGDef]" (12 characters) gives "[TitleBG"
    // (8). A family shorter than five characters gives an empty prefix rather than a cut past its
    // start.
    return std::string(family.substr(0, family.size() >= 5 ? family.size() - 4 : 0));
}

// The line of the element's key, or its header's line when the key is not written.
int32_t key_line(const DefFile& def, int32_t header, int32_t end, std::string_view key) {
    // Only the element's own lines, header + 1 up to end, are searched, so a key of the same name
    // in a later element is never taken. The results are one-based line numbers, hence i + 1 and
    // header + 1.
    for (int32_t i = header + 1; i < end; ++i) {
        KeyLine line;
        split_key_value(line, def.lines[size_t(i)]);
        if (same_word(line.mot1, key)) return i + 1;
    }
    return header + 1;
}

// One background of a file: each element against the archive and the actions it draws from.
void lint_background(std::string_view file, const DefFile& def, std::string_view family, const Background& bg,
                     std::string_view archive, std::string_view actions_file) {
    // The smaller of def.count and the number of stored lines bounds every index below, so the
    // scan never reads past either one.
    const int32_t count = std::min<int32_t>(def.count, static_cast<int32_t>(def.lines.size()));
    int32_t at = 0;
    while (at < count && !same_word(def.lines[size_t(at)], family)) ++at;
    // The family header is matched against the whole line. A file without it reports nothing for
    // this background.
    if (at == count) return;
    // A section runs until the next line whose first column is '['. The empty() test comes first,
    // so [0] is never read on an empty line.
    int32_t header_end = at + 1;
    while (header_end < count && (def.lines[size_t(header_end)].empty() || def.lines[size_t(header_end)][0] != '['))
        ++header_end;
    // The header's keys are checked from the line after the header to the last line before the
    // next header.
    lint_key_lines(file, def, at + 1, header_end - 1, bg_header_keys());
    const std::string prefix = element_prefix(family);
    const int n = static_cast<int>(prefix.size());
    const SpriteArchive& sprites = bg_sprites(bg);
    size_t element = 0;
    // Element headers are paired with bg.elements by order: the k-th line starting with the prefix
    // is checked against elements[k]. Once every element is used, the loop stops, so any later
    // headers are not checked. Starting at at + 1 keeps the family header itself, which also
    // starts with the prefix, out of the count.
    for (int32_t i = at + 1; i < count && element < bg.elements.size(); ++i) {
        if (!starts_with_word(def.lines[size_t(i)], prefix, n)) continue;
        int32_t end = i + 1;
        while (end < count && (def.lines[size_t(end)].empty() || def.lines[size_t(end)][0] != '[')) ++end;
        lint_key_lines(file, def, i + 1, end - 1, bg_element_keys());
        const BackgroundElement& e = bg.elements[element++];
        // Animated elements are checked against the actions only when bg.actions is set. Other
        // elements are checked against the archive only when it holds at least one sprite, so an
        // empty archive reports nothing.
        if (e.type == BgAnim) {
            if (bg.actions && !find_action(bg.actions, e.actionno))
                lint_error(file, key_line(def, i, end, "actionno"),
                           "action " + std::to_string(e.actionno) + " is not in " + std::string(actions_file));
        } else if (sprites.count > 0 && !find_sprite(sprites, e.spriteno.x, e.spriteno.y)) {
            lint_error(file, key_line(def, i, end, "spriteno"),
                       "sprite " + std::to_string(e.spriteno.x) + "," + std::to_string(e.spriteno.y) +
                           " is not in " + std::string(archive));
        }
    }
}

// A suffix longer than the text never matches. Otherwise the text's tail, e.g. ".spr" of
// "p1.cursor.active.spr", is compared with same_word.
bool ends_with_word(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && same_word(text.substr(text.size() - suffix.size()), suffix);
}

// Screen elements: "p1.cursor.active.spr = 10,0" names a sprite of the file's archive, and
// "fight.anim = 10" one of its actions. Faces are the fighters' own sprites.
void lint_element_keys(std::string_view file, const DefFile& def, const SpriteArchive& sprites,
                       std::string_view archive, const Action* actions) {
    // The same bound as in lint_background: the smaller of def.count and the stored lines.
    const int32_t count = std::min<int32_t>(def.count, static_cast<int32_t>(def.lines.size()));
    for (int32_t i = 0; i < count; ++i) {
        KeyLine line;
        split_key_value(line, def.lines[size_t(i)]);
        // Lines without '=' or without a value name nothing and are skipped.
        if (!line.equals || line.mot2.empty()) continue;
        if (ends_with_word(line.mot1, ".spr") && !ends_with_word(line.mot1, "face.spr")) {
            ligne values;
            split_params(values, line.mot2);
            // Only a literal pair such as "10,0" is looked up. A value whose parts are not both
            // integer text is passed over.
            if (!is_integer_text(values.param[0]) || !is_integer_text(values.param[1])) continue;
            const int32_t group = read_int_at(values.param[0], 0);
            const int32_t number = read_int_at(values.param[1], 0);
            // A negative group is never looked up.
            if (group >= 0 && sprites.count > 0 && !find_sprite(sprites, group, number))
                lint_error(file, i + 1, "sprite " + values.param[0] + "," + values.param[1] + " is not in " +
                                            std::string(archive));
        } else if (ends_with_word(line.mot1, ".anim") && is_integer_text(line.mot2)) {
            const int32_t number = read_int_at(line.mot2, 0);
            // The action is reported as missing from the file itself, the file whose actions are
            // passed here.
            if (number >= 0 && !find_action(actions, number))
                lint_error(file, i + 1, "action " + line.mot2 + " is not in " + std::string(file));
        }
    }
}

}  // namespace

void lint_stage(const Stage& stage, const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    // Each section's keys are checked against the stage table entry whose code matches its header.
    // The callback always returns true.
    walk_sections(def.lines, def.count, [&](int32_t first, int32_t last) {
        const SectionCode code = section_code(def.lines[size_t(first)]);
        for (const StageSection& section : StageSections)
            if (section.code == code) lint_key_lines(file.fullname, def, first + 1, last, section.keys);
        return true;
    });
    const Background& bg = stage.background;
    // The stage file is passed both as the file being checked and as the file that holds the
    // element actions.
    lint_background(file.fullname, def, "[BGDef]", bg, bg.file.fullname, file.fullname);
    // Frames are checked only when the background's archive holds sprites.
    if (bg_sprites(bg).count > 0)
        lint_animations(file.fullname, stage.stage_actions.get(), bg_sprites(bg), bg.file.fullname);
}

void lint_motif(const MotifRecord& motif, const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    const std::string& archive = motif.files.spr.fullname;
    const struct {
        const char* family;
        const Background& bg;
    } backgrounds[] = {
        {"[TitleBGDef]", motif.title_bg},
        {"[SelectBGDef]", motif.select_bg},
        {"[VersusBGDef]", motif.versus_bg},
        {"[OptionBGDef]", motif.option_bg},
    };
    // A background that draws from the motif's sprites (bg.sprites set) is reported against the
    // motif archive. Any other background is reported against its own file.
    for (const auto& b : backgrounds)
        lint_background(file.fullname, def, b.family, b.bg, b.bg.sprites ? archive : b.bg.file.fullname,
                        file.fullname);
    lint_element_keys(file.fullname, def, motif.sprites, archive, motif.actions.get());
    if (motif.sprites.count > 0) lint_animations(file.fullname, motif.actions.get(), motif.sprites, archive);
}

void lint_fight_hud(const FightHudRecord& hud, const FileName& file) {
    if (!lint_file_present(file)) return;
    DefFile def;
    lint_read(def, file);
    lint_element_keys(file.fullname, def, hud.sprites, hud.sff.fullname, hud.actions.get());
    if (hud.sprites.count > 0) lint_animations(file.fullname, hud.actions.get(), hud.sprites, hud.sff.fullname);
    // The fight effects are reported under their own actions file, not the HUD file.
    if (hud.fightfx_sprites.count > 0)
        lint_animations(hud.fightfx_air.fullname, hud.fightfx_actions.get(), hud.fightfx_sprites,
                        hud.fightfx_sff.fullname);
}

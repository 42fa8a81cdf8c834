// select_draw.cpp: the character select screen's frame: background, the names and big
// portraits under the cursors, the stage name, the grid with its portraits and cursors, and
// the screen's title.
#include "fight/player.h"
#include "screens/screens.h"

namespace {

void draw_side(BITMAP* scene, const Player& player, const ScreenSide& style, int align) {
    // A cell past the roster's count has no entry. A counted cell whose DEF was missing has null
    // info and draws neither name nor portrait.
    if (player.cell < 0 || player.cell >= Roster.count) return;
    const RosterEntry& entry = Roster.entries[size_t(player.cell)];
    if (!entry.info) return;
    write_screen_text(scene, entry.info->def.displayname.text, style.name_offset.x, style.name_offset.y, align);
    // Only face_facing -1 mirrors; any other value draws the portrait as it is.
    draw_portrait(scene, entry.bigportrait, style.face_offset.x, style.face_offset.y, style.face_facing == -1);
}

void draw_grid(BITMAP* scene) {
    const MotifSelectInfo& s = Motif.select;
    if (s.rows < 1 || s.columns < 1) return;
    // The cell background is found once for the whole grid; a null result leaves every cell bare,
    // because draw_motif_sprite returns on null.
    const Sprite* cell_bg = find_sprite(Motif.sprites, s.cell_bg_spr.group, s.cell_bg_spr.number);
    for (int32_t row = 0; row < s.rows; ++row) {
        for (int32_t col = 0; col < s.columns; ++col) {
            const MotifPair corner = select_cell_corner(row, col);
            draw_motif_sprite(scene, cell_bg, corner.x, corner.y);
            // Cells are numbered row by row: with 4 columns, row 1 column 2 is cell 6.
            const int32_t cell = row * s.columns + col;
            if (cell < Roster.count) draw_portrait(scene, Roster.entries[size_t(cell)].smallportrait, corner.x, corner.y, false);
            // Cursors are drawn after the portrait, and P2 after P1, so P2's cursor is on top when
            // both share a cell.
            for (const Player* side : {&P1, &P2})
                if (side->row == row && side->col == col) draw_motif_sprite(scene, side->cursorsprite, corner.x, corner.y);
        }
    }
}

}  // namespace

MotifPair select_cell_corner(int32_t row, int32_t col) {
    const MotifSelectInfo& s = Motif.select;
    // The first spacing value serves both directions.
    return {screen_clamp(s.pos.x + int64_t(col) * (int64_t(s.cell_size.x) + s.cell_spacing.x)),
            screen_clamp(s.pos.y + int64_t(row) * (int64_t(s.cell_size.y) + s.cell_spacing.x))};
}

void select_draw() {
    BITMAP* scene = scene_buffer;
    if (!scene) return;
    const MotifSelectInfo& s = Motif.select;
    // Later layers cover earlier ones: background, then names and big portraits, the stage name,
    // the grid, and the title.
    bg_draw_layer(Motif.select_bg, scene, 0);
    draw_side(scene, P1, s.p[0], -1);
    draw_side(scene, P2, s.p[1], 1);
    const int32_t current = select_screen.current;
    // The stage name appears only once either side has chosen and current indexes a slot whose
    // stage was loaded.
    if ((P1.choice != -1 || P2.choice != -1) && current >= 0 && current < int32_t(Roster.stages.size())) {
        const Stage* stage = Roster.stages[size_t(current)].stage.get();
        if (stage) write_screen_text(scene, stage->name, s.stage_pos.x, s.stage_pos.y, 0);
    }
    draw_grid(scene);
    // Each mode of the arcade flow names itself at the top.
    constexpr const char* ModeTitles[MatchKindCount] = {"Arcade", "Versus", "Training", "Watch"};
    // The title is written only in arcade-flow modes and only when the title font number is 0 or
    // more.
    if (runs_arcade_flow(game.mode) && Motif.title_shared.font.number >= 0)
        write_screen_text(scene, ModeTitles[kind_of_mode(game.mode)], Motif.title_shared.offset.x,
                          Motif.title_shared.offset.y, 0);
    present_scene();
}

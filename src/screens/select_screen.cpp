// select_screen.cpp: the character select screen's logic: each side's cursor over the grid,
// the choice of a character and palette, the stage choice, and the way out to the versus
// screen or back to the title.
#include <vector>

#include "fight/fight_random.h"
#include "fight/player.h"
#include "fight/player_input.h"
#include "input/input.h"
#include "input/pad.h"
#include "screens/screens.h"
#include "stage/camera.h"

SelectScreen select_screen;

namespace {

const CursorStyle& cursor_style(const Player& player) {
    return *static_cast<const CursorStyle*>(player.cursorstyle);
}

const Sprite* motif_sprite(const MotifSpr& spr) { return find_sprite(Motif.sprites, spr.group, spr.number); }

// Set in the side's newest input entry and not in the one before it.
bool pressed(const Player& player, int key_index) {
    const KeyState& now = player.keybuf[player.keybuf_pos];
    const KeyState& before = player.keybuf[ring_prev(player.keybuf_pos)];
    return now.key[key_index] && !before.key[key_index];
}

int32_t wrap_down(int32_t value, int32_t size) { return value <= 0 ? size - 1 : value - 1; }
int32_t wrap_up(int32_t value, int32_t size) { return value >= size - 1 ? 0 : value + 1; }

// The running number of the cell at (row, col); -1 when a cursor far outside the grid gives a
// number beyond int.
int32_t grid_cell(int32_t row, int32_t col) {
    const int64_t cell = int64_t(Motif.select.columns) * row + col;
    return cell < INT32_MIN || cell > INT32_MAX ? -1 : int32_t(cell);
}

// A cell that can be chosen: one of the roster's characters whose definition was found.
bool cell_has_character(int32_t cell) {
    return cell >= 0 && cell < Roster.count && Roster.entries[size_t(cell)].info != nullptr;
}

// The buttons that choose, in the order they are checked, with the palette each gives.
struct ChoiceButton {
    int key;
    int palette;
};
constexpr ChoiceButton ChoiceButtons[] = {
    {KeyX, 1}, {KeyY, 2}, {KeyZ, 3}, {KeyA, 4}, {KeyB, 5}, {KeyC, 6},
};

}  // namespace

void select_clear_side(Player& player) {
    player.cell = -1;
    player.choice = -1;
    player.palette = 0;
}

void select_reset(bool keep_cursors) {
    select_screen.chosen = -1;
    if (!keep_cursors || select_screen.current >= int32_t(Roster.stages.size()))
        select_screen.current = Roster.stages.empty() ? -1 : 0;
    for (Player* side : {&P1, &P2}) {
        if (!side->cursorstyle) continue;
        const CursorStyle& style = cursor_style(*side);
        if (!keep_cursors) {
            side->row = style.startcell.x;
            side->col = style.startcell.y;
        }
        side->cursorsprite = motif_sprite(style.active_spr);
    }
}

bool select_at_random() {
    std::vector<int32_t> cells, stages;
    for (int32_t cell = 0; cell < Roster.count; ++cell)
        if (cell_has_character(cell)) cells.push_back(cell);
    for (size_t slot = 0; slot < Roster.stages.size(); ++slot)
        if (Roster.stages[slot].stage) stages.push_back(int32_t(slot));
    if (cells.empty() || stages.empty()) return false;
    for (Player* side : {&P1, &P2}) {
        side->choice = cells[size_t(fight_rand()) % cells.size()];
        // The same character twice is told apart by its colours.
        side->palette = side == &P2 && P1.choice == P2.choice ? 2 : 1;
        const int32_t columns = Motif.select.columns > 0 ? Motif.select.columns : 1;
        side->row = side->choice / columns;
        side->col = side->choice % columns;
        if (side->cursorstyle) side->cursorsprite = motif_sprite(cursor_style(*side).done_spr);
    }
    select_screen.chosen = stages[size_t(fight_rand()) % stages.size()];
    select_screen.current = select_screen.chosen;
    play_motif_sound(Motif.select.stage_done_snd);
    return true;
}

void select_init() {
    P1.cursorstyle = &Motif.select.p[0].cursor;
    P2.cursorstyle = &Motif.select.p[1].cursor;
    select_reset();
    bg_link(Motif.select_bg);
}

void cursor_tick(Player& player) {
    const MotifSelectInfo& s = Motif.select;
    const CursorStyle& style = cursor_style(player);
    // A grid without cells has nowhere to move to.
    const bool grid = s.rows > 0 && s.columns > 0;
    struct Move {
        int key;
        int32_t Player::*axis;
        int32_t size;
        int32_t (*step)(int32_t, int32_t);
    };
    const Move moves[] = {
        {KeyUp, &Player::row, s.rows, wrap_down},
        {KeyDown, &Player::row, s.rows, wrap_up},
        {KeyLeft, &Player::col, s.columns, wrap_down},
        {KeyRight, &Player::col, s.columns, wrap_up},
    };
    for (const Move& m : moves) {
        if (!pressed(player, m.key)) continue;
        play_motif_sound(style.move_snd);
        if (grid) player.*m.axis = m.step(player.*m.axis, m.size);
    }
    const int32_t cell = grid_cell(player.row, player.col);
    bool chosen = false;
    for (const ChoiceButton& b : ChoiceButtons) {
        // A cell without a character cannot be fought with, so it cannot be chosen.
        if (!pressed(player, b.key) || !cell_has_character(cell)) continue;
        play_motif_sound(style.done_snd);
        player.choice = cell;
        player.palette = b.palette;
        player.cursorsprite = motif_sprite(style.done_spr);
        chosen = true;
    }
    if (chosen) {
        // The entry skipped is blank, so a key still held counts as new on the next tick.
        player.keybuf_pos = ring_next(player.keybuf_pos);
        player.keybuf[player.keybuf_pos] = KeyState{};
    }
}

void stage_tick(Player& player) {
    SelectScreen& screen = select_screen;
    const int32_t count = int32_t(Roster.stages.size());
    if (pressed(player, KeyLeft)) {
        play_motif_sound(Motif.select.stage_move_snd);
        if (count > 0) screen.current = screen.current <= 0 ? count - 1 : screen.current - 1;
    }
    if (pressed(player, KeyRight)) {
        play_motif_sound(Motif.select.stage_move_snd);
        if (count > 0) screen.current = screen.current >= count - 1 ? 0 : screen.current + 1;
    }
    // Enter of the keyboard, whichever side runs this, or the side's own pad Start.
    const bool enter = screen.enter_by_start ? player.keybuf[player.keybuf_pos].key[KeyS] != 0
                                             : key[KEY_ENTER] != 0 || pad_start_down[&player == &P2 ? 1 : 0];
    if (enter) {
        play_motif_sound(Motif.select.stage_done_snd);
        screen.chosen = screen.current;
    }
}

namespace {

// Training is one person's: player 1 picks the fighter, then moves player 2's cursor with the
// same keys to pick the dummy, then takes the stage. Player 2's history follows player 1's
// keys from the start, so the button that picked the fighter is not new to it.
void training_select_tick() {
    if (P1.choice == -1)
        cursor_tick(P1);
    else if (P2.choice == -1)
        cursor_tick(P2);
    else if (select_screen.chosen == -1)
        stage_tick(P1);
}

}  // namespace

int select_tick(Game& g) {
    const bool training = g.mode == ModeTraining;
    update_input(P1, tick_keys[0]);
    update_input(P2, tick_keys[training ? 0 : 1]);
    bg_tick(Motif.select_bg);
    if (g.mode == ModeWatch && g.hold_r == 1) select_at_random();
    if (training)
        training_select_tick();
    else
        for (Player* side : {&P1, &P2}) {
            if (side->choice == -1)
                cursor_tick(*side);
            else if (select_screen.chosen == -1)
                stage_tick(*side);
        }
    if (P1.choice != -1 && P2.choice != -1 && select_screen.chosen != -1) {
        P1.roster_entry = &Roster.entries[size_t(P1.choice)];
        P2.roster_entry = &Roster.entries[size_t(P2.choice)];
        StageSlot& slot = Roster.stages[size_t(select_screen.chosen)];
        if (slot.stage) choose_stage(*slot.stage, slot.file);
        return StepVersus;
    }
    if (runs_arcade_flow(g.mode)) {
        P1.cell = grid_cell(P1.row, P1.col);
        P2.cell = grid_cell(P2.row, P2.col);
    }
    if (g.hold_esc == 1) {
        play_motif_sound(Motif.select.cancel_snd);
        return StepLeave;
    }
    return StepSelect;
}

void choose_stage(Stage& stage, const FileName& file) {
    load_stage_background(stage, file);
    bg_link(stage.background);
    camera.stage = &stage;
}

// training_overlay.cpp: what a training match shows over the fight: both sides' input
// history down the screen's edges, the figures of player 1's hits at the top, and the dummy's
// menu in the middle. Text is the game's screen font (8 pixels a glyph) on dark boxes, so it
// reads at 320x240 over any stage.
#include <string>

#include "match/training.h"
#include "screens/game.h"

namespace {

constexpr int Glyph = 8;          // the font's cell
constexpr int RowHeight = 9;      // a history row
constexpr int HistoryTop = 70;    // below the HUD's bars, names and the figures
constexpr int FiguresTop = 47;
constexpr int MenuWidth = 184;

int text_colour() { return makecol(255, 255, 255); }
int dim_colour() { return makecol(150, 150, 160); }
int mark_colour() { return makecol(255, 210, 60); }
int box_colour() { return makecol(16, 16, 32); }

void text(BITMAP* scene, const std::string& s, int x, int y, int colour) {
    textout_ex(scene, font, s.c_str(), x, y, colour, -1);
}

void boxed_text(BITMAP* scene, const std::string& s, int x, int y, int colour) {
    const int w = static_cast<int>(s.size()) * Glyph;
    rectfill(scene, x - 1, y - 1, x + w, y + Glyph, box_colour());
    text(scene, s, x, y, colour);
}

// The direction as an arrow in the cell at (x, y); a dot for none.
void draw_arrow(BITMAP* scene, int x, int y, int dx, int dy, int colour) {
    const int cx = x + 3, cy = y + 3;
    if (dx == 0 && dy == 0) {
        rectfill(scene, cx, cy, cx + 1, cy + 1, colour);
        return;
    }
    const int tipx = cx + 3 * dx, tipy = cy + 3 * dy;
    line(scene, cx - 3 * dx, cy - 3 * dy, tipx, tipy, colour);
    // The head: the two neighbours of the direction, turned 135 degrees either way.
    const int ax = -dx + dy, ay = -dy - dx;  // rotated back-left
    const int bx = -dx - dy, by = -dy + dx;  // rotated back-right
    line(scene, tipx, tipy, tipx + (ax > 0) * 2 - (ax < 0) * 2, tipy + (ay > 0) * 2 - (ay < 0) * 2, colour);
    line(scene, tipx, tipy, tipx + (bx > 0) * 2 - (bx < 0) * 2, tipy + (by > 0) * 2 - (by < 0) * 2, colour);
}

// A side's history down one edge: the arrow, then the buttons and the ticks held. `right`
// puts it against the right edge.
void draw_history(BITMAP* scene, const InputHistory& history, bool right) {
    for (int i = 0; i < history.count; ++i) {
        const InputEntry& entry = history.rows[i];
        const std::string s = input_entry_text(entry);
        const int w = Glyph + 2 + static_cast<int>(s.size()) * Glyph;
        const int x = right ? SceneWidth - 2 - w : 2;
        const int y = HistoryTop + i * RowHeight;
        const int colour = i == 0 ? text_colour() : dim_colour();
        rectfill(scene, x - 1, y - 1, x + w, y + Glyph, box_colour());
        draw_arrow(scene, x, y, entry.dx, entry.dy, colour);
        text(scene, s, x + Glyph + 2, y, colour);
    }
}

std::string signed_text(int32_t value) { return (value > 0 ? "+" : "") + std::to_string(value); }

void draw_figures(BITMAP* scene) {
    const HitFigures& f = training.figures[0];
    const std::string hit = "Dmg " + std::to_string(f.last_damage) + (f.last_guarded ? " (guard)" : "") + "  Combo " +
                            std::to_string(f.combo_hits) + " / " + std::to_string(f.combo_damage);
    const std::string adv = "Adv hit " + (f.have_hit ? signed_text(f.advantage_hit) : std::string("-")) + "  guard " +
                            (f.have_guard ? signed_text(f.advantage_guard) : std::string("-"));
    const int cx = SceneWidth / 2;
    boxed_text(scene, hit, cx - static_cast<int>(hit.size()) * Glyph / 2, FiguresTop, text_colour());
    boxed_text(scene, adv, cx - static_cast<int>(adv.size()) * Glyph / 2, FiguresTop + RowHeight + 1, text_colour());
    std::string dummy = std::string("Dummy: ") + dummy_mode_name(training.mode);
    if (training.recording_now) dummy = "REC " + std::to_string(training.recording.size());
    boxed_text(scene, dummy, cx - static_cast<int>(dummy.size()) * Glyph / 2, SceneHeight - 12,
               training.recording_now ? mark_colour() : dim_colour());
}

void draw_menu(BITMAP* scene) {
    const int height = (DummyModeCount + 2) * RowHeight + 6;
    const int x = (SceneWidth - MenuWidth) / 2;
    const int y = (SceneHeight - height) / 2;
    rectfill(scene, x, y, x + MenuWidth, y + height, box_colour());
    rect(scene, x, y, x + MenuWidth, y + height, mark_colour());
    text(scene, "DUMMY  (F5 closes)", x + 6, y + 4, mark_colour());
    for (int row = 0; row < DummyModeCount; ++row) {
        const int ry = y + 4 + (row + 1) * RowHeight + 3;
        const bool selected = row == training.menu_row;
        if (selected) rectfill(scene, x + 2, ry - 1, x + MenuWidth - 2, ry + Glyph, makecol(60, 60, 120));
        text(scene, (row == training.mode ? "* " : "  ") + std::string(dummy_mode_name(row)), x + 6, ry,
             selected ? mark_colour() : text_colour());
    }
}

}  // namespace

void draw_training_overlay(BITMAP* scene) {
    if (!scene || !training.on) return;
    draw_history(scene, training.history[0], false);
    draw_history(scene, training.history[1], true);
    draw_figures(scene);
    if (training.menu_open) draw_menu(scene);
}

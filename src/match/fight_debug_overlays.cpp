// fight_debug_overlays.cpp: the fight's debug overlays: widths, ground points and
// collision boxes on the scene, P1's listing and the learning opponent's scores on the frame.
#include <algorithm>
#include <string>

#include "character/character.h"
#include "deffile/deffile.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/scene.h"
#include "screens/game.h"

namespace {

// The boxes and the frame-centre cross were first drawn with raw 16-bit pixel
// values, read as 5-6-5 red, green, blue. The colours they show there are built
// for the depth and pixel layout in use, so they look the same everywhere.
int colour_of_rgb565(int raw) {
    const int r = (raw >> 11) & 31, g = (raw >> 5) & 63, b = raw & 31;
    // Bit replication: 31 and 63 become 255, 0 stays 0.
    return makecol((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

constexpr int AttackBoxRaw = 0xA8C0;  // red
constexpr int BodyBoxRaw = 0x0898;    // blue
constexpr int CentreCrossRaw = 10000;  // green

void text_at(BITMAP* target, const std::string& text, int x, int y) {
    textout_ex(target, font, text.c_str(), x, y, -1, _textmode);
}

// ---------------------------------------------------------------------------
// Collision overlay

enum class BarSide { Back, Front };

// One width span of w pixels from the ground point, 3 rows high.
void width_span(BITMAP* scene, int gx, int gy, int facing, BarSide side, int w, int colour) {
    const int dir = (side == BarSide::Back ? -1 : 1) * (facing == 1 ? 1 : -1);
    rectfill(scene, gx, gy - 1, screen_coord(double(gx) + double(dir) * w), gy + 1, colour);
}

// The wider of the two spans first, so both stay visible.
void width_bar(BITMAP* scene, int gx, int gy, int facing, BarSide side, int player_w, int edge_w) {
    const int yellow = makecol(255, 255, 0);
    if (player_w < edge_w) {
        width_span(scene, gx, gy, facing, side, edge_w, makecol(255, 170, 0));
        width_span(scene, gx, gy, facing, side, player_w, yellow);
    } else {
        width_span(scene, gx, gy, facing, side, player_w, makecol(210, 210, 70));
        width_span(scene, gx, gy, facing, side, edge_w, yellow);
    }
}

void draw_boxes(BITMAP* scene, int gx, int gy, int facing, const std::vector<ClsnBox>& boxes, int colour) {
    const double mirror = facing == 1 ? 1.0 : -1.0;
    for (const ClsnBox& b : boxes)
        rect(scene, screen_coord(gx + mirror * b.x1), screen_coord(double(gy) + b.y1),
             screen_coord(gx + mirror * b.x2), screen_coord(double(gy) + b.y2), colour);
}

const AnimFrame* current_frame(const Player& p) {
    if (!p.action || p.elemno < 0 || p.elemno >= static_cast<int>(p.action->frames.size())) return nullptr;
    return &p.action->frames[p.elemno];
}

void clsn_overlay_of(BITMAP* scene, const Player& p, bool body_boxes_on_top) {
    const int gx = world_to_screen_x(p.x_pos);
    const int gy = world_to_screen_y(p.y_pos);
    width_bar(scene, gx, gy, p.facing, BarSide::Back, p.player_back, p.edge_back);
    width_bar(scene, gx, gy, p.facing, BarSide::Front, p.player_front, p.edge_front);
    rectfill(scene, gx - 1, gy - 5, gx + 1, gy + 5, makecol(130, 255, 130));
    const AnimFrame* frame = current_frame(p);
    if (!frame) return;
    const int attack = colour_of_rgb565(AttackBoxRaw);
    const int body = colour_of_rgb565(BodyBoxRaw);
    if (body_boxes_on_top) {
        draw_boxes(scene, gx, gy, p.facing, frame->clsn1, attack);
        draw_boxes(scene, gx, gy, p.facing, frame->clsn2, body);
    } else {
        draw_boxes(scene, gx, gy, p.facing, frame->clsn2, body);
        draw_boxes(scene, gx, gy, p.facing, frame->clsn1, attack);
    }
}

// ---------------------------------------------------------------------------
// Fighter listing

struct CodeLetter {
    int code;
    const char* letter;
};

constexpr CodeLetter statetype_letters[] = {{TypeS, "S"}, {TypeA, "A"}, {TypeC, "C"}, {TypeL, "L"}, {TypeU, "U"}};
constexpr CodeLetter physics_letters[] = {{TypeS, "S"}, {TypeA, "A"}, {TypeC, "C"}, {TypeN, "N"}, {TypeU, "U"}};
constexpr CodeLetter movetype_letters[] = {{TypeA, "A"}, {TypeI, "I"}, {TypeH, "H"}, {TypeU, "U"}};

template <size_t N>
std::string letter_of(const CodeLetter (&table)[N], int code) {
    for (const CodeLetter& row : table)
        if (row.code == code) return row.letter;
    return "unknown";
}

// The name of the last recognised command stays shown until another one is
// recognised, so it is kept here between frames.
std::string last_command_shown;

std::string last_command_text(const Player& p) {
    const int count = p.chardata ? static_cast<int>(p.chardata->commands.size()) : 0;
    // The last index of the command list stands for "no command".
    if (p.last_command >= 0 && p.last_command < count - 1)
        last_command_shown = p.chardata->commands[p.last_command].name;
    return last_command_shown;
}

struct FieldRow {
    const char* label;
    std::string (*value)(const Player&);
};

constexpr FieldRow field_rows[] = {
    {"type = ", [](const Player& p) { return letter_of(statetype_letters, p.type); }},
    {"physics = ", [](const Player& p) { return letter_of(physics_letters, p.physics); }},
    {"movetype = ", [](const Player& p) { return letter_of(movetype_letters, p.movetype); }},
    {"facing = ", [](const Player& p) { return int_to_text(p.facing); }},
    {"stateno = ", [](const Player& p) { return int_to_text(p.stateno); }},
    {"prevstateno = ", [](const Player& p) { return int_to_text(p.prevstateno); }},
    {"duree_pos = ", [](const Player& p) { return int_to_text(p.duree_pos); }},
    {"pos_time = ", [](const Player& p) { return int_to_text(p.pos_time); }},
    {"action = ", [](const Player& p) { return int_to_text(p.action ? p.action->number : -1); }},
    {"actiontime = ", [](const Player& p) { return int_to_text(p.actiontime); }},
    {"ctrl = ", [](const Player& p) { return int_to_text(p.ctrl); }},
    {"curlooptime = ", [](const Player& p) { return int_to_text(p.curlooptime); }},
    {"keybuf_pos = ", [](const Player& p) { return int_to_text(p.keybuf_pos); }},
    {"elemno = ", [](const Player& p) { return int_to_text(p.elemno); }},
    {"statetime = ", [](const Player& p) { return int_to_text(p.statetime); }},
    {"x_pos = ", [](const Player& p) { return float_to_text(p.x_pos); }},
    {"y_pos = ", [](const Player& p) { return float_to_text(p.y_pos); }},
    {"x_speed = ", [](const Player& p) { return float_to_text(p.x_speed); }},
    {"y_speed = ", [](const Player& p) { return float_to_text(p.y_speed); }},
    {"AnimTime = ", [](const Player& p) { return int_to_text(int32_t(int64_t(p.actiontime) - p.curlooptime)); }},
    {"Last Command = ", last_command_text},
    {"Sysvar(0) = ", [](const Player& p) { return int_to_text(p.sysvar[0]); }},
    {"AirJumpNo = ", [](const Player& p) { return int_to_text(p.AirJumpNo); }},
    {"Hitdefactive = ", [](const Player& p) { return int_to_text(p.Hitdefactive); }},
    {"Hittime = ", [](const Player& p) { return int_to_text(p.Hittime); }},
    {"Fall = ", [](const Player& p) { return int_to_text(p.gethit.Fall); }},
    {"MoveContact = ", [](const Player& p) { return int_to_text(p.MoveContact); }},
    {"MoveGuarded = ", [](const Player& p) { return int_to_text(p.MoveGuarded); }},
    {"MoveHit = ", [](const Player& p) { return int_to_text(p.MoveHit); }},
    {"MoveReversed = ", [](const Player& p) { return int_to_text(p.MoveReversed); }},
    {"TargetID = ", [](const Player& p) { return int_to_text(p.TargetID); }},
};

constexpr int ListingColumn = 570;  // labels end here, values start here
constexpr int FontCharWidth = 8;
constexpr int RowHeight = 10;

struct KeyRow {
    const char* label;
    int key;  // index into a KeyState
};

constexpr KeyRow key_rows[] = {
    {"P1 Up : ", KeyUp}, {"P1 Dwn: ", KeyDown}, {"P1 Lft: ", KeyLeft}, {"P1 Rht: ", KeyRight},
    {"P1 a  : ", KeyA},  {"P1 b  : ", KeyB},    {"P1 x  : ", KeyX},    {"P1 y  : ", KeyY},
};

constexpr int KeyRowsTop = 70;
constexpr int KeyColumnsLeft = 60;
constexpr int KeyEntriesShown = 40;

// The first entries of the ring in storage order, whatever keybuf_pos is.
void draw_key_history(BITMAP* frame, const Player& p) {
    int y = KeyRowsTop;
    for (const KeyRow& row : key_rows) {
        text_at(frame, row.label, 0, y);
        for (int i = 0; i < KeyEntriesShown; ++i)
            text_at(frame, p.keybuf[i].key[row.key] ? "1" : "0", KeyColumnsLeft + RowHeight * i, y);
        y += RowHeight;
    }
}

void draw_field_listing(BITMAP* frame, const Player& p) {
    int y = 0;
    for (const FieldRow& row : field_rows) {
        const int label_width = FontCharWidth * static_cast<int>(std::char_traits<char>::length(row.label));
        text_at(frame, row.label, ListingColumn - label_width, y);
        text_at(frame, row.value(p), ListingColumn, y);
        y += RowHeight;
    }
}

// x_pos under each fighter's feet, in frame coordinates (the scene is doubled).
void draw_position_under(BITMAP* frame, const Player& p) {
    const int x = screen_coord(2.0 * world_to_screen_x(p.x_pos));
    const int y = screen_coord(2.0 * world_to_screen_y(p.y_pos) + 10);
    textout_centre_ex(frame, font, float_to_text(p.x_pos).c_str(), x, y, -1, _textmode);
}

void draw_camera(BITMAP* frame) {
    const int cross = colour_of_rgb565(CentreCrossRaw);
    rectfill(frame, 300, 236, 340, 244, cross);
    rectfill(frame, 316, 220, 324, 260, cross);
    text_at(frame, int_to_text(camera.x), 300, 235 - text_height(font));
    text_at(frame, int_to_text(camera.y), 325, 253 - text_height(font));
}

// Scores far beyond the frame's height draw the same as the full height, and
// keep the subtraction below from overflowing.
int bar_top(int score) { return FrameBufferHeight - std::clamp(score, -1, FrameBufferHeight + 1); }

// The scores of the situation P1's decisions read now: green good, red bad, per command.
void draw_ai_scores(BITMAP* frame, const Player& p1, const Player& p2) {
    const AiNode* node = ai_node_at(p1.ai_tree, p1.ai_node);
    if (!node) return;
    const AiConstScores s =
        ai_scores(p1.ai_tree, node->situations[ai_situation_index(*node, p1.x_pos, p2.x_pos, p2.statetime)]);
    const int count = p1.chardata ? static_cast<int>(p1.chardata->commands.size()) : 0;
    const int green = makecol(0, 255, 0);
    const int red = makecol(255, 0, 0);
    // Columns past the frame's right edge would be clipped anyway.
    for (int i = 0; i < count && 3 * i < FrameBufferWidth; ++i) {
        vline(frame, 3 * i, FrameBufferHeight, bar_top(ai_good(s, i)), green);
        vline(frame, 3 * i + 1, FrameBufferHeight, bar_top(ai_bad(s, i)), red);
    }
}

}  // namespace

void draw_clsn_overlay(BITMAP* scene, const Player& p1, const Player& p2) {
    if (!scene) return;
    // P1's body boxes are drawn over its attack boxes, P2's attack boxes over its body boxes.
    clsn_overlay_of(scene, p1, true);
    clsn_overlay_of(scene, p2, false);
}

void draw_player_debug(BITMAP* frame, const Player& p1, const Player& p2) {
    if (!frame) return;
    draw_key_history(frame, p1);
    draw_field_listing(frame, p1);
    draw_position_under(frame, p1);
    draw_position_under(frame, p2);
    draw_camera(frame);
    draw_ai_scores(frame, p1, p2);
}

void draw_fight_clsn_overlay(BITMAP* scene) { draw_clsn_overlay(scene, P1, P2); }
void draw_fight_player_debug(BITMAP* frame) { draw_player_debug(frame, P1, P2); }

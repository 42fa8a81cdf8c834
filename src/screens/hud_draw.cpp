// hud_draw.cpp: one pass of the fight HUD: the sliding life and power bars, faces, names,
// win icons and the time counter.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "fight/match_record.h"
#include "screens/hud.h"
#include "screens/screens.h"

namespace {

constexpr int32_t NoEdge = INT32_MIN;

// Allegro's built-in font in its own colour, by a font triple's alignment: -1 starts at x,
// 0 centres on it, 1 ends at it; any other alignment draws nothing. The library adds glyph
// widths to x without checking for overflow, so a position far off the screen is brought in
// to one that is merely off it.
void draw_aligned_text(BITMAP* target, const char* text, int32_t x, int32_t y, int32_t alignment) {
    x = screen_clamp(x);
    y = screen_clamp(y);
    switch (alignment) {
        case -1: textout_ex(target, font, text, x, y, -1, _textmode); break;
        case 0: textout_centre_ex(target, font, text, x, y, -1, _textmode); break;
        case 1: textout_right_ex(target, font, text, x, y, -1, _textmode); break;
        default: break;
    }
}

void draw_aligned_number(BITMAP* target, int32_t number, int32_t x, int32_t y, int32_t alignment) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(number));
    draw_aligned_text(target, text, x, y, alignment);
}

// Draws the element with the target's clip moved in to a left edge (first column shown) or a
// right edge (first column hidden), then puts the clip back as it was.
void draw_element_clipped(const HudElement& element, BITMAP* target, int layer, const int32_t (&pos)[2],
                          const SpriteArchive& archive, int32_t left, int32_t right) {
    if (layer != element.layerno) return;
    const int saved_state = get_clip_state(target);
    int cl, ct, cr, cb;
    get_clip_rect(target, &cl, &ct, &cr, &cb);
    const int32_t new_left = left == NoEdge ? cl : std::max<int32_t>(cl, left);
    const int32_t new_right = right == NoEdge ? cr + 1 : std::min<int32_t>(cr + 1, right);
    if (new_left < new_right) {
        set_clip_rect(target, new_left, ct, new_right - 1, cb);
        set_clip_state(target, TRUE);
        draw_element(element, target, layer, pos[0], pos[1], archive);
    }
    set_clip_rect(target, cl, ct, cr, cb);
    set_clip_state(target, saved_state);
}

// The life and power bars differ only in what they measure and in side 1's left edge.
struct BarKind {
    int32_t HudFighter::*value;
    int32_t HudFighter::*maximum;
    int32_t left_edge_shift;  // added to side 1's left clipping edge
    bool draws_counter;
};

constexpr BarKind LifeBarKind = {&HudFighter::life, &HudFighter::life_max, -1, false};
constexpr BarKind PowerBarKind = {&HudFighter::power, &HudFighter::power_max, 0, true};

void step_bar(const BarKind& kind, const HudSide& side, int32_t& shown, const HudFighter& fighter) {
    // A fighter without a maximum has no length to move toward.
    if (fighter.*kind.maximum != 0) bar_step(shown, bar_target(side.range[1], fighter.*kind.value, fighter.*kind.maximum));
}

void draw_bar(const BarKind& kind, const HudSide& side, int32_t shown, int index, BITMAP* target, int layer,
              const SpriteArchive& archive) {
    draw_element(side.bg0, target, layer, side.pos[0], side.pos[1], archive);
    draw_element(side.bg1, target, layer, side.pos[0], side.pos[1], archive);
    draw_element(side.mid, target, layer, side.pos[0], side.pos[1], archive);
    if (index == 0) {
        draw_element_clipped(side.front, target, layer, side.pos, archive,
                             screen_clamp(int64_t(side.pos[0]) + shown + kind.left_edge_shift), NoEdge);
    } else {
        draw_element_clipped(side.front, target, layer, side.pos, archive, NoEdge,
                             screen_clamp(int64_t(side.pos[0]) + shown));
    }
    if (kind.draws_counter) draw_element(side.counter, target, layer, side.pos[0], side.pos[1], archive);
}

void draw_name(const HudSide& side, int index, const HudFighter& fighter, BITMAP* target, int layer,
               const SpriteArchive& archive) {
    draw_element(side.bg, target, layer, side.pos[0], side.pos[1], archive);
    if (!fighter.displayname) return;
    // The text's lower edge sits on pos y.
    const int32_t y = screen_clamp(int64_t(side.pos[1]) - text_height(font));
    draw_aligned_text(target, fighter.displayname, side.pos[0], y, index == 0 ? -1 : 1);
}

void draw_win_icons(const HudSide& side, int32_t useiconupto, const HudFighter& fighter, BITMAP* target, int layer,
                    const SpriteArchive& archive) {
    if (fighter.wins < 1) return;
    if (fighter.wins > useiconupto) {
        draw_aligned_number(target, fighter.wins, screen_clamp(int64_t(side.pos[0]) + side.counter.offset[0]),
                            screen_clamp(int64_t(side.pos[1]) + side.counter.offset[1]), side.counter.font[2]);
        return;
    }
    if (!fighter.rounds) return;
    int32_t x = side.pos[0], y = side.pos[1];
    for (const RoundRecord& record : *fighter.rounds) {
        if (record.kind == RoundLost) continue;
        if (const HudElement* icon = win_icon_of_kind(side, record.kind))
            draw_element(*icon, target, layer, x, y, archive);
        if (record.perfect) draw_element(side.perfect, target, layer, x, y, archive);
        x = screen_clamp(int64_t(x) + side.iconoffset[0]);
        y = screen_clamp(int64_t(y) + side.iconoffset[1]);
    }
}

}  // namespace

void draw_element(const HudElement& element, BITMAP* target, int layer, int32_t x, int32_t y,
                  const SpriteArchive& archive) {
    if (layer != element.layerno || element.spr[0] < 0 || element.spr[1] < 0) return;
    const Sprite* s = find_sprite(archive, element.spr[0], element.spr[1]);
    if (!s || !s->pcx_data) return;
    const bool mirror = element.facing < 0;
    BitmapPtr bmp = decode_pcx_flipped(s->pcx_data.get(), size_t(s->pcx_size), s->palette.table.get(), mirror,
                                       false, true);
    if (!bmp) return;
    // Positions and offsets from the file may lie anywhere; the sums stop far off the screen.
    const int64_t left = int64_t(x) + element.offset[0];
    const int64_t top = int64_t(y) + element.offset[1];
    const int64_t draw_x = mirror ? left + s->axis_x - bmp->w : left - s->axis_x;
    draw_sprite(target, bmp.get(), screen_clamp(draw_x), screen_clamp(top - s->axis_y));
}

int32_t bar_target(int32_t range_y, int32_t value, int32_t maximum) {
    if (maximum == 0) return 0;
    // Widened so a large life cannot overflow the product; the result is clamped back.
    const int64_t length = int64_t(range_y) * value / maximum;
    return int32_t(std::clamp<int64_t>(length, INT32_MIN, INT32_MAX));
}

void bar_step(int32_t& shown, int32_t target) {
    if (shown > target) --shown;
    if (shown < target) ++shown;
}

int32_t time_counter_value(int32_t time_limit, int32_t fight_timer, int32_t framespercount) {
    if (time_limit < 0) return -1;
    // Without a count speed the counter stands at the limit.
    if (framespercount <= 0) return time_limit;
    return time_limit - fight_timer / framespercount;
}

const HudElement* win_icon_of_kind(const HudSide& side, int32_t kind) {
    static constexpr HudElement HudSide::*icons[] = {&HudSide::n, &HudSide::s,       &HudSide::h,
                                                     &HudSide::throw_, &HudSide::c,  &HudSide::t,
                                                     &HudSide::suicide, &HudSide::teammate};
    const int32_t index = kind - KoNormal;
    if (index < 0 || index >= int32_t(std::size(icons))) return nullptr;
    return &(side.*icons[index]);
}

void hud_bars_step(FightHudRecord& hud, const HudView& view) {
    for (int i = 0; i < 2; ++i) {
        step_bar(LifeBarKind, hud.lifebar.side[i], hud.lifebar.shown[i], view.side[i]);
        step_bar(PowerBarKind, hud.powerbar.side[i], hud.powerbar.shown[i], view.side[i]);
    }
}

void draw_hud(FightHudRecord& hud, BITMAP* target, int layer, const HudView& view) {
    if (!target) return;
    const SpriteArchive& archive = hud.sprites;
    hud_bars_step(hud, view);
    for (int i = 0; i < 2; ++i)
        draw_bar(LifeBarKind, hud.lifebar.side[i], hud.lifebar.shown[i], i, target, layer, archive);
    for (int i = 0; i < 2; ++i)
        draw_bar(PowerBarKind, hud.powerbar.side[i], hud.powerbar.shown[i], i, target, layer, archive);
    for (int i = 0; i < 2; ++i) {
        const HudSide& side = hud.face.side[i];
        draw_element(side.bg, target, layer, side.pos[0], side.pos[1], archive);
        if (view.side[i].face_sprites)
            draw_element(side.face, target, layer, side.pos[0], side.pos[1], *view.side[i].face_sprites);
    }
    for (int i = 0; i < 2; ++i) draw_name(hud.name.side[i], i, view.side[i], target, layer, archive);
    for (int i = 0; i < 2; ++i)
        draw_win_icons(hud.winicon.side[i], hud.winicon.useiconupto, view.side[i], target, layer, archive);

    const HudTime& time = hud.time;
    if (layer == time.counter.layerno) {
        draw_aligned_number(target, time_counter_value(view.time_limit, view.fight_timer, time.framespercount),
                            screen_clamp(int64_t(time.pos[0]) + time.counter.offset[0]),
                            screen_clamp(int64_t(time.pos[1]) + time.counter.offset[1]),
                            time.counter.font[2]);
    }
}

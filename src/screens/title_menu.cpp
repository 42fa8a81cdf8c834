// title_menu.cpp: the title menu: its items from the motif, the visible band that scrolls
// with the selection, the blinking box cursor, its sounds, and the mode it hands back.
#include <algorithm>

#include "fight/player.h"
#include "fight/player_input.h"
#include "input/input.h"
#include "screens/screens.h"

// Indexed by the motif's item slot. title_init copies the mode of each name that is present, in
// order, so item_modes[k] holds the mode of the (k+1)th item shown, whichever slots are missing.
const int MenuItemModes[MenuItemCount] = {
    ModeArcade, ModeVersus, ModeTeamArcade, ModeTeamVersus, ModeTeamCoop, ModeSurvival,
    ModeSurvivalCoop, ModeTraining, ModeWatch, ModeOptions, ModeLeave,
};

TitleMenu title_menu;

namespace {

// The items bitmap lives for the run. Allegro may be gone before this owner is (its exit
// runs from atexit), and then the process frees the memory anyway.
struct ItemsDeleter {
    void operator()(BITMAP* bitmap) const {
        if (system_driver) destroy_bitmap(bitmap);
    }
};
std::unique_ptr<BITMAP, ItemsDeleter> items_owner;

}  // namespace

// Alpha rises and then falls as blink counts up: blink 0 gives 32, 16 gives 48, 17 gives 47 and 32
// gives 32.
int32_t title_box_alpha(int32_t blink) { return blink <= 16 ? blink + 32 : 64 - blink; }

// selected, first and last are 1-based, and first..last is the band drawn. Moving up from item 1
// (or from an out-of-range 0) wraps to the last item and shows the final band: with count 8 and
// visible 5, the band becomes first 4, last 8. The max keeps first at 1 when there are fewer items
// than visible rows.
void title_move_up(TitleMenu& menu, int32_t visible) {
    if (menu.selected < 2) {
        menu.selected = menu.count;
        menu.last = menu.count;
        menu.first = std::max(1, menu.count - visible + 1);
        return;
    }
    menu.selected--;
    if (menu.selected < menu.first) {
        menu.first--;
        menu.last--;
    }
}

// Moving down from the last item wraps to item 1 and the opening band 1..visible. Otherwise the
// band slides by one only when the selection leaves it.
void title_move_down(TitleMenu& menu, int32_t visible) {
    if (menu.selected >= menu.count) {
        menu.selected = 1;
        menu.first = 1;
        menu.last = visible;
        return;
    }
    menu.selected++;
    if (menu.selected > menu.last) {
        menu.first++;
        menu.last++;
    }
}

void title_init() {
    const MotifTitleInfo& t = Motif.title;
    bg_link(Motif.title_bg);
    TitleMenu& menu = title_menu;
    const int32_t spacing_y = t.menu_item.spacing.y;
    // Rows of the spacing's height, one per possible item; no bitmap when that is no height.
    if (spacing_y > 0 && spacing_y <= SceneHeight) {
        // Replacing the old bitmap on a second init frees it through the deleter. Clearing to the
        // mask colour lets masked_blit in title_draw show only the text.
        items_owner.reset(create_bitmap(SceneWidth, spacing_y * MenuItemCount));
        if (items_owner) clear_to_color(items_owner.get(), mask_colour);
    }
    menu.items = items_owner.get();
    menu.selected = 1;
    menu.first = 1;
    // last starts at the visible count even when fewer items turn out to be present.
    menu.last = t.menu_window_visibleitems;
    menu.count = 0;
    for (int item = 0; item < MenuItemCount; ++item) {
        const QuotedText& name = t.menu_itemname[item];
        if (!name.present) continue;
        menu.item_modes[menu.count] = MenuItemModes[item];
        menu.count++;
        // Without the bitmap the items still count and can be chosen; only their text is missing.
        if (!menu.items) continue;
        // The names' lower edges fall on multiples of the vertical spacing.
        const int32_t x = screen_clamp(t.menu_pos.x + int64_t(menu.count - 1) * t.menu_item.spacing.x);
        // Item k's text bottom sits at k*spacing_y. With spacing 13 and a font height of 8, item 1
        // is drawn from y 5 and item 2 from y 18. Each item also shifts right by spacing.x,
        // clamped to the screen.
        textout_centre_ex(menu.items, font, name.text.c_str(), x, menu.count * spacing_y - text_height(font), -1,
                          _textmode);
    }
}

int title_tick(Game& g) {
    const MotifTitleInfo& t = Motif.title;
    TitleMenu& menu = title_menu;
    menu.blink = menu.blink >= TitleBlinkPeriod - 1 ? 0 : menu.blink + 1;
    update_input(P1, tick_keys[0]);
    update_input(P2, tick_keys[1]);
    bg_tick(Motif.title_bg);
    // With no items, moves, Enter and even Esc are ignored, and the screen stays on the title.
    if (menu.count == 0) return ModeTitle;

    int result = ModeTitle;
    if (g.hold_up == 1) {
        play_motif_sound(t.cursor.move_snd);
        title_move_up(menu, t.menu_window_visibleitems);
    }
    if (g.hold_down == 1) {
        play_motif_sound(t.cursor.move_snd);
        title_move_down(menu, t.menu_window_visibleitems);
    }
    if (g.hold_enter == 1) {
        play_motif_sound(t.cursor.done_snd);
        // The clamp turns any selection outside 1..count into a valid 0-based slot of item_modes.
        result = menu.item_modes[std::clamp(menu.selected, 1, menu.count) - 1];
    }
    // Esc is checked after Enter, so on a tick with both, the done sound plays but leaving wins.
    if (g.hold_esc == 1) {
        play_motif_sound(t.cancel_snd);
        return ModeLeave;
    }
    return result;
}

void title_draw() {
    const MotifTitleInfo& t = Motif.title;
    const TitleMenu& menu = title_menu;
    BITMAP* scene = scene_buffer;
    if (!scene) return;
    bg_draw_layer(Motif.title_bg, scene, 0);
    const int64_t spacing_y = t.menu_item.spacing.y;
    const int64_t top = t.menu_window_margins_y.x, bottom = t.menu_window_margins_y.y;
    if (menu.count > 0 && menu.items) {
        // Source row first*spacing_y is the bottom of the first shown item, and it lands on
        // menu_pos.y. The top margin extends the band upward and the bottom margin downward.
        const int64_t height = (int64_t(t.menu_window_visibleitems) - 1) * spacing_y + bottom + top;
        masked_blit(menu.items, scene, 0, screen_clamp(menu.first * spacing_y - top), 0,
                    screen_clamp(t.menu_pos.y - top), SceneWidth, screen_clamp(height));
    }
    const int32_t* box = t.menu_boxcursor_coords;
    const int64_t box_w = int64_t(box[2]) - box[0], box_h = int64_t(box[3]) - box[1];
    if (t.menu_boxcursor_visible == 1 && menu.count > 0 && box_w > 0 && box_h > 0 && box_w <= SceneWidth &&
        box_h <= SceneHeight) {
        // The box coordinates are relative to menu_pos. The size checks above keep create_bitmap
        // within the scene's size, and the bitmap is made and freed on every frame.
        BITMAP* cursor = create_bitmap(int(box_w), int(box_h));
        if (cursor) {
            clear_to_color(cursor, makecol(255, 255, 255));
            set_trans_blender(0, 0, 0, title_box_alpha(menu.blink));
            draw_trans_sprite(scene, cursor, screen_clamp(int64_t(t.menu_pos.x) + box[0]),
                              screen_clamp(int64_t(t.menu_pos.y) + box[1] + (menu.selected - menu.first) * spacing_y));
            destroy_bitmap(cursor);
        }
    }
    present_scene();
}

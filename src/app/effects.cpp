// effects.cpp: the timed items of the fight besides the fighters: round
// announcements (animations and texts) and hit sparks, in doubly linked lists.
#include <climits>

#include "app/scene.h"

EffectAnimList announce_anims;
EffectTextList announce_texts;
// Sparks are drawn in world coordinates through the camera (draw_spark); any list not marked
// World, such as the two announcement lists, draws its items at their own screen position
// (draw_announcement).
EffectAnimList spark_list = {nullptr, nullptr, EffectPlacement::World};

// Unlinking one node at a time keeps a long list from recursing per node.
EffectAnim::~EffectAnim() {
    // Each assignment takes the next node out of the current one before the current one is
    // destroyed, so every node's destructor finds its own next empty and does no further work.
    std::unique_ptr<EffectAnim> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

EffectText::~EffectText() {
    std::unique_ptr<EffectText> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

namespace {

template <class Item, class List>
Item* list_append(List& list, std::unique_ptr<Item> item) {
    // Ownership runs forward: head or the previous item's next owns each item, while prev and tail
    // are plain pointers. The raw pointer is taken before the move and stays valid while the item
    // is in the list.
    Item* raw = item.get();
    raw->prev = list.tail;
    if (list.tail)
        list.tail->next = std::move(item);
    else
        list.head = std::move(item);
    list.tail = raw;
    return raw;
}

// Unlinks and destroys one item; returns the one that followed it.
template <class Item, class List>
Item* list_remove(List& list, Item* item) {
    // The follower is moved out first so that the assignment to owner destroys only the item. For
    // A<->B<->C, removing B sets C.prev to A, then A.next to C, which destroys B, and returns C.
    std::unique_ptr<Item> rest = std::move(item->next);
    Item* following = rest.get();
    if (following)
        following->prev = item->prev;
    else
        list.tail = item->prev;
    // item->prev is read here, before the assignment below frees item.
    std::unique_ptr<Item>& owner = item->prev ? item->prev->next : list.head;
    owner = std::move(rest);
    return following;
}

template <class Item, class List>
int32_t list_count(const List& list) {
    int32_t n = 0;
    for (const Item* i = list.head.get(); i; i = i->next.get()) ++n;
    return n;
}

template <class Item, class List>
void list_free(List& list, int32_t owner) {
    // AnyOwner removes every item. Otherwise only matching items go, and the loop steps by
    // list_remove's return value so that it never reads a freed node.
    for (Item* i = list.head.get(); i;)
        i = (owner == AnyOwner || i->owner == owner) ? list_remove(list, i) : i->next.get();
}

bool usable(const Action* action) { return action && !action->frames.empty(); }

// Counts down toward the most negative value without overflowing.
void count_down(int32_t& value) {
    // A counter at 0 or below keeps falling and never reaches the value 1 that the tick functions
    // test for. So an item with display_time 0 is never expired by effect_tick, and a frame with
    // time 0 never advances.
    if (value > INT_MIN) --value;
}

// Past the last frame, play resumes at loop_start when it names a frame, else at 0. With 4 frames,
// index 4 becomes 2 when loop_start is 2, and becomes 0 when loop_start is 7.
int32_t wrap_frame(const Action& action, int32_t index) {
    const int32_t frames = static_cast<int32_t>(action.frames.size());
    if (index < frames) return index;
    return (action.loop_start >= 0 && action.loop_start < frames) ? action.loop_start : 0;
}

void start_action(EffectAnim& item, const Action& action) {
    item.frame = 0;
    // This reads frames[0], so callers pass only actions that usable() has accepted.
    item.frame_ticks = action.frames[0].time;
}

void draw_announcement(const EffectAnim& item, BITMAP* target) {
    // The sprite is decoded again on every draw. Announcements are placed by screen position and
    // axis alone, with no camera and no mirroring.
    const AnimFrame& frame = item.action->frames[item.frame];
    const Sprite* s = find_sprite(*item.archive, frame.group, frame.number);
    if (!s) return;
    BitmapPtr bmp = decode_sprite_pcx(*s);
    if (!bmp) return;
    draw_sprite_keyed(target, bmp.get(), s->key_colour, screen_coord(item.x) - s->axis_x,
                      screen_coord(item.y) - s->axis_y);
}

void draw_spark(const EffectAnim& item, BITMAP* target) {
    const AnimFrame& frame = item.action->frames[item.frame];
    const Sprite* s = find_sprite(*item.archive, frame.group, frame.number);
    if (!s) return;
    // Facing left and a flipped frame cancel out: facing -1 with flip_h 1 draws unmirrored.
    const bool mirror = (item.facing < 0) != (frame.flip_h != 0);
    const uint8_t* colours = item.palette && !palette_empty(*item.palette) ? item.palette->table.get()
                                                                          : s->palette.table.get();
    BitmapPtr bmp = decode_pcx_flipped(s->pcx_data.get(), static_cast<size_t>(s->pcx_size), colours,
                                       mirror, false, true);
    if (!bmp) return;
    const double left = double(SceneCentreX) - camera.x + item.x;
    // When mirrored, the axis is measured from the right edge. With left 100, width 40 and axis
    // 10, x is 100-40+10 = 70.
    const int32_t x = screen_coord(mirror ? left - bmp->w + s->axis_x : left - s->axis_x);
    const int32_t y = screen_coord(double(camera_zoffset()) - camera.y + item.y - s->axis_y);
    if (item.transparent) {
        // Transparent sparks are blended additively at full strength.
        set_add_blender(0, 0, 0, 255);
        draw_trans_sprite(target, bmp.get(), x, y);
    } else {
        draw_sprite(target, bmp.get(), x, y);
    }
}

}  // namespace

void effect_add(EffectAnimList& list, std::unique_ptr<EffectAnim> item) {
    if (!item || item->action_no < 0) return;
    EffectAnim* added = list_append(list, std::move(item));
    // On entry the item's action field holds the table to search; below it is replaced by the
    // action found there.
    const Action* action = find_action(added->action, added->action_no);
    // An action without frames has nothing to show either.
    if (!usable(action)) {
        list_remove(list, added);
        return;
    }
    added->action = action;
    // A display_time of 1 stands for the action's whole length. Left at 1, the item would be
    // removed on its first tick after its delay.
    if (added->display_time == 1) added->display_time = action->total_time;
    start_action(*added, *action);
}

void effect_add(EffectTextList& list, std::unique_ptr<EffectText> item) {
    if (!item || item->text.empty()) return;
    if (item->text.size() > EffectTextWidth) item->text.resize(EffectTextWidth);
    list_append(list, std::move(item));
}

void spark_add(int32_t action_no, const Action* actions, const SpriteArchive* archive, float x,
               float y, int32_t facing, const Palette* palette) {
    const Action* action = find_action(actions, action_no);
    if (!usable(action) || !archive) return;
    auto spark = std::make_unique<EffectAnim>();
    spark->action = action;
    start_action(*spark, *action);
    // Transparency starts from the first frame; effect_tick updates it as each frame begins.
    spark->transparent = action->frames[0].trans != TransNone;
    spark->display_time = action->total_time;
    spark->layerno = 1;
    spark->x = x;
    spark->y = y;
    spark->facing = facing;
    spark->archive = archive;
    spark->palette = palette;
    list_append(spark_list, std::move(spark));
}

void effect_tick(EffectAnimList& list, int32_t owner) {
    for (EffectAnim* i = list.head.get(); i;) {
        if (owner != AnyOwner && i->owner != owner) {
            i = i->next.get();
            continue;
        }
        // A delayed item neither moves nor animates, and effect_draw_layer skips it. A
        // display_time of 3 shows for two ticks and is removed on the third.
        if (i->delay >= 1) {
            --i->delay;
        } else if (i->display_time == 1) {
            i = list_remove(list, i);
            continue;
        } else {
            i->x += i->vel_x;
            i->y += i->vel_y;
            count_down(i->display_time);
            if (i->frame_ticks == 1) {
                i->frame = wrap_frame(*i->action, i->frame + 1);
                const AnimFrame& f = i->action->frames[i->frame];
                i->frame_ticks = f.time;
                i->transparent = f.trans != TransNone;
            } else {
                count_down(i->frame_ticks);
            }
        }
        i = i->next.get();
    }
}

void effect_tick(EffectTextList& list, int32_t owner) {
    for (EffectText* i = list.head.get(); i;) {
        if (owner != AnyOwner && i->owner != owner) {
            i = i->next.get();
            continue;
        }
        if (i->delay >= 1) {
            --i->delay;
        } else if (i->display_time == 1) {
            i = list_remove(list, i);
            continue;
        } else {
            // Position moves by the velocity from before this tick's acceleration.
            i->x += i->vel_x;
            i->y += i->vel_y;
            i->vel_x += i->acc_x;
            i->vel_y += i->acc_y;
            count_down(i->display_time);
        }
        i = i->next.get();
    }
}

void effect_draw_layer(const EffectAnimList& list, BITMAP* target, int layer) {
    for (const EffectAnim* i = list.head.get(); i; i = i->next.get()) {
        if (i->layerno != layer || i->delay >= 1 || !usable(i->action) || !i->archive) continue;
        if (list.placement == EffectPlacement::World)
            draw_spark(*i, target);
        else
            draw_announcement(*i, target);
    }
}

void effect_draw_layer(const EffectTextList& list, BITMAP* target, int layer) {
    for (const EffectText* i = list.head.get(); i; i = i->next.get()) {
        if (i->layerno != layer || i->delay >= 1) continue;
        const int x = screen_coord(i->x), y = screen_coord(i->y);
        const char* text = i->text.c_str();
        // font[2] picks the alignment: -1 left edge at x, 0 centred on x, 1 right edge at x.
        switch (i->font[2]) {
            case -1: textout_ex(target, font, text, x, y, -1, _textmode); break;
            case 0: textout_centre_ex(target, font, text, x, y, -1, _textmode); break;
            case 1: textout_right_ex(target, font, text, x, y, -1, _textmode); break;
            default: break;  // other alignments draw nothing
        }
    }
}

// Item cannot be deduced from the list type, so these wrappers name it.
void effect_free_all(EffectAnimList& list, int32_t owner) { list_free<EffectAnim>(list, owner); }
void effect_free_all(EffectTextList& list, int32_t owner) { list_free<EffectText>(list, owner); }
int32_t effect_count(const EffectAnimList& list) { return list_count<EffectAnim>(list); }
int32_t effect_count(const EffectTextList& list) { return list_count<EffectText>(list); }

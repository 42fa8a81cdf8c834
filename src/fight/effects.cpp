// effects.cpp: the timed items of the fight besides the fighters: round
// announcements (animations and texts) and hit sparks, in lists held by value.
#include <climits>
#include <utility>

#include "fight/effects.h"
#include "stage/camera.h"


namespace {

template <class List>
int32_t list_count(const List& list) {
    return static_cast<int32_t>(list.items.size());
}

template <class List>
void list_free(List& list, int32_t owner) {
    // AnyOwner matches every item, so passing it empties the list; otherwise only that owner's
    // items go and the others keep their order.
    std::erase_if(list.items, [owner](const auto& i) { return owner == AnyOwner || i.owner == owner; });
}

// start_action and both draw helpers index frames[0] or frames[frame], so an action must exist and
// have at least one frame before either is used.
bool usable(const Action* action) { return action && !action->frames.empty(); }

// Counts down toward the most negative value without overflowing.
void count_down(int32_t& value) {
    if (value > INT_MIN) --value;
}

int32_t wrap_frame(const Action& action, int32_t index) {
    // Past the last frame, play restarts at loop_start when it names an existing frame, else at
    // frame 0: with 4 frames and loop_start 2, index 4 gives 2; with loop_start 7 or -1 it gives
    // 0.
    const int32_t frames = static_cast<int32_t>(action.frames.size());
    if (index < frames) return index;
    return (action.loop_start >= 0 && action.loop_start < frames) ? action.loop_start : 0;
}

// One tick of each item of that owner: a delay runs out first, then the item moves and
// ages, and `play` does what its kind adds. Items whose time is up leave the list; the
// rest close up in their order.
template <class List, class Play>
void list_tick(List& list, int32_t owner, Play play) {
    auto& items = list.items;
    size_t kept = 0;
    for (size_t n = 0; n < items.size(); ++n) {
        auto& i = items[n];
        if (owner == AnyOwner || i.owner == owner) {
            // A delayed item neither moves nor ages; its display_time starts counting only once
            // delay reaches 0.
            if (i.delay >= 1) {
                --i.delay;
            } else if (i.display_time == 1) {
                // Skipping the copy below drops the item: one made with display_time 3 moves on
                // two ticks (3 to 2, 2 to 1) and leaves on the third, while one made with 0 or
                // less never reaches 1 and stays until freed.
                continue;
            } else {
                i.x += i.vel_x;
                i.y += i.vel_y;
                count_down(i.display_time);
                // play runs after the move, so a velocity it changes takes effect from the next
                // tick.
                play(i);
            }
        }
        // In-place compaction: kept trails n by the number of items dropped so far, and the check
        // avoids moving an item onto itself.
        if (kept != n) items[kept] = std::move(i);
        ++kept;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

void start_action(EffectAnim& item, const Action& action) {
    item.frame = 0;
    item.frame_ticks = action.frames[0].time;
}

void draw_announcement(const EffectAnim& item, BITMAP* target) {
    const AnimFrame& frame = item.action->frames[item.frame];
    const Sprite* s = find_sprite(*item.archive, frame.group, frame.number);
    if (!s) return;
    BitmapPtr bmp = decode_sprite_pcx(*s);
    if (!bmp) return;
    // The announcement's position is used as screen coordinates, offset by the sprite's axis, and
    // the sprite is decoded again on every draw.
    draw_sprite_keyed(target, bmp.get(), s->key_colour, screen_coord(item.x) - s->axis_x,
                      screen_coord(item.y) - s->axis_y);
}

void draw_spark(const EffectAnim& item, BITMAP* target) {
    const AnimFrame& frame = item.action->frames[item.frame];
    const Sprite* s = find_sprite(*item.archive, frame.group, frame.number);
    if (!s) return;
    // The item's facing and the frame's flip_h cancel out: facing -1 on a frame with flip_h set
    // draws unmirrored.
    const bool mirror = (item.facing < 0) != (frame.flip_h != 0);
    // A non-empty palette given to spark_add replaces the sprite's own colours.
    const uint8_t* colours = item.palette && !palette_empty(*item.palette) ? item.palette->table.get()
                                                                          : s->palette.table.get();
    BitmapPtr bmp = decode_pcx_flipped(s->pcx_data.get(), static_cast<size_t>(s->pcx_size), colours,
                                       mirror, false, true);
    if (!bmp) return;
    const double left = double(SceneCentreX) - camera.x + item.x;
    // When mirrored, the axis is measured from the right edge so the image flips around the same
    // point: left 100, width 40 and axis_x 10 put the left edge at 70 instead of 90.
    const int32_t x = screen_coord(mirror ? left - bmp->w + s->axis_x : left - s->axis_x);
    const int32_t y = screen_coord(double(camera_zoffset()) - camera.y + item.y - s->axis_y);
    if (item.transparent) {
        // Additive blending at full strength, for frames whose trans is not TransNone.
        set_add_blender(0, 0, 0, 255);
        draw_trans_sprite(target, bmp.get(), x, y);
    } else {
        draw_sprite(target, bmp.get(), x, y);
    }
}

}  // namespace

void effect_add(EffectAnimList& list, EffectAnim item) {
    if (item.action_no < 0) return;
    const Action* action = find_action(item.action, item.action_no);
    // An action without frames has nothing to show either.
    if (!usable(action)) return;
    item.action = action;
    if (item.display_time == 1) item.display_time = action->total_time;
    start_action(item, *action);
    list.items.push_back(std::move(item));
}

void effect_add(EffectTextList& list, EffectText item) {
    if (item.text.empty()) return;
    // Longer texts are cut to their first EffectTextWidth characters rather than dropped.
    if (item.text.size() > EffectTextWidth) item.text.resize(EffectTextWidth);
    list.items.push_back(std::move(item));
}

void spark_add(int32_t action_no, const Action* actions, const SpriteArchive* archive, float x,
               float y, int32_t facing, const Palette* palette) {
    const Action* action = find_action(actions, action_no);
    // Without an archive the spark could never be drawn, since effect_draw_layer skips it, so none
    // is made.
    if (!usable(action) || !archive) return;
    EffectAnim spark;
    spark.action = action;
    start_action(spark, *action);
    // Transparency starts from the first frame; effect_tick updates it at each frame change.
    spark.transparent = action->frames[0].trans != TransNone;
    spark.display_time = action->total_time;
    spark.layerno = 1;
    spark.x = x;
    spark.y = y;
    spark.facing = facing;
    spark.archive = archive;
    spark.palette = palette;
    spark_list.items.push_back(std::move(spark));
}

void effect_tick(EffectAnimList& list, int32_t owner) {
    list_tick(list, owner, [](EffectAnim& i) {
        // A frame advances when its countdown is at 1, so a frame time of 3 shows for three ticks;
        // a time of 0 or less never reaches 1 and that frame holds.
        if (i.frame_ticks == 1) {
            i.frame = wrap_frame(*i.action, i.frame + 1);
            const AnimFrame& f = i.action->frames[i.frame];
            i.frame_ticks = f.time;
            i.transparent = f.trans != TransNone;
        } else {
            count_down(i.frame_ticks);
        }
    });
}

void effect_tick(EffectTextList& list, int32_t owner) {
    list_tick(list, owner, [](EffectText& i) {
        i.vel_x += i.acc_x;
        i.vel_y += i.acc_y;
    });
}

void effect_draw_layer(const EffectAnimList& list, BITMAP* target, int layer) {
    for (const EffectAnim& i : list.items) {
        // Delayed items are hidden as well as frozen; the usable and archive checks guard the
        // frame indexing in the draw helpers.
        if (i.layerno != layer || i.delay >= 1 || !usable(i.action) || !i.archive) continue;
        if (list.placement == EffectPlacement::World)
            draw_spark(i, target);
        else
            draw_announcement(i, target);
    }
}

void effect_draw_layer(const EffectTextList& list, BITMAP* target, int layer) {
    for (const EffectText& i : list.items) {
        if (i.layerno != layer || i.delay >= 1) continue;
        const int x = screen_coord(i.x), y = screen_coord(i.y);
        const char* text = i.text.c_str();
        // font[2] is the alignment, so x is taken as the left edge, the centre or the right edge
        // of the text.
        switch (i.font[2]) {
            case -1: textout_ex(target, font, text, x, y, -1, _textmode); break;
            case 0: textout_centre_ex(target, font, text, x, y, -1, _textmode); break;
            case 1: textout_right_ex(target, font, text, x, y, -1, _textmode); break;
            default: break;  // other alignments draw nothing
        }
    }
}

void effect_free_all(EffectAnimList& list, int32_t owner) { list_free(list, owner); }
void effect_free_all(EffectTextList& list, int32_t owner) { list_free(list, owner); }
int32_t effect_count(const EffectAnimList& list) { return list_count(list); }
int32_t effect_count(const EffectTextList& list) { return list_count(list); }

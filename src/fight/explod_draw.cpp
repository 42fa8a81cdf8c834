// explod_draw.cpp: a fighter's explods of one layer of the fight frame.
#include "stage/camera.h"
#include "fight/fight.h"

namespace {

constexpr int OnTopLayer = 8;  // after the front background, over both fighters

// Layer 8 takes only explods with ontop set, whatever their sprpriority. Any other layer takes
// only explods without ontop whose sprpriority equals it, so ontop 0 with sprpriority 2 is drawn
// in layer 2 alone.
bool in_layer(const Explod& e, int layer) {
    return layer == OnTopLayer ? e.ontop != 0 : e.ontop == 0 && e.sprpriority == layer;
}

// A cache hit needs the same pixel data, the same palette pointer and both flips. On a miss the
// decoded bitmap goes into the cache when there is one, so later explods reuse it. Otherwise, or
// when decoding fails, it goes into `own`, which the caller must keep alive until the sprite is
// drawn.
BITMAP* decoded_sprite(const Sprite& s, bool mirror, bool flip, ExplodDrawCache* cache, BitmapPtr& own) {
    const uint8_t* palette = s.palette.table.get();
    if (cache)
        for (const ExplodDecodedSprite& d : *cache)
            if (d.pcx_data == s.pcx_data.get() && d.palette == palette && d.mirror == mirror && d.flip == flip)
                return d.bitmap.get();
    BitmapPtr bmp = decode_pcx_flipped(s.pcx_data.get(), static_cast<size_t>(s.pcx_size), palette, mirror, flip, true);
    if (!bmp || !cache) {
        own = std::move(bmp);
        return own.get();
    }
    cache->push_back({s.pcx_data.get(), palette, mirror, flip, std::move(bmp)});
    return cache->back().bitmap.get();
}

void draw_explod(const Explod& e, const Player& owner, BITMAP* target, ExplodDrawCache* cache) {
    if (!e.action || !e.sprites) return;
    if (e.elemno < 0 || e.elemno >= static_cast<int>(e.action->frames.size())) return;
    const AnimFrame& frame = e.action->frames[static_cast<size_t>(e.elemno)];
    const Sprite* s = find_sprite(*e.sprites, frame.group, frame.number);
    if (!s || !s->pcx_data) return;
    // While bound, facing is still relative to the owner: image and placement both follow the
    // owner's current direction, so the two always agree.
    const int facing = e.bindtime > 0 ? whole_units(static_cast<double>(owner.facing) * e.facing) : e.facing;
    const bool mirror = (facing < 0) != (frame.flip_h != 0);
    const bool flip = (e.vfacing < 0) != (frame.flip_v != 0);
    BitmapPtr own;
    BITMAP* bmp = decoded_sprite(*s, mirror, flip, cache, own);
    if (!bmp) return;
    const int d = (facing == 1 ? 1 : -1) * (frame.flip_h ? -1 : 1);
    const int v = whole_units(static_cast<double>(e.vfacing) * (frame.flip_v ? -1 : 1));
    const double left = double(SceneCentreX) - camera.x + e.x;
    const double top = double(camera_zoffset()) - camera.y + e.y;
    // With d at 1 the axis is subtracted from the anchor. Otherwise the image is mirrored and the
    // axis counts from its right edge: anchor 100, axis_x 10 and width 40 give x 90 unmirrored and
    // 70 mirrored, and the axis lands at 100 in both.
    const int32_t x = d == 1 ? screen_coord(left - s->axis_x) : screen_coord(left - bmp->w + s->axis_x);
    const int32_t y = v == 1 ? screen_coord(top - s->axis_y) : screen_coord(top - bmp->h + s->axis_y);
    draw_sprite(target, bmp, x, y);
}

}  // namespace

// Explods are drawn in list order, so a later one covers an earlier one of the same layer.
void draw_explods(const Player& player, BITMAP* target, int layer, ExplodDrawCache* cache) {
    if (!target) return;
    for (const Explod& e : player.explods)
        if (in_layer(e, layer)) draw_explod(e, player, target, cache);
}

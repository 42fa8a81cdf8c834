// explod_update.cpp: the per-tick life of a fighter's explods: removal, motion or binding,
// the removal clock and the animation.
#include <climits>

#include "fight/fight.h"

namespace {

void move_or_follow(Explod& e, const Player& owner) {
    if (e.bindtime == 0) {
        e.x += e.vel_x;
        e.y += e.vel_y;
        e.vel_x += e.accel_x;
        e.vel_y += e.accel_y;
        return;
    }
    place_explod(e, owner);
    if (e.bindtime > 0) {
        --e.bindtime;
        // Set free: from now on it keeps the direction its anchor gave it at this moment.
        if (e.bindtime == 0) e.facing = whole_units(static_cast<double>(owner.facing) * e.facing);
    }
}

void animate(Explod& e) {
    if (e.duree != 0) {
        // Frames of zero or negative time count down for ever and are never left.
        if (e.duree > INT_MIN) --e.duree;
        return;
    }
    const Action* action = e.action;
    if (!action || action->frames.empty()) return;
    const int frame_count = static_cast<int>(action->frames.size());
    ++e.elemno;
    if (e.elemno >= frame_count || e.elemno < 0)
        e.elemno = action->loop_start >= 0 && action->loop_start < frame_count ? action->loop_start : 0;
    const AnimFrame& frame = action->frames[static_cast<size_t>(e.elemno)];
    e.duree = frame_ticks_left(frame);
    e.trans = frame.trans != TransNone ? 1 : 0;
}

}  // namespace

void update_explods(Player& player) {
    // Those whose time is up go; the rest keep their order and live on.
    std::erase_if(player.explods, [](const Explod& e) { return e.removetime == 0; });
    for (Explod& e : player.explods) {
        move_or_follow(e, player);
        if (e.removetime > 0) --e.removetime;
        animate(e);
    }
}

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
    std::unique_ptr<Explod>* slot = &player.explods;
    while (*slot) {
        Explod& e = **slot;
        if (e.removetime == 0) {
            // Only this one goes: its successor takes its place in the chain.
            std::unique_ptr<Explod> gone = std::move(*slot);
            *slot = std::move(gone->next);
            if (*slot) (*slot)->prev = gone->prev;
            if (player.explods_last == gone.get()) player.explods_last = gone->prev;
            if (player.explods_live > 0) --player.explods_live;
            continue;
        }
        move_or_follow(e, player);
        if (e.removetime > 0) --e.removetime;
        animate(e);
        slot = &e.next;
    }
}

// netplay_hud.h: what an online fight's frames measure, show and pace by: the round trip and the
// rollbacks of the last second in a corner of the frame (F4 shows or hides them), and the
// gentle pacing of a side that runs ahead of the other, in a window.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "net/pacing.h"
#include "net/rollback.h"
#include "net/transport.h"

// The local display key of the figures; it is never sent, recorded or seen by the fight.
constexpr int OnlineFiguresKey = KEY_F4;

struct OnlineFigures {
    bool shown = true;             // the corner is drawn
    bool key_down = false;         // OnlineFiguresKey as the last frame found it
    uint32_t round_trip_ms = 0;
    SecondCount rollbacks;         // the rollbacks of the last second, by time
    int64_t rollbacks_counted = 0; // the session's rollbacks already in `rollbacks`
    int64_t rollbacks_per_second = 0;
    Pacing pacing;
};

// The clock the figures count seconds by, in sixtieths: a headless run's ticks, else the wall
// clock's.
int64_t online_figures_clock();
// For a frame due to run a tick: true when pacing lets it run none. Never headless (ticks run
// back to back), nor on a frame after one the window held (that side waited already).
bool online_tick_skipped(OnlineFigures& figures, const RollbackSession& session, const NetSession& net,
                         bool held);
// After the frame's tick, at `clock`: the key, the round trip and the rollbacks of the last second.
void online_figures_update(OnlineFigures& figures, const RollbackSession& session, const NetSession& net,
                           int64_t clock);
// The figures in the frame's bottom right corner, below the fight and clear of the life bars.
void online_figures_draw(const OnlineFigures& figures, BITMAP* frame);

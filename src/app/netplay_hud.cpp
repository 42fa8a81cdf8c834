// netplay_hud.cpp: the online fight's figures: measured after each frame's tick, drawn in the
// frame's corner, and the pacing of a side that runs ahead.
#include "app/netplay_hud.h"

#include <chrono>

#include "app/app.h"

namespace {

// Two lines of the built-in font, right-aligned above the frame's bottom edge.
constexpr int FiguresRight = FrameBufferWidth - 4;
constexpr int FiguresTop = 448;
constexpr int FiguresLineHeight = 10;

}  // namespace

// In a headless run the clock is the ticks run so far, so its seconds follow the ticks and not the
// wall clock. Otherwise the milliseconds of the steady clock are scaled to sixtieths: 1000 ms
// gives 60 and 2500 ms gives 150.
int64_t online_figures_clock() {
    if (run_options.headless) return ticks_run;
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() * 60 / 1000;
}

bool online_tick_skipped(OnlineFigures& figures, const RollbackSession& session, const NetSession& net,
                         bool held) {
    // Headless runs and held frames never skip. Otherwise pacing_skips decides from the figures'
    // pacing state and a lead worked out from the ticks each side is known to have and the current
    // round trip.
    if (run_options.headless || held) return false;
    return pacing_skips(figures.pacing, pacing_lead(session.local_ticks_known(), session.remote_ticks_known(),
                                                    net_round_trip_ms(net)));
}

void online_figures_update(OnlineFigures& figures, const RollbackSession& session, const NetSession& net,
                           int64_t clock) {
    const bool down = key[OnlineFiguresKey] != 0;
    // Only the frame on which the key goes from up to down flips the corner, so holding F4 flips
    // it once and not on every frame.
    if (down && !figures.key_down) figures.shown = !figures.shown;
    figures.key_down = down;
    figures.round_trip_ms = net_round_trip_ms(net);
    // The session's rollback count only grows over the run, so only the rise since the last update
    // is added at `clock`: with 42 counted before and 45 now, 3 are added.
    const int64_t rollbacks = session.figures().rollbacks;
    second_count_add(figures.rollbacks, clock, rollbacks - figures.rollbacks_counted);
    figures.rollbacks_counted = rollbacks;
    // Counting by the same clock as the adds gives the rollbacks whose times fall within the
    // second before `clock`.
    figures.rollbacks_per_second = second_count_total(figures.rollbacks, clock);
}

void online_figures_draw(const OnlineFigures& figures, BITMAP* frame) {
    if (!figures.shown || !frame) return;
    // Colour -1 draws with the font's own colours, and background 0 fills the text's box so the
    // figures stay readable over the fight.
    textprintf_right_ex(frame, font, FiguresRight, FiguresTop, -1, 0, "round trip %u ms",
                        unsigned(figures.round_trip_ms));
    textprintf_right_ex(frame, font, FiguresRight, FiguresTop + FiguresLineHeight, -1, 0, "rollbacks %lld/s",
                        static_cast<long long>(figures.rollbacks_per_second));
}

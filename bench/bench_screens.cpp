// bench_screens: one frame of each motif screen of the shipped game (title menu, character
// select with its portraits decoded at every draw, versus screen), and the start-up load of the
// motif and the roster with every character's DEF and portraits.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/app.h"
#include "fight/player.h"
#include "screens/screens.h"

namespace {

FileName named(const char* text) {
    FileName f;
    set_file_name(f, text);
    return f;
}

// The shipped motif and roster, the screens started as at start-up, both sides on a character.
void start_screens() {
    load_motif(Motif, named("data/system.def"));
    load_roster(Roster, Motif.files.select, roster_capacity(Motif.select));
    title_init();
    select_init();
    versus_init();
    P1.cell = 0;
    P2.cell = Roster.count > 1 ? 1 : 0;
    P1.choice = P1.cell;
    P1.roster_entry = &Roster.entries[size_t(P1.cell)];
    P2.roster_entry = &Roster.entries[size_t(P2.cell)];
}

void BM_TitleFrame(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        title_tick(g);
        title_draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

void BM_SelectFrame(benchmark::State& state) {
    for (auto _ : state) {
        bg_tick(Motif.select_bg);
        select_draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SelectFrame)->Unit(benchmark::kMicrosecond);

void BM_VersusFrame(benchmark::State& state) {
    for (auto _ : state) {
        bg_tick(Motif.versus_bg);
        versus_draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VersusFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadMotifAndRoster(benchmark::State& state) {
    auto motif = std::make_unique<MotifRecord>();
    for (auto _ : state) {
        load_motif(*motif, named("data/system.def"));
        RosterRecord roster;
        load_roster(roster, motif->files.select, roster_capacity(motif->select));
        benchmark::DoNotOptimize(roster.count);
    }
}
BENCHMARK(BM_LoadMotifAndRoster)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    mask_colour = makecol(255, 0, 255);
    BitmapPtr scene(create_bitmap(SceneWidth, SceneHeight));
    BitmapPtr frame(create_bitmap(FrameBufferWidth, FrameBufferHeight));
    scene_buffer = scene.get();
    frame_buffer = frame.get();
    // The shipped content is read by paths relative to the game folder.
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path() / ".." / "game", ec);
    start_screens();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene_buffer = frame_buffer = nullptr;
    return 0;
}
